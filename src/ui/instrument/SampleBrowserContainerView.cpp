/*
 * Builds the sample list, hands it to the backdrop as its panel and keeps a plain pointer to it; a
 * pick is reported first and then closes the popup.
 */
#include "ui/instrument/SampleBrowserContainerView.h"

namespace quillon
{
SampleBrowserContainerView::SampleBrowserContainerView(const TrackSampleChoice& choice, int track,
                                                       const juce::Rectangle<int>& panelBounds,
                                                       std::function<void(int)> onPick, std::function<void()> onClosed)
    : PopupBackdrop(panelBounds, std::move(onClosed))
{
    auto list = std::make_unique<SampleBrowserView>(choice, track, [this, pick = std::move(onPick)](int option) {
        if (pick)
            pick(option);
        close();
    });
    // Taken before the move below, which leaves list empty.
    content = list.get();
    setPanel(std::move(list));
}
} // namespace quillon

#pragma once

#include <functional>

#include "ui/browsers/PopupBackdrop.h"
#include "ui/instrument/SampleBrowserView.h"

namespace quillon
{
// The instrument area's sample popup: a backdrop over its whole host with the sample list in a
// panel. A pick or a press outside the panel closes it; the owner deletes it afterwards.
class SampleBrowserContainerView : public PopupBackdrop
{
public:
    SampleBrowserContainerView(const TrackSampleChoice& choice, int track, const juce::Rectangle<int>& panel,
                               std::function<void(int)> onPick, std::function<void()> onClose);

    SampleBrowserView& getContent() const { return *content; }

private:
    SampleBrowserView* content = nullptr;
};
} // namespace quillon

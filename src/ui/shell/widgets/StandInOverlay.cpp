/*
 * Lays out and paints a titled panel with a close button and a focus holder. Painting and child
 * layout share panelBounds, but children move only in resized, so a new panelSize needs a layout
 * as well as a repaint.
 */
#include "ui/shell/widgets/StandInOverlay.h"

#include "ui/shell/widgets/StandInPanel.h"

namespace quillon
{
StandInOverlay::StandInOverlay(const juce::String& overlayTitle, std::function<void()> closeAction)
    : title(overlayTitle), onClose(std::move(closeAction))
{
    closeButton.onClick = [this] {
        if (onClose)
            onClose(); // may destroy this overlay: nothing follows
    };
    focusTarget.setWantsKeyboardFocus(true);
    // The target covers most of the panel, so it must let clicks through.
    focusTarget.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(focusTarget);
    addAndMakeVisible(closeButton);
}

juce::Rectangle<int> StandInOverlay::panelBounds() const
{
    if (panelSize.isEmpty())
        return getLocalBounds();
    return getLocalBounds().withSizeKeepingCentre(panelSize.getWidth(), panelSize.getHeight());
}

void StandInOverlay::takeFocus()
{
    // A component that is not on screen cannot take the keyboard focus.
    if (focusTarget.isShowing())
        focusTarget.grabKeyboardFocus();
}

void StandInOverlay::paint(juce::Graphics& g)
{
    if (dimsBackdrop)
        g.fillAll(juce::Colours::black.withAlpha(0.35f));
    paintStandInPanel(g, panelBounds().toFloat(), title);
}

void StandInOverlay::resized()
{
    const auto panel = panelBounds();
    focusTarget.setBounds(panel.reduced(12));
    // 82 - 70 leaves 12 px to the panel's right edge.
    closeButton.setBounds(panel.getRight() - 82, panel.getY() + 10, 70, 26);
}
} // namespace quillon

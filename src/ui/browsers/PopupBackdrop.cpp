/*
 * Owns a popup's panel, keeps it at a fixed place and handles closing. A press outside it or a
 * derived class calls close, which tells the owner first and then detaches the backdrop.
 */
#include "ui/browsers/PopupBackdrop.h"

#include "ui/shell/theme/PanelDrawing.h"

namespace quillon
{
PopupBackdrop::PopupBackdrop(juce::Rectangle<int> bounds, std::function<void()> closeAction)
    : contentBounds(bounds), onClose(std::move(closeAction))
{
    setOpaque(false);
}

PopupBackdrop::~PopupBackdrop() = default;

void PopupBackdrop::setPanel(std::unique_ptr<juce::Component> newPanel)
{
    // The old panel leaves the child list before the assignment below destroys it. A null panel
    // just empties the backdrop.
    if (panel != nullptr)
        removeChildComponent(panel.get());
    panel = std::move(newPanel);
    if (panel == nullptr)
        return;
    addAndMakeVisible(*panel);
    panel->setBounds(contentBounds);
}

void PopupBackdrop::close()
{
    // onClose may delete this backdrop; the safe pointer then turns null and no member is touched
    // afterwards.
    juce::Component::SafePointer<juce::Component> safe(this);
    if (onClose)
        onClose();
    if (safe != nullptr)
        if (auto* parent = getParentComponent())
            parent->removeChildComponent(this);
}

void PopupBackdrop::paint(juce::Graphics& g)
{
    // For a panel 100 wide at x = 20, the frame runs from 20.5 to 119.5, inside contentBounds.
    theme::drawPanel(g,
                     { (float) contentBounds.getX() + 0.5f, (float) contentBounds.getY() + 0.5f,
                       (float) std::max(0, contentBounds.getWidth() - 1),
                       (float) std::max(0, contentBounds.getHeight() - 1) },
                     10.0f);
}

void PopupBackdrop::resized()
{
    if (panel != nullptr)
        panel->setBounds(contentBounds);
}

void PopupBackdrop::mouseDown(const juce::MouseEvent& event)
{
    const auto area = panel != nullptr ? panel->getBounds() : contentBounds;
    if (! area.contains(event.getEventRelativeTo(this).getPosition()))
        close();
}
} // namespace quillon

/*
 * Builds a small popup that holds one knob bound to the "MasterVolume" parameter. The panel
 * rectangle is worked out once, from the meter's place at construction, and painting, knob layout
 * and the outside-click test all use it. A press outside it takes the view off its parent and then
 * runs the owner's close action, which ends the view's life.
 */
#include "ui/editor/root/MasterControlsOverlayView.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/PanelDrawing.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/DetachedCall.h"

namespace quillon
{
juce::Rectangle<int> MasterControlsOverlayView::panelFor(juce::Rectangle<int> meter, int rootWidth)
{
    // Centres 120 pixels on the meter and clamps both ends. A meter at x 897, 80 wide, has centre
    // 937; in a root 1060 wide the panel starts at min(940, 877) = 877.
    const int centre = meter.getX() + meter.getWidth() / 2;
    const int x = centre < 60 ? 0 : std::min(rootWidth - 120, centre - 60);
    return { x, meter.getBottom() + 6, 120, 104 };
}

MasterControlsOverlayView::MasterControlsOverlayView(QuillonAudioProcessor& processor, juce::Rectangle<int> meter,
                                                     int rootWidth, std::function<void()> closeAction)
    : panelBounds(panelFor(meter, rootWidth)),
      volumeKnob(processor, processor.parameterState.getParameter("MasterVolume"), "VOLUME"),
      onClose(std::move(closeAction))
{
    addAndMakeVisible(volumeKnob);
    volumeKnob.slider.setTooltip(helpText("top.volume"));
    volumeKnob.caption.setTooltip(helpText("top.volume"));
    // The skew of 3 gives the upper values more of the travel: half way round is about -70 + 76 *
    // 0.794 = -9.7, not -32.
    volumeKnob.slider.setNormalisableRange({ -70.0, 6.0, (double) 0.1f, 3.0 });
    volumeKnob.slider.setColour(juce::Slider::textBoxTextColourId, theme::Palette::textPrimary);
    volumeKnob.caption.setColour(juce::Label::textColourId, theme::Palette::textSecondary);
    attachment = std::make_unique<QmvSliderAttachment>(processor.parameterState, "MasterVolume", volumeKnob.slider,
                                                       "MasterControlsOverlay/MasterVolume", 0.0);
}

// The attachment works on the knob's slider, so it ends while the slider still exists.
MasterControlsOverlayView::~MasterControlsOverlayView() { attachment.reset(); }

void MasterControlsOverlayView::mouseDown(const juce::MouseEvent& event)
{
    if (panelBounds.contains(event.getPosition()))
        return;
    if (auto* parent = getParentComponent())
        parent->removeChildComponent(this);
    // Destroys this view: nothing below may touch it.
    callDetached(onClose);
}

void MasterControlsOverlayView::paint(juce::Graphics& g)
{
    const auto p = panelBounds.toFloat();
    theme::drawPanel(
        g,
        { p.getX() + 0.5f, p.getY() + 0.5f, std::max(p.getWidth() - 1.0f, 0.0f), std::max(p.getHeight() - 1.0f, 0.0f) },
        10.0f);
}

void MasterControlsOverlayView::resized()
{
    // A 120 x 104 panel leaves the knob 100 x 88.
    volumeKnob.setBounds(panelBounds.getX() + 10, panelBounds.getY() + 8, std::max(panelBounds.getWidth() - 20, 0),
                         std::max(panelBounds.getHeight() - 16, 0));
}
} // namespace quillon

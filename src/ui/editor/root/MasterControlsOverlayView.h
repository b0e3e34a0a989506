#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/shell/widgets/ParameterSliderView.h"

class QuillonAudioProcessor;

namespace quillon
{
// The master-volume popup under the top bar's meter. It covers the whole root view so that a click
// anywhere outside its small panel closes it; the rest of the window stays visible, undimmed.
class MasterControlsOverlayView : public juce::Component
{
public:
    // `meterBounds` is where the meter sits in a root view `rootWidth` wide.
    MasterControlsOverlayView(QuillonAudioProcessor& processor, juce::Rectangle<int> meterBounds, int rootWidth,
                              std::function<void()> onClose);
    ~MasterControlsOverlayView() override;

    // The 120 x 104 panel centred under the meter, kept inside the root view's width.
    static juce::Rectangle<int> panelFor(juce::Rectangle<int> meterBounds, int rootWidth);

    juce::Rectangle<int> panelBounds;
    ParameterSliderView volumeKnob;
    std::unique_ptr<QmvSliderAttachment> attachment;
    std::function<void()> onClose;

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;
};
} // namespace quillon

#pragma once

#include <functional>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/shell/theme/InstrumentKnobLookAndFeel.h"

class QuillonAudioProcessor;

namespace quillon
{
// A knob bound to a host parameter: a caption above a rotary slider with an editable value box
// below. Its owner attaches the slider (QmvSliderAttachment) after building it.
class ParameterSliderView : public juce::Component,
                            public juce::TooltipClient,
                            public juce::ValueTree::Listener
{
public:
    ParameterSliderView(QuillonAudioProcessor& owner, juce::RangedAudioParameter* parameter,
                        const juce::String& caption);
    ~ParameterSliderView() override;

    std::function<void()> onDoubleClick;
    QuillonAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameterState;
    juce::RangedAudioParameter* parameter;
    juce::String captionText;
    theme::InstrumentKnobLookAndFeel knobLookAndFeel;
    juce::Slider slider;
    juce::Label caption;

    // "bipolar" when the parameter's default sits in the middle of its range (within 0.01).
    void _updateBipolar();

    void mouseDoubleClick(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override {}
    void resized() override;
    juce::String getTooltip() override;

    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override {}
    void valueTreeChildAdded(juce::ValueTree&, juce::ValueTree&) override {}
    void valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree&, int) override {}
    void valueTreeParentChanged(juce::ValueTree&) override {}

    static bool isBipolarDefault(float normalisedDefault);

private:
    int textBoxWidth = -1, textBoxHeight = -1;
};

// Binds a slider to a host parameter of the parameter state. Drags are host gestures; the state
// has no undo manager, so knob moves never enter the project's undo history. Fine-stepped
// parameters (0.005) get a 0.01 slider step when no interval is given.
class QmvSliderAttachment
{
public:
    QmvSliderAttachment(juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                        juce::Slider& slider, const juce::String& name, double interval);
    ~QmvSliderAttachment();

    std::unique_ptr<juce::SliderParameterAttachment> attachment;
    juce::String name;
};
} // namespace quillon

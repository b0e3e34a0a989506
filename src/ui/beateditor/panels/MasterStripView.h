#pragma once

#include <array>
#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/beateditor/panels/MasterStripKnobs.h"
#include "ui/shell/theme/FlatButtonLookAndFeel.h"
#include "ui/shell/theme/FlatKnobLookAndFeel.h"
#include "ui/shell/widgets/ParameterSliderView.h"

class QuillonAudioProcessor;

namespace quillon
{
// The controls below the pads that act on the whole mix: swing with the button that picks its
// tracks, the three-band master EQ and punch. Every knob is bound to its host parameter and keeps
// no state of its own.
class MasterStripView : public juce::Component
{
public:
    // A small knob with its caption and value text to its right.
    class Knob : public juce::Component,
                 public juce::TooltipClient
    {
    public:
        Knob(QuillonAudioProcessor& processor, const MasterStripKnobSpec& spec);
        ~Knob() override;

        juce::String caption;
        juce::String (*valueText)(double);
        theme::FlatKnobLookAndFeel lookAndFeel;
        juce::Slider slider;
        std::unique_ptr<QmvSliderAttachment> attachment;

        juce::String getTooltip() override { return slider.getTooltip(); }
        void paint(juce::Graphics&) override;
        void resized() override;
    };

    explicit MasterStripView(QuillonAudioProcessor& processor);
    ~MasterStripView() override;

    // Called by EDIT: the pad strip shows the swing-track picker.
    std::function<void()> onEditSwingTracks;

    void paint(juce::Graphics&) override;
    void resized() override;

    // Swing, Low, Mid, High, Punch.
    std::array<std::unique_ptr<Knob>, 5> knobs;
    theme::FlatButtonLookAndFeel buttonLookAndFeel;
    juce::TextButton editButton { "EDIT" };
};
} // namespace quillon

#pragma once

#include <array>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/shell/widgets/KnobStyleButton.h"
#include "ui/shell/widgets/ParameterSliderView.h"

class QuillonAudioProcessor;

namespace quillon
{
class CustomLookAndFeel;

// The instrument area's FX page: one column per send bus with its two effect slots and its low and
// high cut. Every control is bound to a host parameter, so the panel keeps no state of its own and
// follows automation, preset loads and undo.
class GlobalFXPanelView : public juce::Component
{
public:
    // One send bus. Not a component: it adds its widgets to the panel, which places them.
    class Strip
    {
    public:
        // One effect slot: the effect button with its menu, and the A, B and volume knobs.
        class Slot
        {
        public:
            Slot(QuillonAudioProcessor& audioProcessor, CustomLookAndFeel& lookAndFeel,
                 juce::AudioParameterChoice& effect, juce::AudioParameterFloat& a, juce::AudioParameterFloat& b,
                 juce::AudioParameterFloat& volume, bool second, int bus, juce::Component& parent);
            ~Slot();

            Slot(const Slot&) = delete;
            Slot& operator=(const Slot&) = delete;

            juce::AudioParameterChoice& effect;
            juce::AudioParameterFloat& a;
            juce::AudioParameterFloat& b;
            const bool second;

            KnobStyleButton effectButton;
            ParameterSliderView aKnob, bKnob, volumeKnob;
            // Declared after the widgets they bind, so they go first.
            std::unique_ptr<QmvSliderAttachment> aAttachment, bAttachment, volumeAttachment;
            std::unique_ptr<juce::ParameterAttachment> effectAttachment;

            // The chosen effect 0..15, or -1 when the second slot is off.
            int effectIndex() const;

            // Follows the effect parameter: button text and tooltip, knob visibility, captions and texts.
            void refresh();
            // Opens the effect menu on the button.
            void _showMenu();
            // A result of the effect menu: a new effect starts from its own A and B settings.
            void _chooseFromMenu(int result);
            // Knob 0 (A) or 1 (B) takes the current effect's caption, value text and tooltips.
            void _showKnob(int which);
            // A double-click on A or B: back to the current effect's setting for it.
            void _resetToEffectDefault(int which);
        };

        Strip(QuillonAudioProcessor& audioProcessor, CustomLookAndFeel& lookAndFeel, int bus, juce::Component& parent);
        ~Strip();

        Strip(const Strip&) = delete;
        Strip& operator=(const Strip&) = delete;

        juce::Label title;
        juce::Label cutLabel { {}, "Cut" };
        Slot slot1, slot2;
        ParameterSliderView lowCutKnob, highCutKnob;
        std::unique_ptr<QmvSliderAttachment> lowCutAttachment, highCutAttachment;

        // Places the widgets in the strip's column of the panel.
        void setBounds(juce::Rectangle<int> area);
    };

    GlobalFXPanelView(QuillonAudioProcessor& processor, CustomLookAndFeel& lookAndFeel);
    ~GlobalFXPanelView() override;

    QuillonAudioProcessor& processor;
    juce::Label title { {}, "FX" };
    std::array<std::unique_ptr<Strip>, 3> strips;

    // The layout of the last resize, kept for painting.
    juce::Rectangle<int> grid;
    int columnWidth = 0;

    void paint(juce::Graphics&) override;
    void resized() override;
};
} // namespace quillon

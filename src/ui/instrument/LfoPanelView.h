#pragma once

#include <array>
#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/shell/widgets/KnobStyleButton.h"
#include "ui/shell/widgets/ParameterSliderView.h"

class QuillonAudioProcessor;

namespace quillon
{
class CustomLookAndFeel;

// The instrument area's MOD page: the eight LFOs in two rows of four, each with its shape, rate,
// depth and target. It keeps no LFO state: a 100 ms refresh and the knobs' attachments show what
// the host parameters hold, whoever changed them. Assigning a target is the instrument area's job;
// this panel only reports which LFO is to be assigned.
class LfoPanelView : public juce::Component,
                     public juce::Timer
{
public:
    // One LFO's widgets. Not a component: it adds its widgets to the panel, which places them.
    class Strip
    {
    public:
        Strip(QuillonAudioProcessor& processor, CustomLookAndFeel& lookAndFeel, int index, juce::Component& parent);
        ~Strip();

        Strip(const Strip&) = delete;
        Strip& operator=(const Strip&) = delete;

        QuillonAudioProcessor& processor;
        const int index; // 0..7

        juce::Label title;
        KnobStyleButton shapeButton { "Sine" };
        ParameterSliderView rateKnob, depthKnob;
        juce::Label targetLabel;
        KnobStyleButton assignButton { "ASSIGN" };
        KnobStyleButton clearButton { "x" };
        // Declared after the knobs, so they go first.
        std::unique_ptr<QmvSliderAttachment> rateAttachment, depthAttachment;

        // Re-reads the shape and the target; texts change (and repaint) only when they differ.
        void refresh();
        // Places the widgets in the strip's cell of the panel.
        void setBounds(juce::Rectangle<int> cell);

        // The shape button: the next shape, as one host gesture.
        void _nextShape();
        // The clear button: no target, as one host gesture. The target parameter keeps its value.
        void _clearTarget();
    };

    LfoPanelView(QuillonAudioProcessor& processor, CustomLookAndFeel& lookAndFeel);
    ~LfoPanelView() override;

    // Called with the LFO 0..7 whose ASSIGN button was clicked.
    std::function<void(int)> onAssign;

    QuillonAudioProcessor& processor;
    juce::Label title { {}, "MOD" };
    std::array<std::unique_ptr<Strip>, 8> strips;

    // The layout of the last resize, kept for painting.
    juce::Rectangle<int> grid;
    int columnWidth = 0, rowHeight = 0;

    void paint(juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
};
} // namespace quillon

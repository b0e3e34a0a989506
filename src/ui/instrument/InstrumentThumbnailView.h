#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/shell/theme/SvgIcon.h"

namespace quillon
{
// One track's tile in the instrument area's strip: its name, whether it plays its sample or sends
// MIDI, its kit lock, the selection, the hover and a tint while one of its MIDI notes sounds. The
// strip owns the state and sets these fields; the tile only draws them and reports clicks.
class InstrumentThumbnailView : public juce::Component,
                                public juce::SettableTooltipClient,
                                public juce::ChangeListener
{
public:
    InstrumentThumbnailView(int track, std::function<void(int)> onClick, std::function<void(int)> onRightClick);

    std::function<void(int track)> onRightClick;
    const int index;
    const juce::String name;
    std::function<void(int track)> onClick;
    bool selected = false;
    bool hovered = false;
    bool midiNoteHeld = false;
    bool midiRouted = false;
    bool locked = false;
    theme::SvgIcon sampleIcon, midiIcon, lockIcon;

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override { repaint(); }
};
} // namespace quillon

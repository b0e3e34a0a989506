#pragma once

#include <juce_core/juce_core.h>

class QuillonAudioProcessor;

namespace quillon::test
{
// Fills every part of a processor's project and saved members, each pad and track with values of
// its own: events on all twelve tracks of all sixteen pads, FX rows, locks, pad notes, pad locks
// and names, track pitches, MIDI routings and channels, sample regions, a mute, the selected pad,
// every host parameter away from its default, and the kit members. Leaves the undo history with
// the edits' own steps.
void fillWholeProject(QuillonAudioProcessor& processor);

// The saved block of `processor` as text.
juce::String savedText(QuillonAudioProcessor& processor);
void loadText(QuillonAudioProcessor& processor, const juce::String& text);
} // namespace quillon::test

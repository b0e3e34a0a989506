#pragma once

#include <array>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_graphics/juce_graphics.h>

class Parameters;

namespace quillon::soundknobs
{
// The sound editor's knobs, in the order the editor holds them.
enum Knob : int
{
    volume,
    send3,
    pan,
    pitch,
    decay,
    drive,
    send1,
    send2,
    filter,
    reso,
    crush,
    choke,
    attack,
    numKnobs
};

inline constexpr int kNoLfoTarget = -1;

struct KnobSpec
{
    Knob knob;
    const char* caption;
    const char* idPrefix; // the host parameter's id is this followed by the track number
    const char* bindingName; // printed when the knob's binding is released
    int page; // 0 = A, 1 = B
    int position; // 0-based place on its page
    int lfoTarget; // what an LFO assignment writes into LfoTarget<k>; kNoLfoTarget when none
    const char* helpKey;
};

// Indexed by Knob. The captions and ids do not match by name: "Filter" is DJFilter<t>, "Send 3"
// is Filter<t>, "Drive", "Send 1" and "Send 2" are MacroA/B/C<t>.
const std::array<KnobSpec, numKnobs>& table();
const KnobSpec& spec(Knob knob);

// The order in which a track change rebinds the knobs.
const std::array<Knob, numKnobs>& bindingOrder();

juce::String parameterId(Knob knob, int track);
// The knob's parameter of track 0..11 from the parameter families.
juce::RangedAudioParameter* parameterFor(const Parameters& parameters, Knob knob, int track);

// The knob that an LFO target index drives; numKnobs for none.
Knob knobForLfoTarget(int target);

// The lowest Decay an Attack value allows: attack + 0.05, kept within 0.05..1.
float decayFloor(float attack) noexcept;

// The next drive mode after the current choice index, wrapping: Tape, Tube, Fuzz, Tape.
int nextDriveMode(float currentIndex, int numChoices) noexcept;
// The Drive knob's caption for a DriveMode<t> value: "Tape Drive", "Tube Drive" or "Fuzz Drive".
juce::String driveCaption(float modeValue);

// The badge of LFO k (1..8) on a knob: four to a row from the right, two rows.
juce::Rectangle<int> badgeBounds(juce::Rectangle<int> knobBounds, int lfo) noexcept;

// An LFO (1..8) that drives the shown track, with the target index it drives.
struct LfoBadge
{
    int lfo;
    int target;
};
std::vector<LfoBadge> badgesForTrack(const Parameters& parameters, int track);

// "track-1:target " for each LFO 1..8: changes when any assignment changes.
juce::String lfoSignature(const Parameters& parameters);

// The knob's rectangle in an editor of width w and height h: the bottom 60 units, eight places.
juce::Rectangle<int> knobBounds(Knob knob, int editorWidth, int editorHeight) noexcept;

// Writes a plain value to a host parameter as one gesture (begin, set and notify the host, end),
// as a click on a knob's caption or an LFO assignment does.
void setAsGesture(juce::RangedAudioParameter& parameter, float plainValue);
} // namespace quillon::soundknobs

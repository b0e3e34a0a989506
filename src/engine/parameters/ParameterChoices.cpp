/*
 * Supplies the display texts for tracks and choice parameters. A choice parameter stores a
 * position in these lists, so their order carries meaning as well as their wording.
 */
#include "engine/parameters/ParameterChoices.h"

#include "model/Sizes.h"

namespace quillon::parameterchoices
{
juce::String trackName(int track)
{
    static const char* const names[kNumTracks] = { "KICK",  "RIM",   "SNARE", "CLAP", "HAT",   "O HAT",
                                                   "L TOM", "M TOM", "H TOM", "RIDE", "CRASH", "CABASA" };
    jassert(track >= 0 && track < kNumTracks);
    // The assert stops debug builds only; the clamp keeps a release build inside the array, so -1
    // gives "KICK".
    return names[juce::jlimit(0, kNumTracks - 1, track)];
}

juce::StringArray sendEffectNames()
{
    // The order matches the effect numbers in effectParametersFor: index 7 is "Resonator" in both.
    return { "Room",   "Reverb",  "Delay",   "Grit",  "Tape echo", "Gated", "Lo-fi",         "Resonator",
             "Chorus", "Flanger", "Reverse", "Wider", "Ensemble",  "Plate", "Ducked reverb", "Ring mod" };
}

juce::StringArray sendSlotEffectNames()
{
    auto names = sendEffectNames();
    // Shifts the effects up by one, so "Delay" is 2 in sendEffectNames() but 3 here.
    names.insert(0, "Off");
    return names;
}

juce::StringArray eqBandNames() { return { "Low shelf", "Bell 1", "Bell 2", "Bell 3", "High shelf" }; }

juce::StringArray driveModeNames() { return { "Tape", "Tube", "Fuzz" }; }

juce::StringArray chokeNames() { return { "Off", "1", "2", "3", "4" }; }

juce::StringArray lfoShapeNames() { return { "Sine", "Triangle", "Saw", "Square", "Random" }; }

juce::StringArray lfoRateNames() { return { "1/16", "1/8", "1/4", "1/2", "1 bar", "2 bars", "4 bars", "8 bars" }; }

juce::StringArray lfoTrackNames()
{
    // "None" takes index 0, so track t sits at t + 1.
    juce::StringArray names { "None" };
    for (int t = 0; t < kNumTracks; ++t)
        names.add(trackName(t));
    return names;
}

juce::StringArray lfoTargetNames()
{
    return { "Pitch", "Filter", "Reso", "Decay", "Pan", "Drive", "Crush", "Send 1", "Send 2", "Send 3", "Attack" };
}
} // namespace quillon::parameterchoices

/*
 * Builds property names from a fixed prefix and decimal numbers through one shared helper. The
 * order of the numbers in each call is part of the name, so swapping two would look up a different
 * property.
 */
#include "model/PadContentKeys.h"

namespace quillon
{
namespace
{
juce::Identifier numbered(const char* prefix, std::initializer_list<int> numbers)
{
    juce::String text(prefix);
    bool first = true;
    for (const int n : numbers)
    {
        // The separator goes only between numbers: { 3, 1 } after "FX" gives "FX3_1".
        if (! first)
            text << "_";
        text << juce::String(n);
        first = false;
    }
    return juce::Identifier(text);
}
} // namespace

juce::Identifier fxLaneKey(int beat, int row) { return numbered("FX", { beat, row }); }
juce::Identifier rowOnKey(int row) { return numbered("RowOn", { row }); }
juce::Identifier rowFxKey(int row) { return numbered("RowFx", { row }); }
juce::Identifier fxPresetKey(int effect, int preset) { return numbered("Preset", { effect, preset }); }
// Without separators beat 1, track 11 and beat 11, track 1 would share a name for parameter 0:
// "Lock1110".
juce::Identifier lockKey(int beat, int track, int parameter) { return numbered("Lock", { beat, track, parameter }); }
juce::Identifier lockSlotsKey(int track) { return numbered("Slots", { track }); }
juce::Identifier regionKey(int track) { return numbered("Region", { track }); }
juce::Identifier trackSwingKey(int track) { return numbered("TrackSwing", { track }); }
} // namespace quillon

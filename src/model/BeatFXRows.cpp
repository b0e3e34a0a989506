/*
 * Converts FX rows to and from their digit text, one character per step; a digit's position is its
 * step number, so zeros between effects must stay.
 */
#include "model/BeatFXRows.h"

#include "model/PadContentKeys.h"

namespace quillon
{
juce::String encodeFXRow(const BeatFXRows& rows, unsigned row)
{
    if (row >= (unsigned) kNumFXRows)
        return {};

    const auto& steps = rows[row];
    int used = kNumSteps;
    // Out-of-range values count as 0 here too, so steps 0, 3, 9, 0, 0... give "03".
    while (used > 0 && (steps[(size_t) used - 1] == 0 || steps[(size_t) used - 1] > kMaxFXStepValue))
        --used;

    char text[kNumSteps];
    for (int i = 0; i < used; ++i)
    {
        const auto v = steps[(size_t) i];
        text[i] = (char) ('0' + (v <= kMaxFXStepValue ? v : 0));
    }
    return juce::String(text, (size_t) used);
}

void decodeFXRow(const juce::String& text, FXRow& out)
{
    out.fill(0);
    auto p = text.getCharPointer();
    for (size_t i = 0; i < out.size() && ! p.isEmpty(); ++i)
    {
        // A bad character still uses up its step: "2x1" gives 2, 0, 1.
        const auto c = p.getAndAdvance();
        if (c >= '0' && c <= (juce::juce_wchar)('0' + kMaxFXStepValue))
            out[i] = (uint8_t) (c - '0');
    }
}

void readFXRows(BeatFXRows& out, const juce::ValueTree& fxLanes, int beat)
{
    for (auto& row : out)
        row.fill(0);

    if (! fxLanes.isValid())
        return;

    for (int r = 0; r < kNumFXRows; ++r)
        decodeFXRow(fxLanes.getProperty(fxLaneKey(beat, r)).toString(), out[(size_t) r]);
}
} // namespace quillon

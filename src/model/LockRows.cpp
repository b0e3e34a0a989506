/*
 * Translates lock rows to and from hex text, and fills a pad's lock block from stored properties.
 * The block reader looks up one property per track and parameter and has the row decoder fill that
 * row.
 */
#include "model/LockRows.h"

#include <algorithm>

#include "model/LockParameters.h"
#include "model/PadContentKeys.h"

namespace quillon
{
namespace
{
int hexDigit(juce::juce_wchar c) noexcept
{
    if (c >= '0' && c <= '9')
        return (int) (c - '0');
    if (c >= 'a' && c <= 'f')
        return (int) (c - 'a') + 10;
    return 0;
}
} // namespace

juce::String encodeLockRow(const LockRow& row)
{
    if (std::all_of(std::begin(row), std::end(row), [](uint8_t b) { return b == locks::kNoLock; }))
        return {};

    static constexpr char digits[] = "0123456789abcdef";
    char text[2 * kNumSteps];
    for (int s = 0; s < kNumSteps; ++s)
    {
        text[2 * s] = digits[row[s] >> 4];
        text[2 * s + 1] = digits[row[s] & 0x0f];
    }
    // The buffer has no terminating zero, so the length is passed along.
    return juce::String(text, sizeof(text));
}

void decodeLockRow(const juce::String& text, LockRow& out)
{
    // Clearing first lets the early returns below leave the remaining steps unlocked: "0a7" gives
    // step 0 the value 10, and the lone 7 is dropped.
    std::fill(std::begin(out), std::end(out), (uint8_t) 0);
    auto p = text.getCharPointer();
    for (int s = 0; s < kNumSteps; ++s)
    {
        if (p.isEmpty())
            return;
        const auto high = p.getAndAdvance();
        if (p.isEmpty())
            return; // a lone high digit is not a byte
        const auto low = p.getAndAdvance();
        out[s] = (uint8_t) (hexDigit(high) * 16 + hexDigit(low));
    }
}

void readStepLocks(locks::Lane& out, const juce::ValueTree& stepLocks, int beat)
{
    // Rows without a property are not touched below, so old contents of out would survive without
    // this.
    std::fill(&out[0][0][0], &out[0][0][0] + sizeof(locks::Lane), (uint8_t) 0);
    if (! stepLocks.isValid())
        return;

    for (int t = 0; t < kNumTracks; ++t)
        for (int p = 0; p < kNumLockParameters; ++p)
            if (const auto* value = stepLocks.getPropertyPointer(lockKey(beat, t, p)))
                decodeLockRow(value->toString(), out[t][p]);
}
} // namespace quillon

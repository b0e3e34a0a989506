/*
 * Compares the score line and the duration made for auditioning a sample with worked examples.
 * Track and layer select the instrument and table numbers, while the region and frame count give
 * the frame limits and the length at 44100 frames a second. The text must also keep its decimal
 * points under a comma locale.
 */
#include <gtest/gtest.h>

#include "engine/samples/AuditionEvent.h"
#include "support/ScopedNumericLocale.h"

namespace quillon::test
{
namespace
{
// The heads hold ten numbers after the letter, and these fifteen zeros bring them to 25.
juce::String withNoLocks(const juce::String& head)
{
    auto text = head;
    for (int i = 0; i < 15; ++i)
        text << " 0";
    return text;
}

TrackRegion region(float start, float end, int flags = 0) { return { start, end, flags }; }
} // namespace

TEST(AuditionEvent, SilencesTheTrackThenPlaysItsTableOverTheRegion)
{
    constexpr int R = TrackRegion::reverse, L = TrackRegion::loop;
    struct Case
    {
        const char* name;
        int track, layer, frames;
        TrackRegion region;
        const char* note;
        double seconds;
    };
    // The instrument is track + 2 and the table track * 8 + layer + 1, so track 2, layer 1 gives 4
    // and 18. A start of 0.999 is held at 0.995, frame 995 of 1000, and an end before the start
    // moves to 0.005 past it, 500 to 505. An empty table lasts one second with its limits and
    // flags at 0, and the looped case lasts two seconds although its region is half a second.
    const Case cases[] = {
        { "whole sample", 1, 0, 22050, region(0.0f, 1.0f), "i 3 0 0.500000 1.0 9 0 0 0 0 0.000000", 0.5 },
        { "empty table", 0, 0, 0, region(0.0f, 1.0f), "i 2 0 1.000000 1.0 1 0 0 0 0 0.000000", 1.0 },
        { "empty table with a region", 5, 3, 0, region(0.25f, 0.5f, R | L), "i 7 0 1.000000 1.0 44 0 0 0 0 0.000000",
          1.0 },
        { "middle half", 2, 1, 44100, region(0.25f, 0.75f), "i 4 0 0.500000 1.0 18 11025 33075 0 0 0.000000", 0.5 },
        { "reversed whole", 11, 7, 4410, region(0.0f, 1.0f, R), "i 13 0 0.100000 1.0 96 0 4410 1 0 0.000000", 0.1 },
        { "looped", 3, 2, 44100, region(0.5f, 1.0f, L), "i 5 0 2.000000 1.0 27 22050 44100 0 1 0.000000", 2.0 },
        { "start past the last allowed", 0, 0, 1000, region(0.999f, 1.0f), "i 2 0 0.000113 1.0 1 995 1000 0 0 0.000000",
          5.0 / 44100.0 },
        { "negative start", 0, 0, 1000, region(-0.5f, 1.0f), "i 2 0 0.022676 1.0 1 0 1000 0 0 0.000000",
          1000.0 / 44100.0 },
        { "end before start", 0, 0, 1000, region(0.5f, 0.2f), "i 2 0 0.000113 1.0 1 500 505 0 0 0.000000",
          5.0 / 44100.0 },
        { "at least one frame", 0, 0, 10, region(0.0f, 0.001f), "i 2 0 0.000023 1.0 1 0 1 0 0 0.000000",
          1.0 / 44100.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto event = makeAuditionEvent(c.track, c.layer, c.frames, c.region);
        EXPECT_EQ(event.note, withNoLocks(c.note));
        // The returned length is not rounded to the note's six decimals: 5 / 44100 is 0.000113 in
        // the text but about 0.00011338 here.
        EXPECT_NEAR(event.seconds, c.seconds, 1e-9);
        EXPECT_EQ(juce::StringArray::fromTokens(event.note, " ", "").size(), 1 + 25) << "the letter and 25 fields";
    }
}

TEST(AuditionEvent, NumbersUseAPointWhateverTheLocale)
{
    ScopedNumericLocale comma;
    if (! comma.isActive())
        GTEST_SKIP() << "blocked: no comma-decimal locale on this machine";
    // Proves that printf really writes a comma now; otherwise the check below would pass without
    // testing anything.
    ASSERT_EQ(ScopedNumericLocale::printfHalf(), "0,5");

    const auto event = makeAuditionEvent(1, 0, 22050, region(0.0f, 1.0f));
    EXPECT_EQ(event.note, withNoLocks("i 3 0 0.500000 1.0 9 0 0 0 0 0.000000"));
}
} // namespace quillon::test

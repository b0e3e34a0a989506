/*
 * Checks that makeStepSelection turns a half-open step range and a list of tracks into one list of
 * steps per track. Bad ranges and bad track numbers select nothing instead of failing.
 */
#include <gtest/gtest.h>

#include "patterns/StepSelections.h"

namespace quillon
{
TEST(StepSelections, SelectsTheRangeOnEveryListedTrack)
{
    struct Case
    {
        int first, end;
        std::vector<int> tracks;
        std::vector<int> selected;
        std::vector<int> steps;
    };
    // An empty steps list beside a selected track stands for the whole range, which spares writing
    // out 0..127. The end is exclusive, so 3 to 6 gives 3, 4 and 5, and a reversed range such as 9
    // to 2 is empty.
    const Case cases[] = {
        { 0, 128, { 0 }, { 0 }, {} },
        { 3, 6, { 2, 11 }, { 2, 11 }, { 3, 4, 5 } },
        { 5, 6, { 4, 4 }, { 4 }, { 5 } }, // a track listed twice gets each step once
        { 0, 4, { 12, -1, 7 }, { 7 }, { 0, 1, 2, 3 } }, // indices outside 0..11 are skipped
        { 6, 6, { 1 }, {}, {} },
        { 9, 2, { 1 }, {}, {} },
        { 0, 16, {}, {}, {} },
    };
    for (const auto& c : cases)
    {
        const auto selection = makeStepSelection(c.first, c.end, c.tracks.data(), (int) c.tracks.size());
        for (int t = 0; t < kNumTracks; ++t)
        {
            const bool listed = std::find(c.selected.begin(), c.selected.end(), t) != c.selected.end();
            if (! listed)
            {
                EXPECT_TRUE(selection[t].empty()) << c.first << ".." << c.end << " track " << t;
                continue;
            }
            if (c.steps.empty())
            {
                // The size must hold before the loop indexes the list.
                ASSERT_EQ((int) selection[t].size(), c.end - c.first);
                for (int i = 0; i < c.end - c.first; ++i)
                    EXPECT_EQ(selection[t][(size_t) i], c.first + i);
            }
            else
            {
                EXPECT_EQ(selection[t], c.steps) << "track " << t;
            }
        }
    }
}

// The count of 3 comes without an array, so the null has to be noticed before a track is read.
TEST(StepSelections, ANullTrackListSelectsNothing) { EXPECT_TRUE(makeStepSelection(0, 128, nullptr, 3).isEmpty()); }
} // namespace quillon

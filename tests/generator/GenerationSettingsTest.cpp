/*
 * Pins the default values of GenerationSettings, the neutral state in which no track is selected
 * and no genre rule is active until a request fills the fields in.
 */
#include <gtest/gtest.h>

#include "generator/GenerationSettings.h"

namespace quillon
{
namespace
{
TEST(GenerationSettings, EveryRunStartsFromNeutralValues)
{
    const GenerationSettings s;

    for (int g = 0; g < kNumInstrumentGroups; ++g)
    {
        EXPECT_EQ(s.groupGenre[(size_t) g], 0);
        EXPECT_EQ(s.groupDense[(size_t) g], 0);
        EXPECT_EQ(s.groupTension[(size_t) g], 0);
    }
    for (auto selected : s.trackSelected)
        EXPECT_FALSE(selected);

    EXPECT_EQ(s.tensionOrdinal, 0);
    EXPECT_EQ(s.hatInterval, 0);
    // The one flag here that starts true: open hats are allowed until a genre forbids them.
    EXPECT_TRUE(s.allowOpenHat);
    EXPECT_EQ(s.hatEndRollChance, 0.0);
    EXPECT_EQ(s.hatMidRollChance, 0.0);
    EXPECT_FALSE(s.accentedHats);
    EXPECT_EQ(s.hatBarEndRatchetChance, 0.0);
    // -1 stands for none, because 0 is already a usable hat row and breakbeat class; the same goes
    // for percussionBorrowGenre below, where 0 is a genre.
    EXPECT_EQ(s.technoHatRow, -1);
    EXPECT_EQ(s.breakbeatClass, -1);
    EXPECT_FALSE(s.avoidFourOnTheFloor);
    EXPECT_EQ(s.maxSnareRun, 0);
    EXPECT_FALSE(s.dropBeatThreeKicks);
    EXPECT_FALSE(s.percussionLayer);
    EXPECT_EQ(s.percussionGenre, 0);
    EXPECT_EQ(s.percussionLevel, 0);
    for (int c = 0; c < kNumPercussionCategories; ++c)
    {
        EXPECT_EQ(s.percussionLoopChance[(size_t) c], 0.0);
        EXPECT_EQ(s.percussionBorrowChance[(size_t) c], 0.0);
    }
    EXPECT_EQ(s.percussionBorrowGenre, -1);
    EXPECT_FALSE(s.keepPercussion);
}
} // namespace
} // namespace quillon

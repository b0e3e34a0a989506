/*
 * Pins how a workspace is built and how its seven histories are laid out. A workspace made from a
 * library's address keeps that same address, and a default one holds null. The four pattern groups
 * take slots 0 to 3, and the three percussion categories follow them.
 */
#include <gtest/gtest.h>

#include "generator/BeatLibrary.h"
#include "generator/GeneratorWorkspace.h"

namespace quillon
{
namespace
{
TEST(GeneratorWorkspace, HoldsTheLibraryAndSevenEmptyHistories)
{
    BeatLibrary library;
    const GeneratorWorkspace workspace(&library);

    EXPECT_EQ(workspace.library, &library);
    ASSERT_EQ(workspace.histories.size(), 7u);
    for (const auto& history : workspace.histories)
        EXPECT_TRUE(history.empty());

    EXPECT_EQ(GeneratorWorkspace().library, nullptr);
}

TEST(GeneratorWorkspace, HistoriesArePatternGroupsThenPercussionCategories)
{
    struct Case
    {
        int index;
        int expected;
    };
    // Loop slots start after the four groups, so the first category, rimPercussion, lands on 4 and
    // not 0.
    const Case cases[] = {
        { GeneratorWorkspace::patternHistory(drumsGroup), 0 },
        { GeneratorWorkspace::patternHistory(hatsGroup), 1 },
        { GeneratorWorkspace::patternHistory(tomsGroup), 2 },
        { GeneratorWorkspace::patternHistory(cymbalsGroup), 3 },
        { GeneratorWorkspace::loopHistory(rimPercussion), 4 },
        { GeneratorWorkspace::loopHistory(tomsPercussion), 5 },
        { GeneratorWorkspace::loopHistory(cabasaPercussion), 6 },
    };

    for (const auto& c : cases)
        EXPECT_EQ(c.index, c.expected);
}
} // namespace
} // namespace quillon

/*
 * Checks how makeVariationSettings turns the selected prompt, a pad's loop bars and the mask of
 * held tracks into the settings of a beat variation. Each case builds a new ProjectStateService,
 * writes the needed properties straight into its trees and calls the function with a seeded
 * generator. In the genre tests a twin generator with the same seed shows how many random numbers
 * were used: the two agree on their next value only if both have drawn equally often.
 */
#include <gtest/gtest.h>

#include "patterns/RandomDraws.h"
#include "generator/VariationSettings.h"
#include "model/ProjectStateService.h"

namespace quillon
{
namespace
{
// ASSERT_TRUE needs a void function and leaves only this helper when it fails, so the calling test
// would go on with its prompt unchanged.
void setPrompt(ProjectStateService& service, const juce::String& genre, int storedDensity)
{
    auto prompt = service.getPrompt(service.getSelectedPrompt());
    ASSERT_TRUE(prompt.isValid());
    prompt.setProperty("PromptGenre", genre, nullptr);
    prompt.setProperty("PromptDensityLevel", storedDensity, nullptr);
}
} // namespace

TEST(VariationSettings, GenreAndDensityGiveTheGenreRules)
{
    struct Case
    {
        juce::String genre;
        int storedDensity;
        int hatInterval;
        bool allowOpenHat, avoidFourOnTheFloor;
        int maxSnareRun;
        bool dropBeatThreeKicks, keepBreakbeat;
        int groupGenre;
    };
    // The density decides only the hat interval here. Hip-Hop goes 1, 2, 4 from high to low, while
    // Drum'n'Bass stays at 2 for both mid and low.
    const Case cases[] = {
        { "Hip-Hop", generationLevelHigh, 1, false, true, 8, true, false, 0 },
        { "Hip-Hop", generationLevelMid, 2, false, true, 8, true, false, 0 },
        { "Hip-Hop", generationLevelLow, 4, false, true, 8, true, false, 0 },
        { "Drum'n'Bass", generationLevelHigh, 1, false, false, 0, true, true, 5 },
        { "Drum'n'Bass", generationLevelMid, 2, false, false, 0, true, true, 5 },
        { "Drum'n'Bass", generationLevelLow, 2, false, false, 0, true, true, 5 },
        { "Techno", generationLevelHigh, 0, true, false, 0, false, false, 2 },
    };

    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        setPrompt(service, c.genre, c.storedDensity);
        std::mt19937 rng(7);
        std::mt19937 untouched(7);

        const auto s = makeVariationSettings(service, 3, 2, rng);

        const auto what = c.genre + " density " + juce::String(c.storedDensity);
        EXPECT_EQ(s.groupGenre, (std::array<int, 4> { c.groupGenre, c.groupGenre, c.groupGenre, c.groupGenre }))
            << what;
        EXPECT_EQ(s.amount, 2);
        EXPECT_EQ(s.hatInterval, c.hatInterval) << what;
        EXPECT_EQ(s.allowOpenHat, c.allowOpenHat) << what;
        EXPECT_EQ(s.avoidFourOnTheFloor, c.avoidFourOnTheFloor) << what;
        EXPECT_EQ(s.maxSnareRun, c.maxSnareRun) << what;
        EXPECT_EQ(s.dropBeatThreeKicks, c.dropBeatThreeKicks) << what;
        EXPECT_EQ(s.keepBreakbeat, c.keepBreakbeat) << what;
        EXPECT_EQ(rng(), untouched()) << what << ": a named genre draws nothing";
    }
}

TEST(VariationSettings, RandomAndMixedDrawFourGroupGenresAndSetNoGenreRules)
{
    // House, Rap and Dubstep prompts read as Mixed.
    for (const juce::String genre : { "Random", "Mixed", "House", "Rap", "Dubstep" })
    {
        ProjectStateService service(nullptr);
        setPrompt(service, genre, generationLevelLow);
        std::mt19937 rng(99);
        std::mt19937 reference(99);

        const auto s = makeVariationSettings(service, 0, 1, rng);

        std::array<int, 4> expected {};
        // The groups are drawn in index order with the same bounds. A draw before these, or
        // another order, would shift the numbers and fail the comparison.
        for (auto& g : expected)
            g = drawInt(reference, 0, 5);
        EXPECT_EQ(s.groupGenre, expected) << genre;
        EXPECT_EQ(rng(), reference()) << genre << ": exactly four draws";
        EXPECT_EQ(s.hatInterval, 0) << genre;
        EXPECT_TRUE(s.allowOpenHat) << genre;
        EXPECT_FALSE(s.avoidFourOnTheFloor || s.dropBeatThreeKicks || s.keepBreakbeat) << genre;
        EXPECT_EQ(s.maxSnareRun, 0) << genre;
    }
}

TEST(VariationSettings, LoopRangeAndHeldTracksComeFromThePad)
{
    struct Case
    {
        int beat;
        juce::var startBar, endBar; // void: property removed
        int loopStartBar, loopBars;
    };
    // Both bars belong to the loop, so 2 to 5 gives 5 - 2 + 1 = 4 bars, 7 to 7 gives 1 and 6 to 3
    // gives -2.
    const Case cases[] = {
        { 0, {}, {}, 0, 1 }, // both missing: read as 0
        { 4, 2, 5, 2, 4 },   { 15, 7, 7, 7, 1 },
        { 9, 6, 3, 6, -2 }, // reversed range is passed on; the variation clamps it
        { 16, 0, 7, 0, 1 }, // no such pad: an invalid tree reads as 0
    };

    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        service.getProjectState().setProperty("HeldTracks", (1 << 0) | (1 << 10) | (1 << 11), nullptr);
        // Every pad starts with bars 0 to 7, so a setting read from the wrong pad would show up as
        // 8 bars.
        for (int b = 0; b < 16; ++b)
        {
            service.getBeat(b).setProperty("StartBeatKey", 0, nullptr);
            service.getBeat(b).setProperty("EndBeatKey", 7, nullptr);
        }
        // Pad 16 gives an invalid tree, so nothing is written for it.
        if (auto beat = service.getBeat(c.beat); beat.isValid())
        {
            for (auto [key, value] : { std::pair { "StartBeatKey", c.startBar }, std::pair { "EndBeatKey", c.endBar } })
                if (value.isVoid())
                    beat.removeProperty(key, nullptr);
                else
                    beat.setProperty(key, value, nullptr);
        }
        std::mt19937 rng(1);

        const auto s = makeVariationSettings(service, c.beat, 3, rng);

        EXPECT_EQ(s.loopStartBar, c.loopStartBar) << "pad " << c.beat;
        EXPECT_EQ(s.loopBars, c.loopBars) << "pad " << c.beat;
        std::array<bool, kNumTracks> held {};
        // These are the bits set in the mask above: 1 + 1024 + 2048 = 3073.
        held[0] = held[10] = held[11] = true;
        EXPECT_EQ(s.heldTracks, held);
    }
}
} // namespace quillon

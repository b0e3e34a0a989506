/*
 * Pins the numbering the generator code shares: level codes, genre codes, instrument groups, track
 * velocities and percussion categories. Most tests walk a table of inputs and expected results,
 * with entries outside the valid range to fix the fallback. Lookups that exist in both directions
 * are also run against each other, so a change to one side of a pair shows up here.
 */
#include <gtest/gtest.h>

#include "model/GeneratorVocabulary.h"

namespace quillon
{
namespace
{
TEST(GeneratorVocabulary, StoredLevelsConvertToOrdinals)
{
    struct Case
    {
        int stored;
        int ordinal;
    };
    // Unknown stored numbers fall back to ordinal 0, the same ordinal as the low level.
    const Case cases[] = {
        { generationLevelLow, 0 },
        { generationLevelMid, 1 },
        { generationLevelHigh, 2 },
        { 3, 0 },
        { -1, 0 },
        { 99, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ(generationLevelOrdinal(c.stored), c.ordinal) << "stored " << c.stored;
}

TEST(GeneratorVocabulary, OrdinalsConvertBackToStoredLevels)
{
    struct Case
    {
        int ordinal;
        int stored;
    };
    // Stored numbers don't follow the order of the levels: ordinal 1 is stored as 2 and ordinal 2
    // as 1. Using one in place of the other would swap mid and high.
    const Case cases[] = { { 0, 0 }, { 1, 2 }, { 2, 1 }, { 3, 0 }, { -1, 0 } };

    for (const auto& c : cases)
        EXPECT_EQ(storedGenerationLevel(c.ordinal), c.stored) << "ordinal " << c.ordinal;

    // The swap undoes itself: stored 1 becomes ordinal 2 and then stored 1 again.
    for (int stored = 0; stored < 3; ++stored)
        EXPECT_EQ(storedGenerationLevel(generationLevelOrdinal(stored)), stored);
}

TEST(GeneratorVocabulary, GenreNamesAreInCodeOrder)
{
    const char* expected[] = { "Hip-Hop", "House", "Techno", "Rap", "Dubstep", "Drum'n'Bass", "Random", "Mixed" };
    const auto& names = genreNames();

    // Stops here on a different size, since the loop indexes the expected array by the size of the
    // real list.
    ASSERT_EQ(names.size(), std::size(expected));
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], juce::String(expected[i])) << "code " << i;

    EXPECT_EQ(names[kGenreRandom], "Random");
    EXPECT_EQ(names[kGenreMixed], "Mixed");
}

TEST(GeneratorVocabulary, GenreLookupGivesCodeOrNone)
{
    struct Case
    {
        const char* name;
        int code;
    };
    // Names must match exactly: another case, added spaces around the n or a trailing space all
    // give -1.
    const Case cases[] = {
        { "Hip-Hop", 0 },     { "House", 1 },          { "Techno", 2 },    { "Rap", 3 },   { "Dubstep", 4 },
        { "Drum'n'Bass", 5 }, { "Random", 6 },         { "Mixed", 7 },     { "Jazz", -1 }, { "", -1 },
        { "techno", -1 },     { "Drum 'n' Bass", -1 }, { "Hip-Hop ", -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ(findGenreIndex(c.name), c.code) << "'" << c.name << "'";
}

TEST(GeneratorVocabulary, RandomGenreDrawsAmongChoicesOtherThanMixed)
{
    const auto& choices = randomGenreChoices();
    const char* expected[] = { "Hip-Hop", "Techno", "Drum'n'Bass", "Mixed" };

    ASSERT_EQ(choices.size(), std::size(expected));
    for (size_t i = 0; i < choices.size(); ++i)
        EXPECT_EQ(choices[i], juce::String(expected[i]));

    // Mixed is offered as a choice but left out of the draw; the other three become their genre
    // codes, so Techno is 2 and not its place in the choices.
    EXPECT_EQ(randomGenreCodes(), (std::vector<int> { 0, 2, 5 }));
}

TEST(GeneratorVocabulary, TracksBelongToTheirInstrumentGroup)
{
    struct Case
    {
        int group;
        std::vector<int> tracks;
    };
    const Case cases[] = {
        { drumsGroup, { 0, 1, 2, 3 } },
        { hatsGroup, { 4, 5 } },
        { tomsGroup, { 6, 7, 8 } },
        { cymbalsGroup, { 9, 10, 11 } },
        { 4, {} },
        { -1, {} },
    };

    // Each listed track must also lead back to its group. The unknown groups 4 and -1 have empty
    // lists, so the inner loop doesn't run for them.
    for (const auto& c : cases)
    {
        EXPECT_EQ(tracksOfInstrumentGroup(c.group), c.tracks) << "group " << c.group;
        for (auto t : c.tracks)
            EXPECT_EQ(instrumentGroupOfTrack(t), c.group) << "track " << t;
    }

    // Tracks run from 0 to 11; the numbers on either side belong to no group.
    EXPECT_EQ(instrumentGroupOfTrack(-1), -1);
    EXPECT_EQ(instrumentGroupOfTrack(12), -1);
}

TEST(GeneratorVocabulary, DefaultVelocitiesPerTrack)
{
    const std::array<int, 12> expected { 120, 105, 115, 110, 90, 90, 70, 70, 70, 48, 56, 64 };
    EXPECT_EQ(kDefaultTrackVelocities, expected);
    // The named tracks tie the positions to their meaning: 48 is the tenth entry and must be the
    // ride, 56 the eleventh and the crash.
    EXPECT_EQ(kDefaultTrackVelocities[kickTrack], 120);
    EXPECT_EQ(kDefaultTrackVelocities[rideTrack], 48);
    EXPECT_EQ(kDefaultTrackVelocities[crashTrack], 56);
}

TEST(GeneratorVocabulary, PercussionCategoriesGiveTheirTracksAndGroups)
{
    struct Case
    {
        int category;
        std::vector<int> tracks;
        int group;
    };
    const Case cases[] = {
        { rimPercussion, { rimTrack }, drumsGroup },
        { tomsPercussion, { lowTomTrack, midTomTrack, highTomTrack }, tomsGroup },
        { cabasaPercussion, { cabasaTrack }, cymbalsGroup },
        // Anything beyond the three categories is treated as CABASA.
        { 3, { cabasaTrack }, cymbalsGroup },
        { 1000, { cabasaTrack }, cymbalsGroup },
        { -1, { cabasaTrack }, cymbalsGroup },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ(percussionTracksForCategory(c.category), c.tracks) << "category " << c.category;
        EXPECT_EQ(instrumentGroupOfPercussionCategory(c.category), c.group) << "category " << c.category;
    }

    // One table for the process: repeated calls hand out the same list.
    EXPECT_EQ(&percussionTracksForCategory(1), &percussionTracksForCategory(1));
    // The addresses must match, so the fallback for category 7 hands out the CABASA list itself
    // and not an equal copy.
    EXPECT_EQ(&percussionTracksForCategory(7), &percussionTracksForCategory(cabasaPercussion));
}
} // namespace
} // namespace quillon

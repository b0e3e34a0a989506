/*
 * Holds the fixed tables that translate between the codes, names, tracks and groups of beat
 * generation. The functions that return a reference hand out static tables built on their first
 * call, so callers may keep the reference. Several tables describe the same facts from two sides
 * and have to be changed together.
 */
#include "model/GeneratorVocabulary.h"

namespace quillon
{
// Stored High is 1 and stored Mid is 2, so comparing stored values would rank Mid above High.
// Stored 2 becomes ordinal 1 here, and storedGenerationLevel(1) gives 2 again.
int generationLevelOrdinal(int storedLevel) noexcept
{
    switch (storedLevel)
    {
        case generationLevelMid: return 1;
        case generationLevelHigh: return 2;
        default: return 0;
    }
}

int storedGenerationLevel(int ordinal) noexcept
{
    switch (ordinal)
    {
        case 1: return generationLevelMid;
        case 2: return generationLevelHigh;
        default: return generationLevelLow;
    }
}

//==============================================================================
const std::array<juce::String, 8>& genreNames()
{
    // The order has to match the kGenre constants, because randomGenreCodes() finds "Mixed" by its
    // position.
    static const std::array<juce::String, 8> names { "Hip-Hop", "House",       "Techno", "Rap",
                                                     "Dubstep", "Drum'n'Bass", "Random", "Mixed" };
    return names;
}

int findGenreIndex(const juce::String& name)
{
    const auto& names = genreNames();

    // The comparison is exact and case-sensitive: "House" gives 1, "house" gives -1.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return (int) i;

    return -1;
}

const std::array<juce::String, 4>& randomGenreChoices()
{
    static const std::array<juce::String, 4> choices { "Hip-Hop", "Techno", "Drum'n'Bass", "Mixed" };
    return choices;
}

const std::vector<int>& randomGenreCodes()
{
    // Derived from the name list once, which gives 0, 2 and 5. Each choice must be spelled exactly
    // as in genreNames(), or findGenreIndex() would put -1 among the codes.
    static const std::vector<int> codes = [] {
        std::vector<int> result;

        for (const auto& name : randomGenreChoices())
            if (name != genreNames()[kGenreMixed])
                result.push_back(findGenreIndex(name));

        return result;
    }();

    return codes;
}

//==============================================================================
int instrumentGroupOfTrack(int trackIndex) noexcept
{
    // The inverse of the table in tracksOfInstrumentGroup(): moving a track to another group means
    // editing both.
    static constexpr std::array<int, kNumTracks> groups { 0, 0, 0, 0, 1, 1, 2, 2, 2, 3, 3, 3 };

    if (trackIndex < 0 || trackIndex >= kNumTracks)
        return -1;

    return groups[(size_t) trackIndex];
}

const std::vector<int>& tracksOfInstrumentGroup(int group)
{
    // The additional last entry stays empty, so that a group out of range also gets a reference to
    // a list that outlives the call.
    static const std::array<std::vector<int>, kNumInstrumentGroups + 1> tracks {
        std::vector<int> { kickTrack, rimTrack, snareTrack, clapTrack }, std::vector<int> { hatTrack, openHatTrack },
        std::vector<int> { lowTomTrack, midTomTrack, highTomTrack },
        std::vector<int> { rideTrack, crashTrack, cabasaTrack }, std::vector<int> {}
    };

    if (group < 0 || group >= kNumInstrumentGroups)
        return tracks.back();

    return tracks[(size_t) group];
}

//==============================================================================
const std::vector<int>& percussionTracksForCategory(int category)
{
    static const std::array<std::vector<int>, kNumPercussionCategories> tracks {
        std::vector<int> { rimTrack }, std::vector<int> { lowTomTrack, midTomTrack, highTomTrack },
        std::vector<int> { cabasaTrack }
    };

    // Out-of-range categories fall back to CABASA rather than reading past the table.
    if (category < 0 || category >= kNumPercussionCategories)
        return tracks[cabasaPercussion];

    return tracks[(size_t) category];
}

// Gives the group that contains the category's own tracks: RIM lies among the drums, CABASA among
// the cymbals. The default case matches the fallback of percussionTracksForCategory().
int instrumentGroupOfPercussionCategory(int category) noexcept
{
    switch (category)
    {
        case rimPercussion: return drumsGroup;
        case tomsPercussion: return tomsGroup;
        default: return cymbalsGroup;
    }
}
} // namespace quillon

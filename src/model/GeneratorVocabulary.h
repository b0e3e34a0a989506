#pragma once

#include <array>
#include <vector>

#include <juce_core/juce_core.h>

#include "model/Sizes.h"

namespace quillon
{
// Track indices as the generator and the beat library count them.
enum TrackIndex : int
{
    kickTrack = 0,
    rimTrack,
    snareTrack,
    clapTrack,
    hatTrack,
    openHatTrack,
    lowTomTrack,
    midTomTrack,
    highTomTrack,
    rideTrack,
    crashTrack,
    cabasaTrack
};

//==============================================================================
// Density and tension levels as the project stores them. The stored order is not the musical
// order, so the generator converts to an ordinal (Low 0, Mid 1, High 2) before comparing levels.
enum GenerationLevel : int
{
    generationLevelLow = 0,
    generationLevelHigh = 1,
    generationLevelMid = 2
};

// Stored level -> ordinal; an unknown stored value reads as Low.
int generationLevelOrdinal(int storedLevel) noexcept;

// Ordinal -> stored level; an ordinal outside 0..2 gives Low.
int storedGenerationLevel(int ordinal) noexcept;

//==============================================================================
inline constexpr int kNumLibraryGenres = 6; // genre codes 0..5 exist in the beat library
inline constexpr int kGenreHipHop = 0;
inline constexpr int kGenreHouse = 1;
inline constexpr int kGenreTechno = 2;
inline constexpr int kGenreRap = 3;
inline constexpr int kGenreDubstep = 4;
inline constexpr int kGenreDrumAndBass = 5;
inline constexpr int kGenreRandom = 6;
inline constexpr int kGenreMixed = 7;

// The genre names in code order: the index is the genre code of the generator and the library.
// 6 "Random" and 7 "Mixed" are not library genres.
const std::array<juce::String, 8>& genreNames();

// The genre code of a name, or -1 when the name is not a genre (callers then use 0).
int findGenreIndex(const juce::String& name);

// The genres offered for a random pick; the same list feeds the editor's genre list.
const std::array<juce::String, 4>& randomGenreChoices();

// The codes the Random genre draws among: the entries of randomGenreChoices() other than
// "Mixed", as indices into genreNames(), in list order.
const std::vector<int>& randomGenreCodes();

//==============================================================================
enum InstrumentGroup : int
{
    drumsGroup = 0, // KICK, RIM, SNARE, CLAP
    hatsGroup = 1, // HAT, O HAT
    tomsGroup = 2, // L TOM, M TOM, H TOM
    cymbalsGroup = 3 // RIDE, CRASH, CABASA
};

inline constexpr int kNumInstrumentGroups = 4;

// The instrument group of a track, or -1 for a track outside 0..11.
int instrumentGroupOfTrack(int track) noexcept;

// The tracks of a group in track order; empty for a group outside 0..3.
const std::vector<int>& tracksOfInstrumentGroup(int group);

//==============================================================================
// Loudest velocity of each track once a generated beat is scaled, KICK .. CABASA.
inline constexpr std::array<int, kNumTracks> kDefaultTrackVelocities { 120, 105, 115, 110, 90, 90,
                                                                       70,  70,  70,  48,  56, 64 };

//==============================================================================
enum PercussionCategory : int
{
    rimPercussion = 0,
    tomsPercussion = 1,
    cabasaPercussion = 2
};

inline constexpr int kNumPercussionCategories = 3;

// The tracks a percussion category plays; any category outside 0..2 answers {CABASA}.
const std::vector<int>& percussionTracksForCategory(int category);

// The instrument group whose patterns a percussion category borrows from (0, 2, 3); a category
// outside 0..2 is treated as CABASA.
int instrumentGroupOfPercussionCategory(int category) noexcept;
} // namespace quillon

#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "generator/BarRules.h"
#include "generator/BeatLibrary.h"
#include "generator/GeneratorWorkspace.h"
#include "generator/Phrase.h"
#include "generator/LibraryLineReader.h"

// Small libraries and bars for the generator's tests.
namespace quillon::test
{
inline LibraryEvent hit(int track, int step, int velocity = 100, int ratchets = 1)
{
    return { track, step, 0, velocity, ratchets };
}

// A bar in library order, whatever order the hits are listed in.
inline LibraryBar barOf(std::initializer_list<LibraryEvent> hits)
{
    LibraryBar bar(hits);
    sortBar(bar);
    return bar;
}

inline PatternRecord recordOf(std::string_view line)
{
    auto record = readPatternLine(line);
    EXPECT_TRUE(record.has_value()) << line;
    return record.value_or(PatternRecord {});
}

inline BeatLibrary libraryOf(std::string_view text)
{
    BeatLibrary library;
    library.parse(text);
    return library;
}

// Hip-Hop (genre 0) in all four groups at low density and tension, with a few records at the
// other levels: multi-bar drum, hat and cymbal patterns whose later bars differ from their first
// (so the library has its own bar variations), a hat run, open hats, and eight tom records so that
// toms can be picked at all.
inline const char* const kPhraseLibraryText = R"(# drums
0 0 0 0 2 0.0.0.110 2.4.0.100 0.6.0.90 2.12.0.100 0.16.0.110 2.20.0.100 0.22.0.90 2.28.0.100 0.30.0.80
0 0 0 0 4 0.0.0.110 2.4.0.100 0.10.0.90 2.12.0.100 0.16.0.110 2.20.0.100 0.26.0.90 2.28.0.100 2.31.0.60 0.32.0.110 2.36.0.100 0.40.0.100 0.41.0.90 2.44.0.100 0.48.0.110 2.52.0.100 2.58.0.80 2.59.0.80 2.60.0.100 10.48.0.100
0 0 0 0 1 0.0.0.120 1.3.0.80 3.4.0.100 0.8.0.110 3.12.0.100 1.14.0.70
0 1 1 0 2 0.0.0.120 0.3.0.90 2.4.0.110 0.8.0.120 2.12.0.110 0.16.0.120 2.20.0.110 0.24.0.120 2.26.0.70 2.27.0.80 2.28.0.110
# hats
0 0 0 1 2 4.0.0.90 4.2.0.80 4.4.0.90 4.6.0.80 4.8.0.90 4.10.0.80 5.14.0.90 4.16.0.90 4.18.0.80 4.20.0.90 4.22.0.80 4.24.0.90 4.26.0.80 4.28.0.90 4.30.0.80
0 0 0 1 1 4.0.0.100 4.1.0.70 4.2.0.100 4.3.0.70 4.4.0.100 4.8.0.100 4.12.0.100 5.10.0.90
0 1 1 1 4 4.0.0.100 4.4.0.100 4.8.0.100 4.12.0.100 4.16.0.100 4.20.0.100 4.24.0.100 4.28.0.100 4.30.0.60 4.32.0.100 4.36.0.100 5.42.0.90 4.44.0.100 4.48.0.100 4.52.0.100 4.56.0.100 4.60.0.100 4.61.0.100 4.62.0.100 4.63.0.100
# toms
0 0 0 2 1 6.12.0.70 7.14.0.70
0 0 0 2 1 8.10.0.70 7.12.0.70 6.14.0.70
0 0 0 2 1 6.2.0.60 6.10.0.70
0 0 0 2 1 8.6.0.60 8.14.0.70
0 0 0 2 2 7.4.0.60 7.20.0.60 6.30.0.70
0 0 0 2 2 6.8.0.60 6.24.0.60 8.28.0.70 7.29.0.70 6.30.0.70
0 0 0 2 1 7.6.0.60 6.15.0.70
0 0 0 2 1 8.3.0.60 8.11.0.60
# cymbals
0 0 0 3 2 9.0.0.50 9.4.0.50 9.8.0.50 9.12.0.50 10.0.0.100 11.2.0.60 9.16.0.50 9.20.0.50 9.24.0.50 11.18.0.60 11.30.0.60
0 0 0 3 1 11.2.0.60 11.6.0.60 11.10.0.60 11.14.0.60 9.8.0.45
0 1 1 3 4 9.0.0.50 9.8.0.50 9.16.0.50 9.24.0.50 9.32.0.50 9.40.0.50 11.44.0.60 9.48.0.50 9.56.0.50 11.62.0.60
)";

// Record indices of kPhraseLibraryText, in line order.
namespace phraseRecord
{
inline constexpr int twoBarDrums = 0;
inline constexpr int fourBarDrums = 1;
inline constexpr int oneBarDrums = 2;
inline constexpr int rollingDrums = 3;
inline constexpr int twoBarHats = 4;
inline constexpr int oneBarHats = 5;
inline constexpr int fourBarHats = 6;
inline constexpr int oneBarToms = 7; // then seven more tom records
inline constexpr int twoBarCymbals = 15;
inline constexpr int oneBarCymbals = 16;
inline constexpr int fourBarCymbals = 17;
} // namespace phraseRecord

// Phrase settings with the given picks per group (-1 = none).
inline PhraseSettings picking(int drums, int hats, int toms, int cymbals, int tension = 0, bool allowOpenHat = true)
{
    PhraseSettings settings;
    settings.picks = { drums, hats, toms, cymbals };
    settings.settings.tensionOrdinal = tension;
    settings.settings.allowOpenHat = allowOpenHat;
    return settings;
}

// The phrase library with a workspace on it.
class PhraseLibraryTest : public ::testing::Test
{
protected:
    BeatLibrary library = libraryOf(kPhraseLibraryText);
    GeneratorWorkspace workspace { &library };

    void SetUp() override { ASSERT_EQ(library.patterns.size(), 18u); }
};
} // namespace quillon::test

#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "generator/BarRules.h"
#include "generator/BeatLibrary.h"
#include "generator/GenerationSettings.h"
#include "generator/GeneratorWorkspace.h"
#include "generator/Phrase.h"
#include "generator/LibraryLineReader.h"
#include "generator/PatternGenerator.h"

// Small libraries and bars for the generator's tests.
namespace quillon::test
{
inline LibraryEvent libraryHit(int track, int step, int velocity = 100, int ratchets = 1)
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
//==============================================================================
// A library with records for every genre, level pair and instrument group (nine each, so toms can
// be picked everywhere), percussion loops and fills of every category for every genre and level,
// and records that break the rules on purpose: five kicks in a row, four on the floor, long snare
// runs and open hats on a quarter step. Built from a fixed seed through the engine's raw output,
// so it is the same text everywhere.
class CoverageLibraryWriter
{
public:
    std::string text()
    {
        std::string out;
        for (int genre = 0; genre < kNumLibraryGenres; ++genre)
            for (int dense = 0; dense < 2; ++dense)
                for (int tension = 0; tension < 2; ++tension)
                    for (int group = 0; group < kNumInstrumentGroups; ++group)
                        for (int n = 0; n < recordsPerKey; ++n)
                            out += patternLine(genre, dense, tension, group, n);

        for (int category = 0; category < kNumPercussionCategories; ++category)
            for (int n = 0; n < 12; ++n)
                out += percussionLine(category, n, true) + percussionLine(category, n, false);

        return out;
    }

    static constexpr int recordsPerKey = 9;

private:
    std::mt19937 rng { 20240611u };

    int below(int n) { return (int) (rng() % (unsigned) n); }
    bool chance(int percent) { return below(100) < percent; }

    static std::string token(int track, int step, int offset, int velocity)
    {
        return " " + std::to_string(track) + "." + std::to_string(step) + "." + std::to_string(offset) + "."
               + std::to_string(velocity);
    }

    std::vector<std::pair<int, int>> firstBar(int group, int dense, int n)
    {
        std::vector<std::pair<int, int>> hits; // track, step
        const auto busy = dense != 0 ? 30 : 15;

        switch (group)
        {
            case drumsGroup:
                hits.push_back({ kickTrack, 0 });
                hits.push_back({ kickTrack, chance(50) ? 8 : 10 });
                hits.push_back({ n % 6 == 5 ? clapTrack : snareTrack, 4 });
                hits.push_back({ n % 6 == 5 ? clapTrack : snareTrack, 12 });
                for (int s = 0; s < kStepsPerBar; ++s)
                {
                    if (chance(busy / 2))
                        hits.push_back({ kickTrack, s });
                    if (chance(10))
                        hits.push_back({ snareTrack, s });
                    if (chance(10))
                        hits.push_back({ rimTrack, s });
                    if (chance(5))
                        hits.push_back({ clapTrack, s });
                }
                if (n % 9 == 4)
                    for (int s = 8; s <= 12; ++s)
                        hits.push_back({ kickTrack, s });
                if (n % 9 == 2)
                    for (int s = 0; s < kStepsPerBar; s += 4)
                        hits.push_back({ kickTrack, s });
                if (n % 9 == 7)
                    for (int s = 0; s <= 9; ++s)
                        hits.push_back({ snareTrack, s });
                break;
            case hatsGroup:
                for (int s = 0; s < kStepsPerBar; s += (dense != 0 ? 1 : 2))
                    if (chance(80))
                        hits.push_back({ hatTrack, s });
                if (chance(60))
                    hits.push_back({ openHatTrack, 2 + 4 * below(4) });
                if (n % 9 == 3)
                    hits.push_back({ openHatTrack, 0 });
                break;
            case tomsGroup:
                for (int k = 0, count = 2 + below(3); k < count; ++k)
                    hits.push_back({ lowTomTrack + below(3), below(kStepsPerBar) });
                break;
            default:
                if (chance(50))
                    for (int s = 0; s < kStepsPerBar; s += 4)
                        hits.push_back({ rideTrack, s });
                for (int s = 1; s < kStepsPerBar; s += 2)
                    if (chance(busy * 2))
                        hits.push_back({ cabasaTrack, s });
                if (chance(30))
                    hits.push_back({ crashTrack, 0 });
                if (hits.empty())
                    hits.push_back({ rideTrack, 0 });
                break;
        }
        return hits;
    }

    std::string patternLine(int genre, int dense, int tension, int group, int n)
    {
        static constexpr int barChoices[] { 1, 2, 4 };
        const auto bars = barChoices[n % 3];
        std::string line = std::to_string(genre) + " " + std::to_string(dense) + " " + std::to_string(tension) + " "
                           + std::to_string(group) + " " + std::to_string(bars);

        const auto first = firstBar(group, dense, n);
        const auto& tracks = tracksOfInstrumentGroup(group);

        for (int b = 0; b < bars; ++b)
        {
            for (const auto& [track, step] : first)
                if (b == 0 || ! chance(10))
                    line += token(track, 16 * b + step, chance(20) ? below(8) : 0, 60 + below(68));

            // Later bars differ a little, so the library has its own bar variations.
            if (b > 0)
                for (int k = 0, extra = 1 + below(2); k < extra; ++k)
                    line +=
                        token(tracks[(size_t) below((int) tracks.size())], 16 * b + 8 + below(8), 0, 50 + below(60));
        }
        return line + "\n";
    }

    std::string percussionLine(int category, int n, bool loop)
    {
        // The first six are for every genre at one level each; the others for one genre at every level.
        const unsigned genreMask = n < 6 ? 63u : 1u << (unsigned) (n - 6);
        const unsigned levelMask = n < 6 ? 1u << (unsigned) (n % 3) : 7u;
        const auto& tracks = percussionTracksForCategory(category);
        const auto barsOrStart = loop ? 1 + n % 2 : (3 * n) % kStepsPerBar;
        const auto firstStep = loop ? 0 : barsOrStart;
        const auto endStep = loop ? kStepsPerBar * barsOrStart : kStepsPerBar;

        std::string line = std::string(loop ? "P" : "F") + std::to_string(category) + " " + std::to_string(genreMask)
                           + " " + std::to_string(levelMask) + " " + std::to_string(barsOrStart);

        for (int s = firstStep; s < endStep; ++s)
            if (chance(30))
                line += " " + std::to_string(tracks[(size_t) below((int) tracks.size())]) + "." + std::to_string(s)
                        + "." + std::to_string(chance(25) ? 120 + below(8) : 50 + below(70)) + "."
                        + std::to_string(chance(15) ? 2 : 1);
        return line + "\n";
    }
};

inline const BeatLibrary& coverageLibrary()
{
    static const BeatLibrary library = libraryOf(CoverageLibraryWriter().text());
    return library;
}

// Settings as a generation request of one genre at one density and tension ordinal (0 Low ..
// 2 High) makes them for all twelve tracks: genre 7 draws a genre per group and sets no genre fields.
inline GenerationSettings genreSettings(int genre, int density, int tension, std::mt19937& rng)
{
    const auto coin = [&rng] { return std::uniform_int_distribution<int>(0, 99)(rng); };
    const auto d = (size_t) density;

    GenerationSettings s;
    s.trackSelected.fill(true);
    s.tensionOrdinal = tension;
    for (auto& g : s.groupGenre)
        g = genre == kGenreMixed ? std::uniform_int_distribution<int>(0, 5)(rng) : genre;
    // High sets every group's flag, Low none, Mid a mix that never agrees in every group.
    const auto flags = [&coin](int level) {
        std::array<int, kNumInstrumentGroups> f {};
        f.fill(level == 2 ? 1 : 0);
        if (level == 1)
        {
            for (auto& x : f)
                x = coin() < 50 ? 1 : 0;
            if (std::all_of(f.begin(), f.end(), [&f](int x) { return x == f[0]; }))
                f[(size_t) coin() % f.size()] ^= 1;
        }
        return f;
    };
    s.groupDense = flags(density);
    s.groupTension = flags(tension);

    if (genre == 0)
    {
        s.hatInterval = std::array<int, 3> { 4, 2, 1 }[d];
        s.allowOpenHat = false;
        s.hatEndRollChance = tension > 0 ? std::array<double, 3> { 0.25, 0.4, 0.55 }[d] : 0.0;
        s.hatMidRollChance = 0.4 * s.hatEndRollChance;
        s.avoidFourOnTheFloor = true;
        s.maxSnareRun = 8;
        s.dropBeatThreeKicks = true;
        s.percussionLoopChance = { std::array<double, 3> { 0.3, 0.45, 0.6 }[d],
                                   std::array<double, 3> { 0.15, 0.25, 0.35 }[d],
                                   std::array<double, 3> { 0.2, 0.35, 0.5 }[d] };
    }
    else if (genre == 5)
    {
        s.hatInterval = density == 2 ? 1 : density == 1 ? (coin() < 50 ? 1 : 2) : 2;
        s.allowOpenHat = false;
        s.accentedHats = true;
        s.hatBarEndRatchetChance = density == 2 ? 0.2 : 0.0;
        s.breakbeatClass = density;
        s.dropBeatThreeKicks = true;
        s.percussionLoopChance = { std::array<double, 3> { 0.35, 0.5, 0.65 }[d],
                                   std::array<double, 3> { 0.1, 0.2, 0.3 }[d],
                                   std::array<double, 3> { 0.25, 0.4, 0.55 }[d] };
    }
    else if (genre == 2)
    {
        s.technoHatRow = coin() < 50 ? 3 * density + coin() % 3 : -1;
        s.percussionLoopChance = { 0.3, 0.45, 0.45 };
        s.percussionBorrowChance = { 0.15, 0.15, 0.15 };
        s.percussionBorrowGenre = 1;
        s.keepPercussion = true;
    }

    if (genre == 0 || genre == 2 || genre == 5)
    {
        s.percussionLayer = true;
        s.percussionGenre = genre;
        s.percussionLevel = density;
    }
    return s;
}

// A whole beat of the coverage library in one genre at one density and tension ordinal, as a
// generation of all twelve tracks makes it: the source material of variation tests.
inline BeatTracks coverageBeat(int genre, int density, int tension, unsigned seed)
{
    GeneratorWorkspace workspace { &coverageLibrary() };
    std::mt19937 rng(seed);
    const auto settings = genreSettings(genre, density, tension, rng);
    BeatTracks beat;
    generatePattern(beat, workspace, settings, rng);
    return beat;
}

// The coverage library with a workspace on it.
class CoverageLibraryTest : public ::testing::Test
{
protected:
    const BeatLibrary& library = coverageLibrary();
    GeneratorWorkspace workspace { &library };
};
} // namespace quillon::test

#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "ShippedBeatLibrary.h"

// The shipped beat library must give the generator material for every genre, level and
// instrument group it asks for, in amounts that keep repeated generation from repeating, and
// figures that the generator's choice and checks accept as they are.
namespace quillon
{
namespace
{
constexpr int kMinRecordsPerKey = 8; // tom lists below this are never used; others get widened
constexpr int kMinLoopsPerLevel = 4; // loop histories only rotate through lists of some size
constexpr int kMinFillsPerLevel = 3; // a fill that changes nothing makes the next one be tried
constexpr int kPercussionGenres[] = { 0, 2, 5 }; // the genres that lay a percussion layer

const char* const kLevelNames[] = { "low", "high" };
const char* const kGroupNames[] = { "drums", "hats", "toms", "cymbals" };
const char* const kCategoryNames[] = { "rim", "toms", "cabasa" };

std::string genreNameOf(int genre) { return genreNames()[(size_t) genre].toStdString(); }

// Bar L of the choice: the second bar when there is one, else the first.
const LibraryBar& secondOrFirstBar(const PatternRecord& record) { return record.bars[record.bars.size() >= 2 ? 1 : 0]; }

bool barHasTrack(const LibraryBar& bar, int track) { return shipped::countHits(bar, track) > 0; }

bool choiceSeesTrack(const PatternRecord& record, int track)
{
    return barHasTrack(record.bars[0], track) || barHasTrack(secondOrFirstBar(record), track);
}

std::vector<int> stepsOfTrack(const std::vector<const LibraryBar*>& bars, int track)
{
    std::vector<int> steps;
    for (size_t k = 0; k < bars.size(); ++k)
        for (const auto& e : *bars[k])
            if (e.track == track)
                steps.push_back((int) k * kStepsPerBar + e.step);
    return steps;
}

int longestRun(const std::vector<int>& steps)
{
    int longest = 0, run = 0;
    for (size_t i = 0; i < steps.size(); ++i)
    {
        run = i > 0 && steps[i] == steps[i - 1] + 1 ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    return longest;
}

// What the generator's kick and open-hat checks refuse.
std::string firstRuleBreak(const std::vector<const LibraryBar*>& bars)
{
    if (longestRun(stepsOfTrack(bars, kickTrack)) > 4)
        return "five or more kicks in a row";

    const auto opens = stepsOfTrack(bars, openHatTrack);
    for (size_t i = 0; i < opens.size(); ++i)
        if (opens[i] % 4 == 0 || (i > 0 && opens[i] == opens[i - 1] + 1))
            return "an open hat on a beat or right after another";

    return {};
}

int percussionCount(const std::vector<PercussionRecord>& records, int category, int genre, int level)
{
    return (int) std::count_if(records.begin(), records.end(), [&](const PercussionRecord& r) {
        return r.category == category && (r.genreMask >> genre & 1u) != 0 && (r.levelMask >> level & 1u) != 0;
    });
}
} // namespace

TEST(BeatLibraryCoverage, EveryLineOfTheShippedTextIsRead)
{
    const auto& text = shipped::libraryText();
    ASSERT_FALSE(text.empty()) << "resources/beat_library.txt is missing or empty";

    size_t patternLines = 0, loopLines = 0, fillLines = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.empty() || line[0] == '#')
            continue;
        auto& count = line[0] == 'P' ? loopLines : line[0] == 'F' ? fillLines : patternLines;
        ++count;
    }

    const auto& library = shipped::library();
    EXPECT_EQ(library.patterns.size(), patternLines) << "a pattern line was skipped by the reader";
    EXPECT_EQ(library.loops.size(), loopLines) << "a loop line was skipped by the reader";
    EXPECT_EQ(library.fills.size(), fillLines) << "a fill line was skipped by the reader";
}

TEST(BeatLibraryCoverage, EveryGenreLevelAndGroupHasItsOwnRecords)
{
    const auto& library = shipped::library();
    std::ostringstream table;
    table << "pattern records per genre, density/tension and group\n"
          << std::left << std::setw(14) << "genre" << std::setw(11) << "dense/tens";
    for (auto name : kGroupNames)
        table << std::setw(9) << name;
    table << "\n";

    for (int genre = 0; genre < kNumLibraryGenres; ++genre)
        for (int dense = 0; dense < 2; ++dense)
            for (int tension = 0; tension < 2; ++tension)
            {
                table << std::setw(14) << genreNameOf(genre) << std::setw(11)
                      << (std::string(kLevelNames[dense]) + "/" + kLevelNames[tension]);

                for (int group = 0; group < kNumInstrumentGroups; ++group)
                {
                    const auto count = (int) library.candidates(genre, dense, tension, group).size();
                    table << std::setw(9) << count;

                    // Toms are never widened to other levels: a short list means no toms at all.
                    // The other groups would borrow from other levels, and the levels would blur.
                    EXPECT_GE(count, kMinRecordsPerKey) << genreNameOf(genre) << " dense " << dense << " tension "
                                                        << tension << " " << kGroupNames[group];
                }
                table << "\n";
            }

    std::cout << table.str();
}

TEST(BeatLibraryCoverage, EveryPercussionCategoryHasLoopsAndFillsPerGenreAndLevel)
{
    const auto& library = shipped::library();
    std::ostringstream table;
    table << "percussion loops / fills per genre, level and category\n"
          << std::left << std::setw(14) << "genre" << std::setw(7) << "level";
    for (auto name : kCategoryNames)
        table << std::setw(10) << name;
    table << "\n";

    const char* const levelNames[] = { "low", "mid", "high" };
    for (auto genre : kPercussionGenres)
        for (int level = 0; level < 3; ++level)
        {
            table << std::setw(14) << genreNameOf(genre) << std::setw(7) << levelNames[level];
            for (int category = 0; category < kNumPercussionCategories; ++category)
            {
                const auto loops = percussionCount(library.loops, category, genre, level);
                const auto fills = percussionCount(library.fills, category, genre, level);
                table << std::setw(10) << (std::to_string(loops) + " / " + std::to_string(fills));

                EXPECT_GE(loops, kMinLoopsPerLevel)
                    << genreNameOf(genre) << " " << levelNames[level] << " " << kCategoryNames[category] << " loops";
                EXPECT_GE(fills, kMinFillsPerLevel)
                    << genreNameOf(genre) << " " << levelNames[level] << " " << kCategoryNames[category] << " fills";
            }
            table << "\n";
        }

    std::cout << table.str();

    for (const auto& fill : library.fills)
        for (const auto& e : fill.events)
            EXPECT_GE(e.step, fill.barsOrStart) << "a fill hit before the fill's start is never heard";

    // A sparse beat thins soft loop notes out; each low-level loop keeps an accent that stays.
    for (const auto& loop : library.loops)
    {
        if ((loop.levelMask & 1u) == 0)
            continue;
        EXPECT_TRUE(std::any_of(loop.events.begin(), loop.events.end(),
                                [](const LibraryEvent& e) { return e.velocity >= 120; }))
            << "low-level loop of category " << loop.category << " has no accent";
    }
}

TEST(BeatLibraryCoverage, TechnoFindsHousePercussionToBorrow)
{
    constexpr int house = 1;
    const auto& library = shipped::library();

    for (int category = 0; category < kNumPercussionCategories; ++category)
    {
        const auto group = instrumentGroupOfPercussionCategory(category);
        const auto& tracks = percussionTracksForCategory(category);

        for (int dense = 0; dense < 2; ++dense)
            for (int tension = 0; tension < 2; ++tension)
            {
                const auto& candidates = library.candidates(house, dense, tension, group);
                const auto lenders = std::count_if(candidates.begin(), candidates.end(), [&](int j) {
                    const auto& record = library.patterns[(size_t) j];
                    return std::any_of(tracks.begin(), tracks.end(), [&](int t) { return choiceSeesTrack(record, t); });
                });

                EXPECT_GE(lenders, 2) << kCategoryNames[category] << " dense " << dense << " tension " << tension;
            }
    }
}

TEST(BeatLibraryCoverage, RecordsPassTheChoiceAndTheChecksAsTheyAre)
{
    const auto& library = shipped::library();

    for (size_t j = 0; j < library.patterns.size(); ++j)
    {
        const auto& record = library.patterns[j];
        SCOPED_TRACE(genreNameOf(record.genre) + " " + kGroupNames[record.group] + " record " + std::to_string(j));

        // Every bar may reach the beat (later bars through variations and the last-bar swap),
        // and so may the phrase the record lays out.
        for (const auto& bar : record.bars)
            EXPECT_EQ(firstRuleBreak({ &bar }), "");
        EXPECT_EQ(firstRuleBreak(shipped::phraseBars(record)), "");

        // With every track generated, a drum record needs a kick and a backbeat, a hat record a
        // closed hat, or it is passed over whenever another record has them.
        if (record.group == drumsGroup)
        {
            EXPECT_TRUE(choiceSeesTrack(record, kickTrack));
            const auto clapCarries = record.genre == 1 || record.genre == 2;
            EXPECT_TRUE(choiceSeesTrack(record, snareTrack) || (clapCarries && choiceSeesTrack(record, clapTrack)));
        }
        if (record.group == hatsGroup)
        {
            EXPECT_TRUE(choiceSeesTrack(record, hatTrack));
        }

        // Hip-Hop passes over four-on-the-floor kicks and snare runs longer than eight.
        if (record.genre == 0 && record.group == drumsGroup)
        {
            const auto phrase = shipped::phraseBars(record);
            const auto fourOnTheFloorBars = std::count_if(phrase.begin(), phrase.end(), [](const LibraryBar* bar) {
                return std::count_if(bar->begin(), bar->end(),
                                     [](const LibraryEvent& e) { return e.track == kickTrack && e.step % 4 == 0; })
                       == 4;
            });
            EXPECT_LT(fourOnTheFloorBars, 2);
            EXPECT_LE(longestRun(stepsOfTrack(phrase, snareTrack)), 8);
        }
    }
}

TEST(BeatLibraryCoverage, EveryGenreAndGroupYieldsSmallAndLateBarVariations)
{
    const auto& library = shipped::library();
    std::ostringstream table;
    table << "bar variations per genre and group (all / late only / at most three changes)\n";

    for (int genre = 0; genre < kNumLibraryGenres; ++genre)
    {
        table << std::left << std::setw(14) << genreNameOf(genre);
        for (int group = 0; group < kNumInstrumentGroups; ++group)
        {
            const auto& list = library.variationsFor(genre, group);
            const auto late = std::count_if(list.begin(), list.end(), [](const BarVariation& v) { return v.lateOnly; });
            const auto small = std::count_if(
                list.begin(), list.end(), [](const BarVariation& v) { return v.added.size() + v.removed.size() <= 3; });
            table << std::setw(16)
                  << (std::to_string(list.size()) + "/" + std::to_string(late) + "/" + std::to_string(small));

            // Low tension only varies the end of the phrase late in the bar, with at most three
            // changes; higher tension takes any small change.
            EXPECT_GE(late, 2) << genreNameOf(genre) << " " << kGroupNames[group];
            EXPECT_GE(small, 4) << genreNameOf(genre) << " " << kGroupNames[group];
        }
        table << "\n";
    }

    std::cout << table.str();
}
} // namespace quillon

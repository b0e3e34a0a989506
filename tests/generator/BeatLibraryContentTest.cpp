/*
 * Holds the shipped beat library to minimum figures for each genre's rhythm, dynamics and variety.
 * Record indices picked by genre, group, density and tension go through small predicates and
 * averages, and the resulting shares, means and counts are compared with lower bounds or with each
 * other. The tests share the library behind shipped::library() and only read it, so they do not
 * depend on their order. Many figures look at the first bar alone, so a record needs at least one
 * bar.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iomanip>
#include <iostream>
#include <set>
#include <sstream>

#include "ShippedBeatLibrary.h"

// The shipped library has to sound like its genres and its levels: these measure the figures a
// producer listens for over the parsed records and print what they found.
namespace quillon
{
namespace
{
// The values index genreNames() and are passed to the library as genre numbers, so their order has
// to match the library's.
enum Genre : int
{
    hipHop = 0,
    house,
    techno,
    rap,
    dubstep,
    drumAndBass
};

using RecordTest = std::function<bool(const PatternRecord&)>;

std::string genreName(int genre) { return genreNames()[(size_t) genre].toStdString(); }

// Expects an index into the library's pattern list, such as those from shipped::recordsOf or
// candidates.
const PatternRecord& record(int index) { return shipped::library().patterns[(size_t) index]; }

// An empty selection gives 0.0, which avoids dividing by zero and makes a genre without records
// miss its minimum instead of passing unnoticed.
double fractionOf(const std::vector<int>& records, const RecordTest& test)
{
    if (records.empty())
        return 0.0;
    const auto passing = std::count_if(records.begin(), records.end(), [&](int j) { return test(record(j)); });
    return (double) passing / (double) records.size();
}

bool everyBar(const PatternRecord& r, const std::function<bool(const LibraryBar&)>& test)
{
    return std::all_of(r.bars.begin(), r.bars.end(), test);
}

// Other hits of the track do not matter: kicks on 0, 4, 7, 8 and 12 still satisfy { 0, 4, 8, 12 }.
bool hitsAll(const LibraryBar& bar, int track, std::initializer_list<int> steps)
{
    return std::all_of(steps.begin(), steps.end(), [&](int s) { return shipped::hasHit(bar, track, s); });
}

bool hitsAny(const LibraryBar& bar, int track, std::initializer_list<int> steps)
{
    return std::any_of(steps.begin(), steps.end(), [&](int s) { return shipped::hasHit(bar, track, s); });
}

// Quarters fall on steps 0, 4, 8 and 12, so a step with a remainder against 4 lies between them.
bool hasOffQuarterHit(const LibraryBar& bar, int track)
{
    return std::any_of(bar.begin(), bar.end(),
                       [&](const LibraryEvent& e) { return e.track == track && e.step % 4 != 0; });
}

// The limit is inclusive: with 80, a hit at 80 is loud and one at 79 is not.
bool hasLoudHit(const LibraryBar& bar, int track, std::initializer_list<int> steps, int velocity)
{
    return std::any_of(bar.begin(), bar.end(), [&](const LibraryEvent& e) {
        return e.track == track && e.velocity >= velocity
               && std::find(steps.begin(), steps.end(), e.step) != steps.end();
    });
}

// One softer hit in any bar is enough. The limit itself does not count, so with 60 a velocity of
// 59 matches and 60 does not.
bool hasVelocityBelow(const PatternRecord& r, int track, int velocity)
{
    for (const auto& bar : r.bars)
        for (const auto& e : bar)
            if (e.track == track && e.velocity < velocity)
                return true;
    return false;
}

// Share of the chosen hits that match, over every bar of the records.
double shareOfHits(const std::vector<int>& records, const std::function<bool(const LibraryEvent&)>& counted,
                   const std::function<bool(const LibraryEvent&)>& matching)
{
    // Hits are pooled before dividing, so a busy record weighs more than a sparse one, unlike in
    // meanOf. If 4 of 10 counted hits match in one record and 0 of 2 in another, the share is 4 /
    // 12 = 0.33.
    int all = 0, matched = 0;
    for (auto j : records)
        for (const auto& bar : record(j).bars)
            for (const auto& e : bar)
                if (counted(e))
                {
                    ++all;
                    matched += matching(e) ? 1 : 0;
                }
    // With nothing counted the share is 0.0 rather than a division by zero.
    return all == 0 ? 0.0 : (double) matched / all;
}

// Each record weighs the same whatever its length: measures of 4 and 8 average to 6. An empty
// selection gives 0.0.
double meanOf(const std::vector<int>& records, const std::function<double(const PatternRecord&)>& measure)
{
    double sum = 0.0;
    for (auto j : records)
        sum += measure(record(j));
    return records.empty() ? 0.0 : sum / (double) records.size();
}

// A rolled event counts as one hit, since only the events of a bar are counted. The record must
// have at least one bar for the division to mean anything.
double hitsPerBar(const PatternRecord& r)
{
    size_t hits = 0;
    for (const auto& bar : r.bars)
        hits += bar.size();
    return (double) hits / (double) r.bars.size();
}

// Hits that pull against the grid: on an odd sixteenth, played late, or rolled.
double restlessShare(const PatternRecord& r)
{
    int all = 0, restless = 0;
    for (const auto& bar : r.bars)
        for (const auto& e : bar)
        {
            ++all;
            // A hit that meets several of the conditions still counts once, which keeps the share
            // at 1.0 or below. Hits on steps 0, 3 and 8 plus a late one on 4 give 2 / 4 = 0.5.
            restless += (e.step % 2 != 0 || e.offset > 0 || e.ratchets > 1) ? 1 : 0;
        }
    return all == 0 ? 0.0 : (double) restless / all;
}

// How many positions the later bars change against the first, per later bar.
double laterBarChanges(const PatternRecord& r)
{
    // A one-bar record has nothing to compare, and returning here also keeps the divisor below
    // from being zero.
    if (r.bars.size() < 2)
        return 0.0;

    int changes = 0;
    for (size_t k = 1; k < r.bars.size(); ++k)
    {
        // Hits new in the later bar are counted first, then hits of the first bar that it lacks. A
        // hit moved from step 4 to step 12 therefore counts as two changes, while a new velocity
        // at the same position counts as none.
        for (const auto& e : r.bars[k])
            changes += shipped::hasHit(r.bars[0], e.track, e.step) ? 0 : 1;
        for (const auto& e : r.bars[0])
            changes += shipped::hasHit(r.bars[k], e.track, e.step) ? 0 : 1;
    }
    return (double) changes / (double) (r.bars.size() - 1);
}

struct Figure
{
    std::string what;
    double measured;
    // The bound is inclusive. Upper limits are written as the share of records that respect them,
    // so one kind of comparison serves all figures.
    double atLeast;
};

void expectFigures(const char* title, const std::vector<Figure>& figures)
{
    std::cout << title << "\n";
    for (const auto& f : figures)
    {
        // Printing comes before the check, so the figure shows up on success as well. Two decimals
        // can hide a near miss: 0.896 prints as 0.90 and still fails a bound of 0.9.
        std::cout << "  " << std::left << std::setw(72) << f.what << std::fixed << std::setprecision(2) << f.measured
                  << "  (at least " << f.atLeast << ")\n";
        // EXPECT rather than ASSERT lets the remaining figures be printed and checked after a
        // failure.
        EXPECT_GE(f.measured, f.atLeast) << f.what;
    }
}
} // namespace

TEST(BeatLibraryContent, DrumGroovesCarryTheirGenresBackbone)
{
    const auto drums = [](int genre) { return shipped::recordsOf(genre, drumsGroup); };
    const auto fourOnTheFloor = [](const PatternRecord& r) {
        return everyBar(r, [](const LibraryBar& b) { return hitsAll(b, kickTrack, { 0, 4, 8, 12 }); });
    };
    const auto backbeat = [](const PatternRecord& r) {
        return everyBar(r, [](const LibraryBar& b) { return hitsAll(b, snareTrack, { 4, 12 }); });
    };
    // Every bar has to leave out at least one quarter, so a bar with kicks on 0, 4 and 8 still
    // passes. With the bound of 1.0 below, a single offending record fails the figure.
    const auto neverFourOnTheFloor = [](const PatternRecord& r) {
        return everyBar(r, [](const LibraryBar& b) { return ! hitsAll(b, kickTrack, { 0, 4, 8, 12 }); });
    };
    const auto syncopatedKick = [](const PatternRecord& r) { return hasOffQuarterHit(r.bars[0], kickTrack); };

    expectFigures(
        "drum grooves (share of group-0 records)",
        {
            { "House: kick on every quarter of every bar", fractionOf(drums(house), fourOnTheFloor), 0.9 },
            { "Techno: kick on every quarter of every bar", fractionOf(drums(techno), fourOnTheFloor), 0.9 },
            { "House: clap on steps 4 and 12 of the first bar",
              fractionOf(drums(house),
                         [](const PatternRecord& r) {
                             // Unlike the snare backbeat, this asks only about the first bar, so
                             // later bars may drop or move the clap.
                             return hitsAll(r.bars[0], clapTrack, { 4, 12 });
                         }),
              0.9 },
            { "Techno: kicks between the quarters (rumble) in high-density records",
              fractionOf(shipped::recordsOf(techno, drumsGroup, 1), syncopatedKick), 0.5 },
            { "Hip-Hop: snare on steps 4 and 12 of every bar", fractionOf(drums(hipHop), backbeat), 0.9 },
            { "Rap: snare on steps 4 and 12 of every bar", fractionOf(drums(rap), backbeat), 0.9 },
            { "Drum'n'Bass: snare on steps 4 and 12 of every bar", fractionOf(drums(drumAndBass), backbeat), 0.9 },
            { "Hip-Hop: no bar with a kick on every quarter", fractionOf(drums(hipHop), neverFourOnTheFloor), 1.0 },
            { "Rap: no bar with a kick on every quarter", fractionOf(drums(rap), neverFourOnTheFloor), 1.0 },
            { "Hip-Hop: a kick off the quarters in the first bar", fractionOf(drums(hipHop), syncopatedKick), 0.8 },
            { "Rap: a kick off the quarters in the first bar", fractionOf(drums(rap), syncopatedKick), 0.8 },
            { "Dubstep: snare on step 8 of every bar",
              fractionOf(drums(dubstep),
                         [](const PatternRecord& r) {
                             return everyBar(r, [](const LibraryBar& b) { return shipped::hasHit(b, snareTrack, 8); });
                         }),
              0.95 },
            { "Dubstep: no full snare on steps 4 or 12 of the first bar (half time)",
              fractionOf(drums(dubstep),
                         [](const PatternRecord& r) {
                             // Softer snares on these steps are allowed: one at velocity 50 on
                             // step 4 does not break the half-time feel, one at 80 does.
                             return ! hasLoudHit(r.bars[0], snareTrack, { 4, 12 }, 80);
                         }),
              0.95 },
            { "Dubstep: at most three kicks in the first bar",
              fractionOf(drums(dubstep),
                         [](const PatternRecord& r) { return shipped::countHits(r.bars[0], kickTrack) <= 3; }),
              0.9 },
            { "Drum'n'Bass: two-step kick on 0 and 10 or 11, none on 4 or 12",
              fractionOf(drums(drumAndBass),
                         [](const PatternRecord& r) {
                             const auto& b = r.bars[0];
                             // All three conditions have to hold together. Kicks on 0 and 10 pass,
                             // while 0, 4 and 10 fail because of the kick on 4.
                             return shipped::hasHit(b, kickTrack, 0) && hitsAny(b, kickTrack, { 10, 11 })
                                    && ! hitsAny(b, kickTrack, { 4, 12 });
                         }),
              0.9 },
        });
}

TEST(BeatLibraryContent, VelocitiesAccentAndGhost)
{
    // Looks through every bar, whereas the low-density figure further down judges the first bar
    // only.
    const auto ghostSnare = [](const PatternRecord& r) { return hasVelocityBelow(r, snareTrack, 60); };

    std::vector<Figure> figures {
        { "Hip-Hop: ghost snares (velocity below 60) in high-density records",
          fractionOf(shipped::recordsOf(hipHop, drumsGroup, 1), ghostSnare), 0.6 },
        { "Drum'n'Bass: ghost snares in high-density records",
          fractionOf(shipped::recordsOf(drumAndBass, drumsGroup, 1), ghostSnare), 0.6 },
        { "Hip-Hop: low-density, low-tension grooves without ghost snares in their first bar",
          fractionOf(shipped::recordsOf(hipHop, drumsGroup, 0, 0),
                     [](const PatternRecord& r) {
                         // Also true when the first bar has no snare at all.
                         return std::none_of(r.bars[0].begin(), r.bars[0].end(), [](const LibraryEvent& e) {
                             return e.track == snareTrack && e.velocity < 60;
                         });
                     }),
          0.9 },
    };

    // Every genre's drums and hats mix accents with softer notes instead of one flat level.
    for (int genre = 0; genre < kNumLibraryGenres; ++genre)
        for (int group : { 0, 1 })
        {
            const auto records = shipped::recordsOf(genre, group);
            const auto span = meanOf(records, [](const PatternRecord& r) {
                // Starting at opposite ends lets the first hit set both values. Velocities 50, 100
                // and 110 give a span of 60.
                int low = 127, high = 1;
                for (const auto& bar : r.bars)
                    for (const auto& e : bar)
                        low = std::min(low, e.velocity), high = std::max(high, e.velocity);
                return (double) (high - low);
            });
            figures.push_back(
                { genreName(genre) + (group == 0 ? " drums" : " hats") + ": mean velocity span within a record", span,
                  30.0 });
        }

    expectFigures("velocities", figures);
}

TEST(BeatLibraryContent, HatsAndCymbalsFitTheGenre)
{
    const auto hats = [](int genre) { return shipped::recordsOf(genre, hatsGroup); };
    // One open hat on any of the four off-beats is enough.
    const auto offBeatOpenHat = [](const PatternRecord& r) {
        return hitsAny(r.bars[0], openHatTrack, { 2, 6, 10, 14 });
    };
    const auto closedHat = [](const LibraryEvent& e) { return e.track == hatTrack; };
    const auto oddClosedHat = [](const LibraryEvent& e) { return e.track == hatTrack && e.step % 2 != 0; };
    const auto late = [](const LibraryEvent& e) { return e.offset > 0; };

    // House and Techno are judged on odd-step closed hats alone, where swing is heard. Hip-Hop and
    // Rap below use all closed hats as the base, because laid-back playing can delay any of them.
    const auto houseSwing = shareOfHits(hats(house), oddClosedHat, late);
    const auto technoSwing = shareOfHits(hats(techno), oddClosedHat, late);
    const auto hipHopLaidBack = shareOfHits(hats(hipHop), closedHat, late);
    const auto rapLaidBack = shareOfHits(hats(rap), closedHat, late);

    // The two difference figures compare genres, so they can fail although each genre looks fine
    // alone: swing shares of 0.70 and 0.30 leave 0.40, short of the required 0.5.
    expectFigures(
        "hats and cymbals",
        {
            { "House: open hat on an eighth off-beat in the first bar", fractionOf(hats(house), offBeatOpenHat), 0.8 },
            { "Techno: open hat on an eighth off-beat in the first bar", fractionOf(hats(techno), offBeatOpenHat),
              0.5 },
            { "House: share of odd-sixteenth closed hats played swung (late)", houseSwing, 0.6 },
            { "House swing minus Techno swing (Techno sits on the grid)", houseSwing - technoSwing, 0.5 },
            { "Techno: closed hats per bar in high-density records",
              meanOf(shipped::recordsOf(techno, hatsGroup, 1),
                     [](const PatternRecord& r) { return (double) shipped::countHits(r.bars[0], hatTrack); }),
              12.0 },
            { "Hip-Hop: share of closed hats laid back", hipHopLaidBack, 0.2 },
            { "Hip-Hop laid back minus Rap laid back (Rap hats are straight)", hipHopLaidBack - rapLaidBack, 0.15 },
            { "Techno: cymbal records with a ride",
              fractionOf(shipped::recordsOf(techno, cymbalsGroup),
                         [](const PatternRecord& r) { return r.tracks.count(rideTrack) > 0; }),
              0.6 },
            { "Rap: rolled closed hats in high-tension records",
              fractionOf(shipped::recordsOf(rap, hatsGroup, -1, 1),
                         [](const PatternRecord& r) {
                             // A single rolled closed hat anywhere in the record is enough.
                             for (const auto& bar : r.bars)
                                 for (const auto& e : bar)
                                     if (e.track == hatTrack && e.ratchets > 1)
                                         return true;
                             return false;
                         }),
              0.8 },
        });
}

TEST(BeatLibraryContent, DensityAndTensionCanBeHeard)
{
    std::ostringstream table;
    table << "mean per genre and group: hits per bar (low / high density), restless share and later-bar changes "
             "(low / high tension)\n";

    for (int genre = 0; genre < kNumLibraryGenres; ++genre)
    {
        // Collect the indices of all instrument groups, so that later-bar changes are judged once
        // per genre and not per group.
        std::vector<int> calm, tense;

        for (int group = 0; group < kNumInstrumentGroups; ++group)
        {
            const auto sparse = meanOf(shipped::recordsOf(genre, group, 0), hitsPerBar);
            const auto busy = meanOf(shipped::recordsOf(genre, group, 1), hitsPerBar);
            // Passing -1 for density leaves it open, so only tension separates these two
            // selections.
            const auto calmShare = meanOf(shipped::recordsOf(genre, group, -1, 0), restlessShare);
            const auto tenseShare = meanOf(shipped::recordsOf(genre, group, -1, 1), restlessShare);

            // The width applies only to the next item, but fixed notation and the precision stay
            // set on the stream, and the later-bar line below relies on that for its two decimals.
            table << "  " << std::left << std::setw(13) << genreName(genre) << std::setw(4) << group << std::fixed
                  << std::setprecision(2) << std::setw(6) << sparse << "/ " << std::setw(8) << busy << std::setw(6)
                  << calmShare << "/ " << tenseShare << "\n";

            // The margin is relative: 5 hits per bar at low density call for at least 7 at high
            // density.
            EXPECT_GE(busy, 1.4 * sparse) << genreName(genre) << " group " << group << ": high density is not busier";
            // Here the margin is absolute and strict: a calm share of 0.20 needs a tense share
            // above 0.25.
            EXPECT_GT(tenseShare, calmShare + 0.05)
                << genreName(genre) << " group " << group << ": high tension is not more restless";

            // Held in a variable because begin and end must belong to the same vector, which two
            // separate calls would not ensure.
            const auto more = shipped::recordsOf(genre, group, -1, 0);
            calm.insert(calm.end(), more.begin(), more.end());
            const auto moreTense = shipped::recordsOf(genre, group, -1, 1);
            tense.insert(tense.end(), moreTense.begin(), moreTense.end());
        }

        // One-bar records take part with 0 changes and pull both means down.
        const auto calmChanges = meanOf(calm, laterBarChanges);
        const auto tenseChanges = meanOf(tense, laterBarChanges);
        table << "  " << std::left << std::setw(13) << genreName(genre) << "later-bar changes " << calmChanges << " / "
              << tenseChanges << "\n";
        // No margin is asked for here, but equal means fail.
        EXPECT_GT(tenseChanges, calmChanges) << genreName(genre) << ": high tension does not vary its bars more";
    }

    // Reached even after failed expectations, so the whole table is there to explain them.
    std::cout << table.str();
}

TEST(BeatLibraryContent, EveryKeyOffersSeveralDistinctGrooves)
{
    for (int genre = 0; genre < kNumLibraryGenres; ++genre)
        for (int dense = 0; dense < 2; ++dense)
            for (int tension = 0; tension < 2; ++tension)
                for (int group = 0; group < kNumInstrumentGroups; ++group)
                {
                    // Each inner set is the outline of one first bar, and the outer set keeps
                    // equal outlines once.
                    std::set<std::set<std::pair<int, int>>> firstBars;
                    // Density and tension come before the group here, while shipped::recordsOf
                    // takes the group second. The arguments are easy to swap by mistake.
                    for (auto j : shipped::library().candidates(genre, dense, tension, group))
                    {
                        // Only track and step go in, so grooves that differ merely in velocity,
                        // offset or ratchets count as the same one.
                        std::set<std::pair<int, int>> positions;
                        for (const auto& e : record(j).bars[0])
                            positions.insert({ e.track, e.step });
                        firstBars.insert(positions);
                    }

                    // Six candidates of which two share their first-bar positions leave five
                    // outlines and just pass.
                    EXPECT_GE(firstBars.size(), 5u)
                        << genreName(genre) << " dense " << dense << " tension " << tension << " group " << group;
                }
}
} // namespace quillon

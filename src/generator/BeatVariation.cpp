/*
 * Makes a varied copy of an eight-bar beat. The source is laid out as library bars per instrument
 * group in a shared context; three phases then change the alternating bars, the last bar and the
 * middle bar of the chosen range, and flag what they touched. Only flagged bars are written back
 * to the copy, which is repaired at the end. The phases run in a fixed order, since each works on
 * the bars the previous one left and draws from the same random generator.
 */
#include "generator/BeatVariation.h"

#include <algorithm>

#include "generator/BarRules.h"
#include "generator/BarVariationCandidates.h"
#include "generator/BeatLibrary.h"
#include "generator/HitShaping.h"
#include "patterns/RandomDraws.h"
#include "generator/TrackRules.h"
#include "generator/VariationGroups.h"
#include "generator/VariationRepairs.h"

namespace quillon
{
namespace
{
constexpr int maxAttempts = 4;
constexpr int alternatingBarAttempts = 12;

// The bars a variation may touch, clamped into the eight bars of a beat.
struct BarRange
{
    int bars = 1;
    int start = 0;
    int last = 0;
    int middle = 0; // meaningful only from two bars up

    // Members initialise in declaration order, so start can rely on the clamped bars. With 4 loop
    // bars and a start of 6, start becomes 4, last 7 and middle 5. For a single bar, middle would
    // fall before start.
    explicit BarRange(const VariationSettings& settings)
        : bars(juce::jlimit(1, kNumBars, settings.loopBars)),
          start(juce::jlimit(0, kNumBars - bars, settings.loopStartBar)), last(start + bars - 1),
          middle(start + bars / 2 - 1)
    {
    }
};

// Takes a copy because sorting reorders it. An even count yields the upper of the two middle
// values: 60, 80, 100, 120 gives 100.
int medianOf(std::vector<int> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Lays the source out as library bars per group, and builds each group's record from it: the
// group's tracks that play inside the range, and the median velocity of every track.
void layOutSource(VariationContext& context, const BeatTracks& source, const BarRange& range)
{
    std::array<std::vector<int>, kNumTracks> velocities;

    for (int g = 0; g < kNumInstrumentGroups; ++g)
    {
        auto& record = context.records[(size_t) g];
        // Clamped so that later lookups by genre stay in range.
        record.genre = juce::jlimit(0, kNumLibraryGenres - 1, context.settings.groupGenre[(size_t) g]);
        // Levels no library variation has, so every variation weighs by its count alone.
        record.dense = -1;
        record.tension = -1;
        record.group = g;
    }

    for (int t = 0; t < kNumTracks; ++t)
    {
        // Crash hits never enter the phrase, so no variation can move or remove them.
        if (t == crashTrack)
            continue;

        const auto g = (size_t) instrumentGroupOfTrack(t);
        for (const auto& e : source[(size_t) t])
        {
            // Events outside the beat would index a bar that does not exist.
            if (e.step < 0 || e.step >= kNumSteps)
                continue;

            const auto bar = e.step / kStepsPerBar;
            // The phrase stores a plain hit as 1 and a ratcheted one as 2 to 4, while the source
            // uses a separate flag.
            const auto ratchets = e.ratchet ? juce::jlimit(2, 4, (int) e.ratchetCount) : 1;
            context.phrase[g][(size_t) bar].push_back({ t, e.step % kStepsPerBar, e.offset, e.velocity, ratchets });
            // Velocities are gathered from the whole beat, but a track joins the record only if it
            // plays inside the range. A track heard only elsewhere therefore has a median and is
            // still no candidate.
            velocities[(size_t) t].push_back(e.velocity);

            if (bar >= range.start && bar <= range.last)
                context.records[g].tracks.insert(t);
        }
    }

    for (auto& record : context.records)
        for (size_t t = 0; t < kNumTracks; ++t)
            record.medianVelocity[t] = medianOf(velocities[t]);

    // Hits were appended track by track, so each bar must be sorted into step order first.
    for (auto& groupBars : context.phrase)
        for (auto& bar : groupBars)
            sortBar(bar);
}

// Groups with at least one track that may change and plays inside the range.
std::vector<int> findCandidateGroups(const VariationContext& context)
{
    std::vector<int> groups;
    for (int g = 0; g < kNumInstrumentGroups; ++g)
    {
        const auto& tracks = context.records[(size_t) g].tracks;
        if (std::any_of(tracks.begin(), tracks.end(),
                        [&context](int t) { return t != crashTrack && ! context.settings.heldTracks[(size_t) t]; }))
            groups.push_back(g);
    }
    return groups;
}

// Compares positions only, so an added hit still counts as kept if its velocity or ratchets came
// out different.
bool keepsAddedHits(const BarVariation& variation, const LibraryBar& result)
{
    return std::all_of(variation.added.begin(), variation.added.end(),
                       [&result](const LibraryEvent& e) { return barHasHit(result, e.track, e.step); });
}

// Every second bar of the range, from its second bar, takes one and the same variation, so the
// beat alternates between its own bar and the varied one. Nothing changes unless it fits them all.
void varyAlternatingBars(VariationContext& context, int group, const BarRange& range)
{
    // Needs a range of at least two bars, or there would be no first bar to collect candidates
    // from; the calling phase checks this.
    constexpr int level = 1;
    constexpr int maxChanges = 2;

    std::vector<int> bars;
    // A range of four bars starting at 0 gives bars 1 and 3.
    for (int b = range.start + 1; b < range.start + range.bars; b += 2)
        bars.push_back(b);

    auto& groupBars = context.phrase[(size_t) group];
    const auto& record = context.records[(size_t) group];
    const auto* held = context.settings.heldTracks.data();

    // Candidates are collected for the first of these bars only. Whether they also fit the others
    // is tested in the loop below.
    auto candidates = collectBarVariations(context.library, record, group, groupBars[(size_t) bars.front()], level,
                                           maxChanges, false, held, context.settings.allowOpenHat);

    for (int attempt = 0; attempt < alternatingBarAttempts && ! candidates.empty(); ++attempt)
    {
        const auto i = pickBarVariation(candidates, context.rng);
        const auto& variation = candidates[i].variation;

        std::vector<LibraryBar> results;
        for (const auto b : bars)
        {
            const auto& current = groupBars[(size_t) b];
            LibraryBar result;
            // Leaving at the first misfit keeps results shorter than bars, which is how the
            // failure is recognised afterwards.
            if (! applyBarVariation(variation, current, record, group, maxChanges, result)
                || ! keepsHeldTracks(result, current, held) || ! keepsAddedHits(variation, result))
                break;
            results.push_back(std::move(result));
        }

        if (results.size() == bars.size())
        {
            // Results are moved in only once every bar has fitted, so a failed attempt leaves the
            // phrase as it was.
            for (size_t k = 0; k < bars.size(); ++k)
            {
                groupBars[(size_t) bars[k]] = std::move(results[k]);
                context.changed[(size_t) group][(size_t) bars[k]] = true;
            }
            return;
        }

        // A rejected candidate is not drawn again. The reference to its variation ends here, as
        // the erase shifts the list.
        candidates.erase(candidates.begin() + (std::ptrdiff_t) i);
    }
}

// Returns whether the phase had its turn, not whether a bar changed. At amount 1, the middle-bar
// phase uses this to step in only when this one stayed out.
bool runAlternatingPhase(VariationContext& context, const std::vector<int>& candidateGroups, const BarRange& range)
{
    const auto amount = context.settings.amount;
    bool runs = amount >= 2;
    if (amount == 1)
    {
        // The coin is tossed before the range is looked at, so a one-bar range takes the same
        // draw.
        const auto coin = drawChance(context.rng, 0.5);
        runs = coin || range.bars < 2;
    }

    if (! runs)
        return false;

    for (const auto g : pickVariationGroups(candidateGroups, context.rng, amount >= 3 ? 2 : 1, false))
        if (range.bars >= 2)
            varyAlternatingBars(context, g, range);

    return true;
}

// Amount 0 varies one group with up to 3 changes, 1 varies one or two groups with up to 4, 2
// varies two with up to 4, and from 3 up two groups get up to 6 at the higher level. Fewer groups
// may change if nothing fits.
bool runLastBarPhase(VariationContext& context, const std::vector<int>& candidateGroups, const BarRange& range)
{
    const auto amount = context.settings.amount;
    int count = 1;
    if (amount == 1)
        count += drawChance(context.rng, 0.5) ? 1 : 0;
    else if (amount >= 2)
        count = 2;

    const auto maxChanges = amount <= 0 ? 3 : (amount >= 3 ? 6 : 4);
    const auto level = amount >= 3 ? 3 : 2;

    bool changed = false;
    for (const auto g : pickVariationGroups(candidateGroups, context.rng, count, amount >= 3))
    {
        const auto lateOnly = amount <= 0 && drawChance(context.rng, 0.5);
        // The call stands left of the "or" so that it runs for each picked group, even after one
        // has already changed.
        changed = varyGroupBar(context, g, range.last, level, maxChanges, lateOnly) || changed;
    }
    return changed;
}

// Tries every candidate group in a weighted order until one bar changes.
bool varyFirstThatFits(VariationContext& context, const std::vector<int>& candidateGroups, int bar)
{
    // Asks for as many groups as there are, so a group that cannot change gives way to the next.
    for (const auto g : pickVariationGroups(candidateGroups, context.rng, (int) candidateGroups.size(), true))
        if (varyGroupBar(context, g, bar, 2, 4, false))
            return true;
    return false;
}

void runMiddleBarPhase(VariationContext& context, const std::vector<int>& candidateGroups, const BarRange& range,
                       bool alternatingRan)
{
    // Amount 0 never gets here, and amount 1 only when the alternating phase stayed out.
    const auto amount = context.settings.amount;
    if (range.bars < 2 || ! (amount >= 2 || (amount == 1 && ! alternatingRan)))
        return;

    const bool strong = amount >= 3;
    // The chance is drawn only for strong amounts, since the left side is tested first.
    const auto count = strong && drawChance(context.rng, 0.5) ? 2 : 1;

    // In a two-bar range the middle is the first bar; in a four-bar range it is the second, which
    // the alternating phase may already have changed. The new change then builds on that one.
    for (const auto g : pickVariationGroups(candidateGroups, context.rng, count, strong))
        varyGroupBar(context, g, range.middle, strong ? 3 : 1, strong ? 6 : 3, ! strong);
}

bool hasOpenHatRatchetOn(const BeatEventList& openHats, int step)
{
    return std::any_of(openHats.begin(), openHats.end(),
                       [step](const BeatEventV3& e) { return e.step == step && e.ratchet; });
}

// Replaces the changed bars of every track that may change with the phrase's bars.
void writeBack(BeatTracks& out, const VariationContext& context, const BeatTracks& source)
{
    // Unflagged bars keep the source's events exactly as they are, including details the phrase
    // does not carry. In a flagged bar, each track of the group that may change is cleared and
    // rebuilt from the phrase, even if the variation concerned another track.
    const auto& settings = context.settings;

    for (int g = 0; g < kNumInstrumentGroups; ++g)
        for (int b = 0; b < kNumBars; ++b)
        {
            if (! context.changed[(size_t) g][(size_t) b])
                continue;

            const auto first = b * kStepsPerBar;
            for (const auto t : tracksOfInstrumentGroup(g))
            {
                if (t == crashTrack || settings.heldTracks[(size_t) t])
                    continue;

                auto& events = out[(size_t) t];
                events.erase(std::remove_if(events.begin(), events.end(),
                                            [first](const BeatEventV3& e) {
                                                return e.step >= first && e.step < first + kStepsPerBar;
                                            }),
                             events.end());

                // Collected apart from the track's other bars, so the shaping below sees only this
                // bar's hits.
                BeatEventList fresh;
                for (const auto& e : context.phrase[(size_t) g][(size_t) b])
                {
                    if (e.track != t)
                        continue;

                    BeatEventV3 hit;
                    // Turns the bar step back into a beat step: step 5 of bar 2 becomes 37 with 16
                    // steps per bar.
                    hit.step = first + e.step;
                    hit.offset = e.offset;
                    hit.velocity = juce::jlimit(1, 127, e.velocity);
                    // Kick ratchets smear the downbeat; open-hat ratchets only where the beat had them.
                    hit.ratchet = e.ratchets >= 2 && t != kickTrack
                                  && (t != openHatTrack || hasOpenHatRatchetOn(source[openHatTrack], hit.step));
                    // The count is kept at 2 or more even for a plain hit; the flag alone decides
                    // whether the hit is ratcheted.
                    hit.ratchetCount = e.ratchets >= 2 ? e.ratchets : 2;
                    fresh.push_back(hit);
                }

                if (t == hatTrack && settings.hatInterval == 0)
                    shapeRunVelocities(fresh);
                if (t == snareTrack || t == clapTrack)
                    shapeSnareRolls(fresh);

                events.insert(events.end(), fresh.begin(), fresh.end());
                // The new hits sit at the end of the list, behind those of later bars, until this
                // restores step order.
                sortByStep(events);
            }
        }
}
} // namespace

BeatTracks generateVariation(const GeneratorWorkspace& workspace, const BeatTracks& source,
                             const VariationSettings& settings, std::mt19937& rng)
{
    jassert(workspace.library != nullptr);
    // Without a library the source comes back unchanged.
    if (workspace.library == nullptr)
        return source;

    const BarRange range(settings);
    VariationContext context(*workspace.library, settings, rng);
    // Must come first, because the candidate groups are read from the records it fills.
    layOutSource(context, source, range);

    const auto candidateGroups = findCandidateGroups(context);

    const auto alternatingRan = runAlternatingPhase(context, candidateGroups, range);

    // If the last bar did not change, all candidate groups are tried on it, and only if that fails
    // too on the middle bar of a longer range. This happens even when the alternating phase has
    // already changed something.
    if (! runLastBarPhase(context, candidateGroups, range))
        if (! varyFirstThatFits(context, candidateGroups, range.last) && range.bars >= 2)
            varyFirstThatFits(context, candidateGroups, range.middle);

    runMiddleBarPhase(context, candidateGroups, range, alternatingRan);

    // Work goes into a copy because the untouched source is still needed, for the open-hat
    // ratchets and for the repairs.
    auto out = source;
    writeBack(out, context, source);
    repairVariation(out, source, settings);
    return out;
}

BeatTracks varyBeat(const GeneratorWorkspace& workspace, const BeatTracks& source, const VariationSettings& settings,
                    std::mt19937& rng)
{
    BeatTracks out;
    // Stops at the first result that differs from the source. If the variation never changes
    // anything, as without a library, the last attempt is returned, equal to the source, so
    // callers must not count on a difference.
    for (int attempt = 0; attempt < maxAttempts; ++attempt)
    {
        out = generateVariation(workspace, source, settings, rng);
        if (out != source)
            break;
    }
    return out;
}
} // namespace quillon

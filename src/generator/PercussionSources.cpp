/*
 * Decides where a percussion category gets its two bars of material. One random draw selects
 * between a library loop, the percussion of a borrowed pattern and a default that depends on the
 * selection and on what the tracks already hold. A route that finds nothing falls back to a loop,
 * to keeping the tracks or to clearing them, so the caller always receives an action. Loop picks
 * are remembered per category in the workspace; borrowed patterns are not.
 */
#include "generator/PercussionSources.h"

#include <algorithm>

#include "generator/BeatLibrary.h"
#include "generator/PatternChoice.h"
#include "patterns/RandomDraws.h"

namespace quillon
{
namespace
{
bool isCategoryTrack(int category, int track)
{
    const auto& tracks = percussionTracksForCategory(category);
    return std::find(tracks.begin(), tracks.end(), track) != tracks.end();
}

// The loops of the category for the genre, only those for the level when there are any.
std::vector<int> loopsFor(const BeatLibrary& library, const GenerationSettings& settings, int category)
{
    std::vector<int> forGenre, forLevel;

    for (size_t i = 0; i < library.loops.size(); ++i)
    {
        const auto& loop = library.loops[i];
        if (loop.category != category || ! hasMaskBit(loop.genreMask, settings.percussionGenre))
            continue;

        forGenre.push_back((int) i);
        if (hasMaskBit(loop.levelMask, settings.percussionLevel))
            forLevel.push_back((int) i);
    }

    // A level without loops of its own falls back to the genre's full list, so the result is empty
    // just when the genre has none.
    return forLevel.empty() ? forGenre : forLevel;
}

// A loop the category has not played lately; the history then forgets its oldest loop once it
// holds more than half of the loops that were left to choose from.
int chooseLoop(std::deque<int>& history, const std::vector<int>& loops, std::mt19937& rng)
{
    std::vector<int> fresh;
    for (const auto i : loops)
        if (std::find(history.begin(), history.end(), i) == history.end())
            fresh.push_back(i);

    // When all loops have been played lately, the full list is used again, so there is something
    // to draw from. The caller must pass at least one loop.
    const auto& choices = fresh.empty() ? loops : fresh;
    const auto loop = choices[drawIndex(rng, choices.size())];

    history.push_back(loop);
    // The halving rounds down and counts the loops still fresh, not the whole list. With six loops
    // and an empty history, the third pick leaves three remembered against a limit of 4 / 2, so
    // one is dropped and the history settles at two. A single loop is forgotten at once, as 1 / 2
    // is 0.
    if (history.size() > choices.size() / 2)
        history.pop_front();

    return loop;
}

PercussionMaterial loopMaterial(const PercussionRecord& loop)
{
    auto material = loop.events;

    // For a loop, barsOrStart is its length in bars, whereas for a fill it is the start step. A
    // one-bar loop is doubled to cover both bars: a hit on step 4 is repeated on step 20.
    if (loop.barsOrStart == 1)
        for (const auto& e : loop.events)
        {
            auto repeat = e;
            repeat.step += kStepsPerBar;
            material.push_back(repeat);
        }

    return material;
}

PercussionSource fromLoop(GeneratorWorkspace& workspace, const GenerationSettings& settings, int category,
                          std::mt19937& rng)
{
    const auto& library = *workspace.library;
    const auto loops = loopsFor(library, settings, category);

    // With no loop to offer, the tracks keep what they have or are emptied, as the settings ask.
    if (loops.empty())
        return { settings.keepPercussion ? PercussionSource::keep : PercussionSource::clear, {} };

    auto& history = workspace.histories[(size_t) GeneratorWorkspace::loopHistory(category)];
    const auto loop = chooseLoop(history, loops, rng);
    return { PercussionSource::replace, loopMaterial(library.loops[(size_t) loop]) };
}

// A one-bar record serves as its own second bar. The record must have a bar, which
// fromBorrowedPattern checks before calling this.
const LibraryBar& secondBarOf(const PatternRecord& record)
{
    return record.bars.size() >= 2 ? record.bars[1] : record.bars.front();
}

bool barPlaysCategory(const LibraryBar& bar, int category)
{
    return std::any_of(bar.begin(), bar.end(),
                       [category](const LibraryEvent& e) { return isCategoryTrack(category, e.track); });
}

// Copies the category's hits alone, shifted by stepOffset; that is how the second bar ends up
// behind the first in the same material.
void appendCategoryHits(PercussionMaterial& material, const LibraryBar& bar, int category, int stepOffset)
{
    for (const auto& e : bar)
        if (isCategoryTrack(category, e.track))
        {
            auto hit = e;
            hit.step += stepOffset;
            material.push_back(hit);
        }
}

PercussionSource fromBorrowedPattern(GeneratorWorkspace& workspace, const GenerationSettings& settings, int category,
                                     std::mt19937& rng)
{
    const auto& library = *workspace.library;
    const auto group = instrumentGroupOfPercussionCategory(category);

    std::vector<int> candidates;
    // The genre is the one to borrow from, but density and tension stay those of the group the
    // category belongs to. For toms, collectCandidates returns nothing when there are too few
    // records, which leads to the fallback below.
    for (const auto m : collectCandidates(library, settings.percussionBorrowGenre, settings.groupDense[(size_t) group],
                                          settings.groupTension[(size_t) group], group))
    {
        const auto& record = library.patterns[(size_t) m];
        // The empty check has to come first, because the tests after it read the record's front
        // bar.
        if (! record.bars.empty()
            && (barPlaysCategory(record.bars.front(), category) || barPlaysCategory(secondBarOf(record), category)))
            candidates.push_back(m);
    }

    // keepPercussion takes precedence over a loop here, even when the tracks are empty.
    if (candidates.empty())
    {
        if (settings.keepPercussion)
            return { PercussionSource::keep, {} };
        return fromLoop(workspace, settings, category, rng);
    }

    // This is a plain even draw without the costs of pickPattern, and the pattern history is
    // neither read nor changed.
    const auto& record = library.patterns[(size_t) candidates[drawIndex(rng, candidates.size())]];
    PercussionSource source { PercussionSource::replace, {} };
    appendCategoryHits(source.material, record.bars.front(), category, 0);
    appendCategoryHits(source.material, secondBarOf(record), category, kStepsPerBar);
    return source;
}
} // namespace

PercussionSource choosePercussionSource(GeneratorWorkspace& workspace, const GenerationSettings& settings,
                                        const BeatTracks& tracks, int category, std::mt19937& rng)
{
    jassert(workspace.library != nullptr);
    jassert(category >= 0 && category < kNumPercussionCategories);

    const auto& categoryTracks = percussionTracksForCategory(category);
    const bool nonEmpty = std::any_of(categoryTracks.begin(), categoryTracks.end(),
                                      [&tracks](int t) { return ! tracks[(size_t) t].empty(); });

    // One draw covers both chances as adjoining ranges. With a loop chance of 0.5 and a borrow
    // chance of 0.3, a draw of 0.4 takes a loop, 0.6 borrows and 0.9 goes on to the defaults.
    const auto u = drawUnit(rng);
    const auto loopChance = settings.percussionLoopChance[(size_t) category];
    const auto borrowChance = settings.percussionBorrowChance[(size_t) category];

    if (u < loopChance)
        return fromLoop(workspace, settings, category, rng);

    // A negative genre turns borrowing off, and draws in its range then fall through to the
    // defaults.
    if (u < loopChance + borrowChance && settings.percussionBorrowGenre >= 0)
        return fromBorrowedPattern(workspace, settings, category, rng);

    const bool everyTrack =
        std::all_of(settings.trackSelected.begin(), settings.trackSelected.end(), [](bool s) { return s; });
    // With all tracks selected no loop is brought in by default: the assembled percussion stays or
    // is cleared.
    if (everyTrack)
        return { settings.keepPercussion ? PercussionSource::keep : PercussionSource::clear, {} };

    // With a partial selection, percussion that is already there may stay, but empty tracks get a
    // loop instead.
    if (settings.keepPercussion && nonEmpty)
        return { PercussionSource::keep, {} };

    return fromLoop(workspace, settings, category, rng);
}
} // namespace quillon

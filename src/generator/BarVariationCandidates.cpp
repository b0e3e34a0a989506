/*
 * Builds the changed bars that a variation step can choose from, then draws one by weight.
 * Variations from the library are tried first, and rules made for the current bar step in when
 * none of those fit. Both pass the same filters: the open hat permission, applyBarVariation and
 * the held tracks. Each candidate keeps its finished bar, so the one drawn need not be applied
 * again.
 */
#include "generator/BarVariationCandidates.h"

#include <algorithm>
#include <utility>

#include "generator/BarRules.h"
#include "generator/BarVariationRules.h"
#include "patterns/RandomDraws.h"

namespace quillon
{
namespace
{
bool isTom(int track) noexcept { return track == lowTomTrack || track == midTomTrack || track == highTomTrack; }

// The group an added hit belongs to, or -1 when the record cannot take it. Open hats and toms
// may enter a record that lacks them, as long as their own group is the one being varied.
int groupOfAddedHit(int track, const PatternRecord& record, int group)
{
    if (record.tracks.count(track) > 0)
        return instrumentGroupOfTrack(track);

    if (track == openHatTrack && group == hatsGroup)
        return hatsGroup;

    if (group == tomsGroup && isTom(track))
        return tomsGroup;

    return -1;
}

// The record's median replaces the event's velocity when it is above 0, and the ghost cut comes
// after that. A median of 96 on an odd snare step gives 96 x 3 / 5 = 57 in whole numbers; a
// velocity of 1 would give 0 and is raised to 1.
int velocityOfAddedHit(const LibraryEvent& event, const PatternRecord& record)
{
    auto velocity = event.velocity;

    if (event.track >= 0 && event.track < kNumTracks && record.medianVelocity[(size_t) event.track] > 0)
        velocity = record.medianVelocity[(size_t) event.track];

    // Offbeat ghost notes of the snare family sit well below the main hits.
    const bool ghostTrack = event.track == rimTrack || event.track == snareTrack || event.track == clapTrack;
    if (ghostTrack && event.step % 2 == 1)
        velocity = std::max(1, (velocity * 3) / 5);

    return velocity;
}

// Sorting makes the comparison independent of bar order, but repeats still count. `held` is
// indexed by track and needs kNumTracks entries.
std::vector<StepPosition> sortedHeldPositions(const LibraryBar& bar, const bool* held)
{
    std::vector<StepPosition> positions;
    for (const auto& e : bar)
        if (e.track >= 0 && e.track < kNumTracks && held[e.track])
            positions.push_back({ e.track, e.step });

    std::sort(positions.begin(), positions.end(), [](const StepPosition& a, const StepPosition& b) {
        return a.track != b.track ? a.track < b.track : a.step < b.step;
    });
    return positions;
}

bool addsOpenHat(const BarVariation& variation)
{
    return std::any_of(variation.added.begin(), variation.added.end(),
                       [](const LibraryEvent& e) { return e.track == openHatTrack; });
}

// The filters every change goes through, library variation or rule; appends it when it fits.
void addIfFitting(std::vector<BarVariationCandidate>& candidates, const BarVariation& variation, double weight,
                  const PatternRecord& record, int group, const LibraryBar& current, int maxChanges, const bool* held,
                  bool allowOpenHat)
{
    if (! allowOpenHat && addsOpenHat(variation))
        return;

    LibraryBar result;
    if (! applyBarVariation(variation, current, record, group, maxChanges, result))
        return;

    // This looks at the finished bar, so it also catches a held closed hat that was taken out
    // because an open hat landed on its step. A null `held` means no track is held.
    if (held != nullptr && ! keepsHeldTracks(result, current, held))
        return;

    candidates.push_back({ variation, std::move(result), weight });
}
} // namespace

// Removals come before additions, so a variation can take a hit out and put a new one on the same
// step. `out` is overwritten even when the result is false, and it must not be the same bar as
// `current`, which is judged again at the end.
bool applyBarVariation(const BarVariation& variation, const LibraryBar& current, const PatternRecord& record, int group,
                       int maxChanges, LibraryBar& out)
{
    const auto changes = (int) (variation.added.size() + variation.removed.size());
    out = current;

    // Closed hats dropped further down do not count towards the limit.
    if (changes == 0 || changes > maxChanges)
        return false;

    for (const auto& position : variation.removed)
    {
        if (isAnchor(position.track, position.step))
            return false;

        const auto hit = std::find_if(out.begin(), out.end(), [&](const LibraryEvent& e) {
            return e.track == position.track && e.step == position.step;
        });
        // A variation that removes a hit the bar lacks is refused as a whole, not applied in part.
        if (hit == out.end())
            return false;

        out.erase(hit);
    }

    for (const auto& event : variation.added)
    {
        const auto hitGroup = groupOfAddedHit(event.track, record, group);

        if (hitGroup < 0 || hitGroup != group || event.track == crashTrack)
            return false;

        // Added hits are already in `out`, so a variation that adds the same position twice is
        // refused too.
        if (barHasHit(out, event.track, event.step))
            return false;

        auto added = event;
        added.offset = 0;
        added.velocity = velocityOfAddedHit(event, record);
        out.push_back(added);
    }

    // A closed hat under an open one would choke it at once.
    std::vector<int> openHatSteps;
    for (const auto& e : out)
        if (e.track == openHatTrack)
            openHatSteps.push_back(e.step);

    // This covers the whole bar, including closed hats that were there before the change.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&openHatSteps](const LibraryEvent& e) {
                                 return e.track == hatTrack
                                        && std::find(openHatSteps.begin(), openHatSteps.end(), e.step)
                                               != openHatSteps.end();
                             }),
              out.end());

    sortBar(out);

    // A bar that already breaks the rules may change into another that does; otherwise it could be
    // stuck with no variation.
    return isBarAcceptable(out) || ! isBarAcceptable(current);
}

bool keepsHeldTracks(const LibraryBar& changed, const LibraryBar& current, const bool* held)
{
    jassert(held != nullptr);
    return sortedHeldPositions(changed, held) == sortedHeldPositions(current, held);
}

// `level` reaches the rules alone, and `lateOnly` filters the library variations alone. With
// `lateOnly` off, variations marked late are still allowed.
std::vector<BarVariationCandidate> collectBarVariations(const BeatLibrary& library, const PatternRecord& record,
                                                        int group, const LibraryBar& current, int level, int maxChanges,
                                                        bool lateOnly, const bool* held, bool allowOpenHat)
{
    constexpr double sameLevelsWeight = 3.0;
    std::vector<BarVariationCandidate> candidates;

    for (const auto& variation : library.variationsFor(record.genre, group))
    {
        if (lateOnly && ! variation.lateOnly)
            continue;

        const bool sameLevels = variation.dense == record.dense && variation.tension == record.tension;
        // A variation with a count of 4 weighs 12 when its density and tension both match the
        // record, and 4 otherwise.
        const auto weight = variation.count * (sameLevels ? sameLevelsWeight : 1.0);
        addIfFitting(candidates, variation, weight, record, group, current, maxChanges, held, allowOpenHat);
    }

    if (! candidates.empty())
        return candidates;

    // Rules share one weight, so those that fit are equally likely.
    for (const auto& rule : buildBarVariationRules(group, current, record, level))
        addIfFitting(candidates, rule, 1.0, record, group, current, maxChanges, held, allowOpenHat);

    return candidates;
}

// The weights keep the order of the candidates, so the drawn index points into `candidates`, which
// must not be empty.
std::size_t pickBarVariation(const std::vector<BarVariationCandidate>& candidates, std::mt19937& rng)
{
    jassert(! candidates.empty());

    std::vector<double> weights;
    weights.reserve(candidates.size());
    for (const auto& c : candidates)
        weights.push_back(c.weight);

    return drawWeighted(rng, weights);
}
} // namespace quillon

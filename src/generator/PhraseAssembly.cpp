/*
 * Builds a full beat from the picked pattern records in three stages: the records are laid out as
 * bars per group, a few bars are varied, and the result is flattened into one event list per
 * track. Bars are counted from 0, so the phrase ending is bar 7 and bar four is index 3. The crash
 * track is written after flattening, and sorting comes before the velocity shaping. All randomness
 * comes from the one engine, so the order of the draws decides the result.
 */
#include "generator/PhraseAssembly.h"

#include <algorithm>
#include <vector>

#include "generator/BarRules.h"
#include "generator/BeatLibrary.h"
#include "generator/HitShaping.h"
#include "generator/PhraseVariation.h"
#include "patterns/RandomDraws.h"
#include "generator/TrackRules.h"

namespace quillon
{
namespace
{
constexpr int tensionLow = 0;
constexpr int tensionMid = 1;
constexpr int tensionHigh = 2;
constexpr int crashVelocity = 100;

const PatternRecord* pickedRecord(const BeatLibrary& library, const PhraseSettings& settings, int group)
{
    // A pick of -1 or one past the library's end gives null, which callers treat as a group
    // without a pattern.
    const auto pick = settings.picks[(size_t) group];
    if (pick < 0 || pick >= (int) library.patterns.size())
        return nullptr;

    return &library.patterns[(size_t) pick];
}

// Brings the third bar of a four-bar record into bar 3 or 7 of the phrase, for one group whose
// third bar differs from its first and fits.
void applyFourBarPhrase(Phrase& phrase, const BeatLibrary& library, const PhraseSettings& settings, std::mt19937& rng)
{
    constexpr size_t thirdBar = 2;
    std::vector<int> eligible;

    for (int g = 0; g < kNumInstrumentGroups; ++g)
    {
        const auto* record = pickedRecord(library, settings, g);
        if (record == nullptr || record->bars.size() < 4 || haveSameHits(record->bars[thirdBar], record->bars.front()))
            continue;

        // The merged bar must be acceptable, unless the phrase bar already was not, in which case
        // nothing is lost by taking it.
        const auto& phraseBar = phrase[(size_t) g][thirdBar];
        if (isBarAcceptable(addAnchorsFrom(record->bars[thirdBar], phraseBar)) || ! isBarAcceptable(phraseBar))
            eligible.push_back(g);
    }

    if (eligible.empty())
        return;

    // Bars 2 and 6 still hold the same layout here, since only bars 7 and 3 were varied before, so
    // the check on bar 2 holds for either target.
    const auto g = eligible[drawIndex(rng, eligible.size())];
    const auto target = drawChance(rng, 0.5) ? thirdBar : thirdBar + 4;
    auto& bar = phrase[(size_t) g][target];
    bar = addAnchorsFrom(library.patterns[(size_t) settings.picks[(size_t) g]].bars[thirdBar], bar);
}

// Varies the phrase ending and, by tension, more bars. Returns whether bar four changed.
bool varyPhrase(Phrase& phrase, const GeneratorWorkspace& workspace, const PhraseSettings& settings, std::mt19937& rng)
{
    const auto tension = settings.settings.tensionOrdinal;
    const auto f = (size_t) std::clamp(tension, tensionLow, tensionHigh);

    // This selects a kind of extra change: 1 is a strong change of bar four, 2 a small one in bar
    // 1 or 5, 3 the third bar of a longer record. At low tension the chance is 0, so it stays 0.
    int extraPlaces = 0;
    if (drawChance(rng, std::min(kPhraseVariationChance[f], 1.0)))
        extraPlaces = drawInt(rng, 0, 2) + 1;

    int endChanges = 1;
    if (f == tensionHigh)
        endChanges = 2;
    else if (f == tensionMid)
        endChanges = drawChance(rng, 0.5) ? 2 : 1;

    const auto vary = [&](int bar, int maxChanges, int strength, bool lateOnly, bool allowLastBar) {
        return varyPhraseBar(workspace, settings, phrase, bar, maxChanges, strength, lateOnly, allowLastBar, rng);
    };

    // Strength is 3, 4 or 5 by tension, so only high tension reaches the 5 from which
    // varyPhraseBar uses its strongest level.
    vary(7, endChanges, (int) f + 3, tension < tensionMid, true);

    // The strong change replaces the ordinary bar-four draw below, so bar four is not varied
    // twice.
    if (extraPlaces == 1)
        return vary(3, 2, 6, false, true) > 0;

    bool barFourChanged = false;
    if (drawChance(rng, std::min(kBarFourVariationChance[f], 1.0)))
        barFourChanged = vary(3, 1, (int) f + 2, tension<tensionHigh, tension> tensionLow) > 0;

    if (extraPlaces == 2)
        vary(drawChance(rng, 0.5) ? 1 : 5, 1, 3, true, false);
    else if (extraPlaces == 3)
        applyFourBarPhrase(phrase, *workspace.library, settings, rng);

    return barFourChanged;
}
} // namespace

Phrase layOutPhrase(const BeatLibrary& library, const PhraseSettings& settings)
{
    Phrase phrase;

    // An odd bar of a one-bar record gives 1 % 1 = 0 and repeats it, while a four-bar record
    // alternates bars 0 and 1. Groups without a usable record keep empty bars.
    for (int g = 0; g < kNumInstrumentGroups; ++g)
        if (const auto* record = pickedRecord(library, settings, g); record != nullptr && ! record->bars.empty())
            for (size_t k = 0; k < (size_t) kNumBars; ++k)
                phrase[(size_t) g][k] = record->bars[(k % 2) % record->bars.size()];

    return phrase;
}

BeatTracks flattenPhrase(const Phrase& phrase, const PhraseSettings& settings)
{
    BeatTracks tracks;

    for (int g = 0; g < kNumInstrumentGroups; ++g)
    {
        if (settings.picks[(size_t) g] < 0)
            continue;

        for (int k = 0; k < kNumBars; ++k)
            for (const auto& e : phrase[(size_t) g][(size_t) k])
            {
                if (e.track < 0 || e.track >= kNumTracks
                    || (e.track == openHatTrack && ! settings.settings.allowOpenHat))
                    continue;

                // Steps become phrase-wide here: step 5 of bar 3 lands on 16 * 3 + 5 = 53. The
                // ratchet count is at least 2 even for a plain hit, whose ratchet flag stays
                // false.
                BeatEventV3 event;
                event.step = kStepsPerBar * k + e.step;
                event.offset = 0;
                event.velocity = std::clamp(e.velocity, 1, 127);
                event.ratchet = e.ratchets >= 2;
                event.ratchetCount = std::max(e.ratchets, 2);
                tracks[(size_t) e.track].push_back(event);
            }
    }

    return tracks;
}

void assemblePhrase(BeatTracks& out, const GeneratorWorkspace& workspace, const PhraseSettings& settings,
                    std::mt19937& rng)
{
    jassert(workspace.library != nullptr);
    if (workspace.library == nullptr)
    {
        out = BeatTracks {};
        return;
    }

    auto phrase = layOutPhrase(*workspace.library, settings);
    const bool barFourChanged = varyPhrase(phrase, workspace, settings, rng);

    out = flattenPhrase(phrase, settings);

    if (settings.picks[cymbalsGroup] >= 0)
    {
        // Assigning discards any crash hits the patterns brought, leaving a single one on step 0.
        auto& crash = out[crashTrack];
        crash.assign(1, BeatEventV3 { 0, 0, crashVelocity, false, 2 });

        // A changed bar four opens the second half of the phrase with a crash now and then.
        if (barFourChanged && drawChance(rng, 0.5))
            crash.push_back(BeatEventV3 { 4 * kStepsPerBar, 0, crashVelocity, false, 2 });
    }

    // Several groups may write to the same track, and flattening appends them group by group, so
    // the lists must be sorted before the shaping below reads them.
    for (auto& events : out)
        sortByStep(events);

    shapeRunVelocities(out[hatTrack]);
    shapeSnareRolls(out[snareTrack]);
    shapeSnareRolls(out[clapTrack]);
}
} // namespace quillon

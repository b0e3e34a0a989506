#include "engine/sequencer/EngineSync.h"

#include <algorithm>
#include <cmath>

#include "model/LoopWindow.h"

namespace quillon
{
namespace
{
constexpr int hitUnitsPerStep = 24;

int hitsOf(const BeatEventV3& e) noexcept
{
    return e.ratchet ? std::clamp(e.ratchetCount, 2, engine::kMaxHitsPerStep) : 1;
}

int64_t roundTicks(double value) noexcept { return (int64_t) std::llround(value); }
} // namespace

std::vector<engine::TimedHit> expandBeatEvents(const BeatEventList& events, int firstStep, int lastStep,
                                               double swingDelay, bool swingOn)
{
    std::vector<engine::TimedHit> hits;
    if (lastStep < firstStep)
        return hits;

    for (const auto& e : events)
    {
        if (e.step < firstStep || e.step > lastStep)
            continue;

        const int r = e.step - firstStep;
        const double base = (double) (hitUnitsPerStep * r);
        const double onset = swingOn ? (r % 2 != 0 ? base + swingDelay : base) : base + e.offset;
        const int n = hitsOf(e);
        // With swing the hits share what is left of the step; without, the step is split evenly.
        const double length = swingOn ? (base + hitUnitsPerStep - onset) / n : (double) (hitUnitsPerStep / n);

        for (int k = 0; k < n; ++k)
        {
            engine::TimedHit hit;
            hit.start = onset + k * length;
            hit.length = length;
            hit.velocity = k == 0 ? e.velocity : (int32_t) (e.velocity * 0.85);
            hit.step = r;
            hit.repeat = k;
            hits.push_back(hit);
        }
    }

    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.start < b.start; });

    const double windowEnd = (double) hitUnitsPerStep * (lastStep - firstStep + 1);
    for (size_t i = 0; i < hits.size(); ++i)
    {
        auto& hit = hits[i];
        hit.nextStart = i + 1 < hits.size() ? hits[i + 1].start : windowEnd;
        hit.length = std::max(0.0, std::min(hit.length, hit.nextStart - hit.start));
    }
    return hits;
}

std::array<engine::EventList, kNumTracks> makeTrackNoteEvents(const MidiFileSettings& ticks,
                                                              const std::array<int, kNumTracks>& trackPitchCache,
                                                              const BeatTracks& tracks, int startBar, int endBar,
                                                              const SwingSettings& swing, const locks::Lane& lockWindow)
{
    const int stepsPerQuarter = std::max(1, ticks.stepsPerQuarterNote);
    const double ticksPerStep = (double) ticks.engineTicksPerQuarterNote / stepsPerQuarter;
    const double ticksPerUnit = ticksPerStep / hitUnitsPerStep;
    // A MIDI note ends a 96th of a step before the next hit, never before its own start.
    const double noteOffLead = ticksPerUnit / 4.0;

    // A stored loop range can hold anything; the window keeps it inside the pad.
    const auto window = LoopWindow::ofBars(startBar, endBar);
    const int firstStep = window.startStep;
    const int lastStep = window.startStep + window.length - 1;

    std::array<engine::EventList, kNumTracks> lists;
    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto ti = (size_t) t;
        const bool swingOn = swing.amount > 0.0 && swing.on[ti];
        const double delay = swingOn ? hitUnitsPerStep * (swing.amount > 1.0 ? 0.5 : swing.amount * 0.5) : 0.0;

        const auto hits = expandBeatEvents(tracks[ti], firstStep, lastStep, delay, swingOn);
        auto& list = lists[ti];
        list.reserve(hits.size());
        for (const auto& hit : hits)
        {
            engine::NoteEvent note;
            note.flags = 0;
            note.startTick = roundTicks(hit.start * ticksPerUnit);
            note.noteOffTick =
                std::max(note.startTick + 1, roundTicks(hit.nextStart * ticksPerUnit) - roundTicks(noteOffLead));
            note.endTick =
                note.startTick + (hit.repeat == 0 ? roundTicks(ticksPerStep) : roundTicks(hit.length * ticksPerUnit));
            note.trackNote = trackPitchCache[ti];
            note.velocity = hit.velocity;
            if (hit.step >= 0 && hit.step < kNumSteps && hit.repeat < engine::kMaxHitsPerStep)
                note.hit = hit.step * engine::kMaxHitsPerStep + hit.repeat;
            if (hit.step >= 0 && hit.step < kNumSteps)
                for (int k = 0; k < kNumLockParameters; ++k)
                    note.locks[k] = lockWindow[t][k][hit.step];
            list.push_back(note);
        }
    }
    return lists;
}
} // namespace quillon

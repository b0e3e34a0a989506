/*
 * Turns a pad's stored step events into timed hits, one per event or several for a ratchet. Two
 * independent paths share the ratchet count and the softer repeats: expandBeatEvents() works out
 * times itself and trims each hit to the next one, while makeTrackNoteEvents() fills in what the
 * timing depends on and leaves the times to engine::timeNotes(). Both count steps from the start
 * of the window, not of the pad.
 */
#include "engine/sequencer/EngineSync.h"

#include <algorithm>
#include <cmath>

#include "engine/sequencer/SwingTiming.h"
#include "model/LoopWindow.h"

namespace quillon
{
namespace
{
using engine::kHitUnitsPerStep;

// A ratchet has at least two hits, even when its stored count is 0 or 1; without the flag the
// count is ignored.
int hitsOf(const BeatEventV3& e) noexcept
{
    return e.ratchet ? std::clamp(e.ratchetCount, 2, engine::kMaxHitsPerStep) : 1;
}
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
        const int n = hitsOf(e);
        for (int k = 0; k < n; ++k)
        {
            const auto time = engine::timeHit(r, e.offset, k, n, swingDelay, swingOn);
            engine::TimedHit hit;
            hit.start = time.start;
            hit.length = time.spacing;
            // Repeats after the first are softer, and the cast drops the fraction: 127 gives 107.
            hit.velocity = k == 0 ? e.velocity : (int32_t) (e.velocity * 0.85);
            hit.step = r;
            hit.repeat = k;
            hits.push_back(hit);
        }
    }

    // Events need not arrive in time order, and the loop below takes each hit's successor from its
    // neighbour. Being stable, the sort keeps hits with equal starts in event order.
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.start < b.start; });

    const double windowEnd = (double) kHitUnitsPerStep * (lastStep - firstStep + 1);
    for (size_t i = 0; i < hits.size(); ++i)
    {
        auto& hit = hits[i];
        hit.nextStart = i + 1 < hits.size() ? hits[i + 1].start : windowEnd;
        // A hit of length 12 starting at 0 is cut to 10 when the next starts at 10. The outer max
        // gives length 0 to a last hit that starts past the window's end.
        hit.length = std::max(0.0, std::min(hit.length, hit.nextStart - hit.start));
    }
    return hits;
}

std::array<engine::EventList, kNumTracks> makeTrackNoteEvents(const MidiFileSettings& ticks,
                                                              const std::array<int, kNumTracks>& trackPitchCache,
                                                              const BeatTracks& tracks, int startBar, int endBar,
                                                              const SwingSettings& swing, const locks::Lane& lockWindow)
{
    // The floor of 1 keeps a stored zero from dividing by zero below. With 960 ticks and 4 steps
    // per quarter, a step is 240 ticks.
    const int stepsPerQuarter = std::max(1, ticks.stepsPerQuarterNote);
    const double ticksPerStep = (double) ticks.engineTicksPerQuarterNote / stepsPerQuarter;

    // A stored loop range can hold anything; the window keeps it inside the pad.
    const auto window = LoopWindow::ofBars(startBar, endBar);
    const int firstStep = window.startStep;
    const int lastStep = window.startStep + window.length - 1;

    std::array<engine::EventList, kNumTracks> lists;
    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto ti = (size_t) t;
        auto& list = lists[ti];
        for (const auto& e : tracks[ti])
        {
            if (e.step < firstStep || e.step > lastStep)
                continue;
            const int r = e.step - firstStep;
            const int n = hitsOf(e);
            for (int k = 0; k < n; ++k)
            {
                engine::NoteEvent note;
                note.flags = 0;
                note.trackNote = trackPitchCache[ti];
                note.velocity = k == 0 ? e.velocity : (int32_t) (e.velocity * 0.85);
                // The number depends on the step and repeat alone, so PassedHits still recognises
                // the hit after its offset or the swing changes. With at most 4 hits a step, the
                // second hit of step 3 is 13. Steps from kNumSteps on keep NoteEvent's default
                // number and locks.
                if (r < kNumSteps && k < engine::kMaxHitsPerStep)
                    note.hit = r * engine::kMaxHitsPerStep + k;
                if (r < kNumSteps)
                    for (int p = 0; p < kNumLockParameters; ++p)
                        note.locks[p] = lockWindow[t][p][r];
                // timeNotes() gets just the list and the swing amount, so everything else the
                // timing needs travels in the note.
                auto& place = note.place;
                place.ticksPerStep = ticksPerStep;
                place.step = r;
                place.offset = e.offset;
                place.order = (int32_t) list.size();
                place.windowSteps = lastStep - firstStep + 1;
                place.repeat = (uint8_t) k;
                place.repeats = (uint8_t) n;
                place.swings = swing.on[ti];
                place.placed = true;
                list.push_back(note);
            }
        }
        // Times, note-offs and order for the project's swing amount.
        engine::timeNotes(list, swing.amount);
    }
    return lists;
}
} // namespace quillon

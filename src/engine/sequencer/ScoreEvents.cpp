/*
 * Turns hits and step effects into arrays of p-fields and hands them to the engine output. For a
 * hit, noteSpan works out the frames and the duration, and notePFields packs them with the
 * velocity and the lock bytes. Step effects go from preset rows straight to events. The functions
 * keep no state between calls, and the events built here all pass through sendScoreEvent, which
 * checks their size.
 */
#include "engine/sequencer/ScoreEvents.h"

#include <algorithm>
#include <cmath>

#include "model/LockParameters.h"

namespace quillon::engine
{
namespace
{
// Exact comparison is meant: any trimmed, reversed or looping region needs explicit frames in its
// span.
bool isWholeSample(const sample::Region& r) noexcept
{
    return r.start == 0.0f && r.end == 1.0f && ! r.reverse && ! r.loop;
}

double roundHalfAway(double v) noexcept { return std::round(v); }
} // namespace

NoteSpan noteSpan(const sample::Region& region, int frames, int loopQuarterNotes, double bpm) noexcept
{
    NoteSpan span;
    span.reverse = region.reverse;
    span.loop = region.loop;
    if (frames <= 0)
        return span;

    // Float like the stored region, so that 0.995 of 1,000 frames is frame 995.
    float s = std::isnan(region.start) ? 0.0f : std::clamp(region.start, 0.0f, sample::kMaxRegionStart);
    // A NaN end counts as the end of the sample, as a NaN start counts as 0.
    const float e0 = std::isnan(region.end) ? 1.0f : region.end;
    const float e = e0 < s + sample::kMinRegionLength ? s + sample::kMinRegionLength : std::min(e0, 1.0f);
    const auto f0 = (int64_t) std::floor((double) s * frames);
    // At least one frame is kept. For 1,000 frames and a region from 0.25 to 0.5 this gives frames
    // 250 to 500, about 5.7 ms.
    const auto f1 = std::max((int64_t) roundHalfAway((double) e * frames), f0 + 1);

    // A loop lasts as long as the played beat, whatever the region's size: 16 quarter notes at 120
    // bpm give 8 seconds. A tempo below 1 counts as 1, which also rules out a division by zero.
    if (region.loop)
        span.seconds = (double) loopQuarterNotes * 60.0 / std::max(1.0, bpm);
    else if (region.start == 0.0f && region.end == 1.0f && ! region.reverse)
        span.seconds = frames / kEngineRate;
    else
        span.seconds = (double) (f1 - f0) / kEngineRate;

    // A full-length region that loops or runs backwards still gets its frames here, 0 to the last,
    // because notePFields drops both flags when start and end are 0.
    if (! isWholeSample(region))
    {
        span.startFrame = f0;
        span.endFrame = f1;
    }
    return span;
}

double lockPField(int parameter, uint8_t byte) noexcept
{
    if (byte == 0 || parameter < 0 || parameter >= kNumLockParameters)
        return 0.0;
    // These four yield 0 even when their byte is set, just like a parameter without a lock.
    if (parameter == locks::kLockDrive || parameter == locks::kLockLow || parameter == locks::kLockMid
        || parameter == locks::kLockHigh)
        return 0.0;

    const auto& p = locks::kLockParameters[(std::size_t) parameter];
    // Bytes 1 to 255 spread evenly over the range: 1 is the minimum, 128 the middle, 255 the
    // maximum. The second clamp is needed because rounding to a step can leave the range.
    float v = p.min + (float) (byte - 1) / 254.0f * (p.max - p.min);
    v = std::clamp(v, p.min, p.max);
    v = p.step * std::round(v / p.step);
    v = std::clamp(v, p.min, p.max);

    double value = v;
    if (parameter == locks::kLockPitch)
        value = value / 12.0;
    else if (parameter == locks::kLockVolume)
        value = value <= -24.0 ? -1.9 : value / 24.0;

    // The offset keeps a locked volume apart from 0, which means no lock: -12 becomes -0.5 and is
    // sent as 1.5, while -24 or less is sent as 0.1.
    return value + 2.0;
}

std::array<double, kNotePFieldCount> notePFields(int track, int layer, int velocity, const NoteSpan& span,
                                                 const uint8_t (&lockBytes)[kNumLockParameters]) noexcept
{
    std::array<double, kNotePFieldCount> p {};
    // The array counts from 0 but Csound's p-fields from 1, so p[0] is p1, the instrument, p[1]
    // the start time and p[2] the duration.
    p[0] = trackInstrument(track);
    p[1] = 0.0;
    p[2] = span.seconds;
    p[3] = velocity / 127.0;
    // Numbers run on across layers and tracks from 1, so track 1 begins at kNumSampleLayers + 1.
    p[4] = track * kNumSampleLayers + layer + 1;
    p[5] = (double) span.startFrame;
    p[6] = (double) span.endFrame;
    const bool whole = span.startFrame == 0 && span.endFrame == 0;
    p[7] = ! whole && span.reverse ? 1.0 : 0.0;
    p[8] = ! whole && span.loop ? 1.0 : 0.0;
    p[9] = 0.0;
    // Locks fill the array from index 10, so at most 15 parameters fit into the 25 fields.
    for (int k = 0; k < kNumLockParameters; ++k)
        p[(std::size_t)(10 + k)] = lockPField(k, lockBytes[k]);
    return p;
}

void sendScoreEvent(EngineOutput& engine, const double* pfields, int count) noexcept
{
    if (count > 0 && count <= EngineOutput::maxScorePFields)
        engine.sendScoreEvent(pfields, count);
}

void sendCutEvent(EngineOutput& engine, int track) noexcept
{
    // The last field names the instrument to cut, for example 5 for track 3.
    const double p[] { kCutInstrument, 0.0, 0.01, (double) trackInstrument(track) };
    sendScoreEvent(engine, p, 4);
}

void sendEffectsStop(EngineOutput& engine) noexcept
{
    const double p[] { kStopEffectsInstrument, 0.0, 0.01 };
    sendScoreEvent(engine, p, 3);
}

void sendStopEvents(EngineOutput& engine, const std::array<sample::Region, kNumTracks>& regions) noexcept
{
    sendEffectsStop(engine);
    for (int t = 0; t < kNumTracks; ++t)
        if (regions[(std::size_t) t].loop)
            sendCutEvent(engine, t);
}

void applyStepFX(const BeatFXRows& rows, const FXRackSettings& settings, int count, int step,
                 const StepFXContext& context) noexcept
{
    if (step < 0 || step >= count || step >= kNumSteps || settings.muted)
        return;

    const int last = std::min(count, kNumSteps);
    for (int k = 0; k < kNumFXRows; ++k)
    {
        const auto& row = rows[(std::size_t) k];
        const int v = row[(std::size_t) step];
        // Row values are preset numbers from 1, with 0 for an empty step; hence the v - 1 below.
        if (! settings.rowOn[(std::size_t) k] || v == 0 || v > kNumFXPresets)
            continue;

        const int fx = std::clamp((int) settings.rowEffect[(std::size_t) k], 0, kNumFXEffects - 1);
        const auto& preset = settings.presets[(std::size_t) fx][(std::size_t)(v - 1)];

        // Counts the steps from here that hold the same preset, without wrapping past the end. In
        // a row 3 3 3 0, step 1 gives a run of 2 and is marked as continued.
        int run = 0;
        for (int s = step; s < last && row[(std::size_t) s] == v; ++s)
            ++run;
        // Step 0 is never a continuation, even if the last step holds the same preset.
        const double continued = step > 0 && row[(std::size_t)(step - 1)] == v ? 1.0 : 0.0;

        const double p[kStepFXPFieldCount] { (double) kStepFXInstruments[(std::size_t) fx],
                                             0.0,
                                             context.stepSeconds,
                                             (double) run,
                                             continued,
                                             (double) v,
                                             preset[0],
                                             preset[1],
                                             preset[2],
                                             preset[3],
                                             preset[4],
                                             context.leadSeconds };
        sendScoreEvent(context.engine, p, kStepFXPFieldCount);
    }
}
} // namespace quillon::engine

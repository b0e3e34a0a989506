#include "engine/csound/opcodes/VoiceEnvelope.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace quillon::dsp
{
namespace
{
// Segment lengths in frames as the engine rounds them: linseg adds a half and truncates, transeg
// rounds to the nearest (even on a tie) and keeps a negative count.
int straightFrames(double seconds, double sampleRate) noexcept
{
    const auto frames = (std::int32_t)(seconds * sampleRate + 0.5);
    return frames < 0 ? 0 : frames;
}

// Whether adding `step` to `v` gives `v` back to the bit (-0 + 0 does not).
bool addsNothing(double v, double step) noexcept
{
    const double sum = v + step;
    return std::memcmp(&sum, &v, sizeof(v)) == 0;
}

int bentFrames(double framesExact) noexcept
{
    return framesExact > (double) LONG_MIN && framesExact < (double) LONG_MAX ? (std::int32_t) std::lrint(framesExact)
                                                                              : 0;
}
} // namespace

void VoiceEnvelope::startStraight(double amp, double rise, double duration, double endFade, double sampleRate) noexcept
{
    bent = false;
    value = 0.0;
    step = 0.0;
    segment = -1;
    framesLeft = 0;
    // A first segment of no length leaves the envelope where it starts.
    segmentsLeft = rise <= 0.0 ? 0 : 4;
    const double lengths[3] = { rise, duration - rise - endFade, endFade };
    const double targets[3] = { amp, amp, 0.0 };
    for (int s = 0; s < 3; ++s)
        segments[s] = { targets[s], 0.0, 0.0, 0.0, straightFrames(lengths[s], sampleRate) };
}

void VoiceEnvelope::startBent(double amp, double rise, double hold, double fall, double endFade,
                              double sampleRate) noexcept
{
    bent = true;
    value = 0.0;
    segment = -1;
    framesLeft = 0;
    x = 0.0;
    segmentsLeft = rise <= 0.0 ? 0 : 5;
    const double lengths[4] = { rise, hold, fall, endFade };
    const double curves[4] = { 0.0, 0.0, -5.0, 0.0 };
    const double targets[4] = { amp, amp, 0.03 * amp, 0.0 };
    double from = 0.0;
    for (int s = 0; s < 4; ++s)
    {
        const double d = lengths[s] * sampleRate;
        const double change = targets[s] - from;
        segments[s] = { targets[s], from, curves[s] == 0.0 ? change / d : change / (1.0 - std::exp(curves[s])),
                        curves[s] / d, bentFrames(d) };
        from = targets[s];
    }
    alpha = segments[0].alpha;
    step = segments[0].step;
}

void VoiceEnvelope::render(double* out, int frames) noexcept
{
    if (bent)
        renderSegments<true>(out, frames);
    else
        renderSegments<false>(out, frames);
}

bool VoiceEnvelope::holds(int frames, double& held) noexcept
{
    // Past the last segment, or inside one for all the frames (render's run) with a step that
    // leaves the value as it is.
    if (segmentsLeft != 0)
    {
        if (framesLeft - 1 < frames || (bent && alpha != 0.0) || ((bent || step != 0.0) && ! addsNothing(value, step)))
            return false;
        framesLeft -= frames;
    }
    held = value;
    return frames > 0;
}

template <bool curved>
bool VoiceEnvelope::nextSegment(double& v) noexcept
{
    // Zero-length segments jump to their end value, one after another; after the last segment
    // the envelope holds its end value.
    for (;;)
    {
        if (--segmentsLeft == 0)
        {
            v = value = segments[segment].target;
            return false;
        }
        const Segment& next = segments[++segment];
        if ((framesLeft = next.frames) == 0)
        {
            v = value = next.target;
            continue;
        }
        if constexpr (curved)
        {
            step = next.step;
            alpha = next.alpha;
            x = 0.0;
            value = v;
        }
        else
            step = (next.target - v) / next.frames;
        return true;
    }
}

template <bool curved>
void VoiceEnvelope::renderSegments(double* out, int frames) noexcept
{
    double v = value;
    int i = 0;
    while (i < frames)
    {
        if (segmentsLeft == 0)
        {
            for (; i < frames; ++i)
                out[i] = v;
            break;
        }
        // Frames before the current segment ends, in one run: the same sums, frame by frame.
        const int run = framesLeft - 1 < frames - i ? framesLeft - 1 : frames - i;
        if (run > 0)
        {
            framesLeft -= run;
            const int end = i + run;
            if (curved && alpha != 0.0)
            {
                // The curve from the segment's start value, not from where a straight one left off.
                const double from = segments[segment].from;
                for (; i < end; ++i)
                {
                    out[i] = v;
                    x += alpha;
                    v = from + step * (1.0 - std::exp(x));
                }
            }
            else if ((curved || step != 0.0) && ! addsNothing(v, step))
            {
                // One sum after the other, as the engine adds them; four a pass, the step kept
                // in a register (the output might otherwise be taken to overlap it).
                const double s = step;
                for (; i + 4 <= end; i += 4)
                {
                    out[i] = v;
                    v += s;
                    out[i + 1] = v;
                    v += s;
                    out[i + 2] = v;
                    v += s;
                    out[i + 3] = v;
                    v += s;
                }
                for (; i < end; ++i)
                {
                    out[i] = v;
                    v += s;
                }
            }
            else
            {
                // A flat straight segment holds its value without adding; so does a segment whose
                // step is too small to move it (a hold after a rise that ended a rounding off its
                // level): each sum would give back the same value, bit for bit.
                for (; i < end; ++i)
                    out[i] = v;
            }
            continue;
        }
        if (--framesLeft <= 0 && ! nextSegment<curved>(v))
        {
            out[i++] = v;
            continue;
        }
        out[i++] = v;
        if constexpr (curved)
        {
            if (alpha == 0.0)
                v += step;
            else
            {
                x += alpha;
                v = segments[segment].from + step * (1.0 - std::exp(x));
            }
        }
        else if (step != 0.0)
            v += step;
    }
    value = v;
}
} // namespace quillon::dsp

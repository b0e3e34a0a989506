#include "engine/csound/opcodes/SamplePlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "support/CpuFeatures.h"

namespace quillon::dsp
{
void SamplePlayer::start(const double* data, int tableFrames, int tableChannels, double first, bool looping, int start,
                         int end) noexcept
{
    this->start(data, SampleFormat::float64, tableFrames, tableChannels, first, looping, start, end);
}

void SamplePlayer::start(const void* data, SampleFormat dataFormat, int tableFrames, int tableChannels, double first,
                         bool looping, int start, int end) noexcept
{
    table = data;
    format = dataFormat;
    frames = data != nullptr ? std::max(0, tableFrames) : 0;
    channels = tableChannels >= 2 ? 2 : 1;
    position = first;
    loopEnd = std::clamp(end, 0, frames);
    loopStart = std::clamp(start, 0, loopEnd);
    loop = looping && loopEnd - loopStart >= 2;
    done = frames < 2;
}

namespace
{
// The inner loops: no bounds to check, `index + 1` is inside the table for every frame.
// At unit speed from a whole frame the fraction stays 0 and each frame is the table's own value:
// the same result without the interpolation, in a loop the compiler vectorises.
bool readsWholeFrames(double position, double speed) noexcept
{
    return speed == 1.0 && position == (double) (int) position;
}

// A frame's value into the output: written, or added to what other voices put there.
template <bool adding>
inline void put(double& out, double value) noexcept
{
    if constexpr (adding)
        out += value;
    else
        out = value;
}

// Whole frames from `from`, one or two channels, times `amp` (or `gain` for all with `sameGain`).
// The outputs, the gains and the table never overlap.
template <bool adding, int channels, bool sameGain, typename Value>
inline void wholeFrames(const Value* __restrict from, const double* __restrict amp, double gain,
                        double* __restrict left, double* __restrict right, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const double g = sameGain ? gain : amp[i];
        put<adding>(left[i], sampleValue(from[channels * i]) * g);
        put<adding>(right[i], sampleValue(from[channels * i + channels - 1]) * g);
    }
}

// The same loops built for AVX2, four frames per instruction. Without FMA in the target no
// multiply and add are fused: each frame rounds as in the plain loop.
template <bool adding, int channels, bool sameGain, typename Value>
__attribute__((target("avx2"), flatten)) void wholeFramesAvx2(const Value* from, const double* amp, double gain,
                                                              double* left, double* right, int count) noexcept
{
    wholeFrames<adding, channels, sameGain>(from, amp, gain, left, right, count);
}

template <bool adding, int channels, bool sameGain = false, typename Value>
void runWholeFrames(const Value* from, const double* amp, double gain, double* left, double* right, int count) noexcept
{
    if (cpuRunsAvx2)
        wholeFramesAvx2<adding, channels, sameGain>(from, amp, gain, left, right, count);
    else
        wholeFrames<adding, channels, sameGain>(from, amp, gain, left, right, count);
}

template <bool adding, typename Value>
void runMono(const Value* table, double& position, double speed, const double* amp, double* left, double* right,
             int count) noexcept
{
    if (readsWholeFrames(position, speed))
    {
        runWholeFrames<adding, 1>(table + (int) position, amp, 0.0, left, right, count);
        position += count;
        return;
    }
    double pos = position;
    for (int i = 0; i < count; ++i)
    {
        const int index = (int) pos;
        const double a = sampleValue(table[index]);
        const double v = (a + (sampleValue(table[index + 1]) - a) * (pos - (double) index)) * amp[i];
        put<adding>(left[i], v);
        put<adding>(right[i], v);
        pos += speed;
    }
    position = pos;
}

// Both channels of a frame side by side in one vector: each lane takes the scalar sums' steps.
using FramePair = double __attribute__((vector_size(16)));

inline FramePair pairAt(const double* p) noexcept
{
    FramePair v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

template <typename Value>
inline FramePair pairAt(const Value* p) noexcept
{
    return FramePair { sampleValue(p[0]), sampleValue(p[1]) };
}

template <bool adding, typename Value>
void runStereo(const Value* table, double& position, double speed, const double* amp, double* left, double* right,
               int count) noexcept
{
    if (readsWholeFrames(position, speed))
    {
        runWholeFrames<adding, 2>(table + 2 * (int) position, amp, 0.0, left, right, count);
        position += count;
        return;
    }
    double pos = position;
    for (int i = 0; i < count; ++i)
    {
        const int index = (int) pos;
        const double frac = pos - (double) index;
        const Value* p = table + 2 * index;
        const FramePair a = pairAt(p);
        const FramePair v = (a + (pairAt(p + 2) - a) * frac) * amp[i];
        put<adding>(left[i], v[0]);
        put<adding>(right[i], v[1]);
        pos += speed;
    }
    position = pos;
}
} // namespace

void SamplePlayer::process(const double* amp, double speed, double* left, double* right, int count) noexcept
{
    render<false>(amp, speed, left, right, count);
}

void SamplePlayer::addInto(const double* amp, double speed, double* left, double* right, int count) noexcept
{
    render<true>(amp, speed, left, right, count);
}

void SamplePlayer::addInto(double gain, double speed, double* left, double* right, int count) noexcept
{
    if (wholePeriod<true, true>(nullptr, gain, speed, left, right, count))
        return;
    constexpr int chunk = 64;
    double amp[chunk];
    std::fill(amp, amp + chunk, gain);
    for (int start = 0; start < count; start += chunk)
        render<true>(amp, speed, left + start, right + start, std::min(chunk, count - start));
}

template <bool adding, bool sameGain>
bool SamplePlayer::wholePeriod(const double* amp, double gain, double speed, double* left, double* right,
                               int count) noexcept
{
    switch (format)
    {
        case SampleFormat::float32: return wholePeriod<adding, sameGain, float>(amp, gain, speed, left, right, count);
        case SampleFormat::int16: return wholePeriod<adding, sameGain, int16_t>(amp, gain, speed, left, right, count);
        case SampleFormat::float64: break;
    }
    return wholePeriod<adding, sameGain, double>(amp, gain, speed, left, right, count);
}

template <bool adding, bool sameGain, typename Value>
bool SamplePlayer::wholePeriod(const double* amp, double gain, double speed, double* left, double* right,
                               int count) noexcept
{
    const auto* values = static_cast<const Value*>(table);
    // Most periods: whole frames at unit speed, all inside the range in which a position reads two
    // neighbouring frames (see render). Its run would take them in one piece; this is it, without
    // working out how far it may go.
    const double low = loop ? (double) loopStart : 0.0;
    const double high = (double) ((loop ? loopEnd : frames) - 1);
    if (! (speed == 1.0 && ! done && position >= low && position + count < high && position == (double) (int) position))
        return false;
    if (channels == 1)
        runWholeFrames<adding, 1, sameGain>(values + (int) position, amp, gain, left, right, count);
    else
        runWholeFrames<adding, 2, sameGain>(values + 2 * (int) position, amp, gain, left, right, count);
    position += count;
    return true;
}

template <bool adding>
void SamplePlayer::render(const double* amp, double speed, double* left, double* right, int count) noexcept
{
    switch (format)
    {
        case SampleFormat::float32: render<adding, float>(amp, speed, left, right, count); return;
        case SampleFormat::int16: render<adding, int16_t>(amp, speed, left, right, count); return;
        case SampleFormat::float64: break;
    }
    render<adding, double>(amp, speed, left, right, count);
}

template <bool adding, typename Value>
void SamplePlayer::render(const double* amp, double speed, double* left, double* right, int count) noexcept
{
    if (wholePeriod<adding, false, Value>(amp, 0.0, speed, left, right, count))
        return;
    const auto* values = static_cast<const Value*>(table);
    // Positions in [low, high) read two neighbouring frames inside the table (or the loop).
    const double low = loop ? (double) loopStart : 0.0;
    const double high = (double) ((loop ? loopEnd : frames) - 1);
    const double length = (double) (loopEnd - loopStart);
    const int last = frames - 1;
    // A speed that is not a number (or absurd) would send the read anywhere: the voice goes silent.
    if (! (std::abs(speed) < 1.0e6) || ! std::isfinite(position))
        done = true;
    int i = 0;
    while (i < count && ! done)
    {
        if (position >= low && position < high && speed != 0.0)
        {
            // Frames until the position leaves the safe range, at most what is left of the period.
            const double room = speed > 0.0 ? (high - position) / speed : (position - low) / -speed;
            // A little short of the edge, so that rounding in the running sum never reads past it.
            const int run = (int) std::min((double) (count - i), std::floor(room - 1.0e-6));
            if (run > 0)
            {
                (channels == 1 ? runMono<adding, Value> : runStereo<adding, Value>) (values, position, speed, amp + i,
                                                                                     left + i, right + i, run);
                i += run;
                continue;
            }
        }

        // One frame at an edge: wrap a loop, stop a one-shot, interpolate towards the right neighbour.
        if (loop)
        {
            if (position >= (double) loopEnd || position < (double) loopStart)
                position =
                    (double) loopStart + std::fmod(std::fmod(position - (double) loopStart, length) + length, length);
        }
        else if (! (position >= 0.0 && position <= (double) last))
        {
            done = true;
            break;
        }

        const int index = (int) position;
        const double frac = position - (double) index;
        int next = index + 1;
        if (next >= (loop ? loopEnd : frames))
            next = loop ? loopStart : last;

        if (channels == 1)
        {
            const double a = sampleValue(values[index]);
            const double v = (a + (sampleValue(values[next]) - a) * frac) * amp[i];
            put<adding>(left[i], v);
            put<adding>(right[i], v);
        }
        else
        {
            const Value* p = values + 2 * index;
            const Value* q = values + 2 * next;
            const double p0 = sampleValue(p[0]), p1 = sampleValue(p[1]);
            put<adding>(left[i], (p0 + (sampleValue(q[0]) - p0) * frac) * amp[i]);
            put<adding>(right[i], (p1 + (sampleValue(q[1]) - p1) * frac) * amp[i]);
        }
        position += speed;
        ++i;
    }
    // Silence after the end.
    for (; i < count; ++i)
    {
        put<adding>(left[i], 0.0);
        put<adding>(right[i], 0.0);
    }
}
} // namespace quillon::dsp

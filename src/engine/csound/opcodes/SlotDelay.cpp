#include "engine/csound/opcodes/SlotDelay.h"

#include <algorithm>
#include <cmath>

#include <immintrin.h>

#include "support/CpuFeatures.h"
#include "engine/csound/opcodes/DspConstants.h"
#include "engine/csound/opcodes/OrchestraArithmetic.h"

namespace quillon::dsp
{
namespace
{
constexpr double glideSeconds = 0.05;
constexpr double wowDepth = 0.0015;
constexpr double wowHz = 0.7;
constexpr double toneHz = 3500.0;

int lineLength(double sampleRate) noexcept { return (int) std::lrint(SlotDelay::maxSeconds * sampleRate); }

// The taps of a whole period: at sample i the write position is writeAt + i. While the ring is
// `fresh` (not wrapped since the reset), what lies from `written` on holds no write: zeros.
template <bool fresh>
void readTaps(const double* ring, int length, int writeAt, int written, const double* time, double sampleRate,
              double* tap, int frames) noexcept
{
    for (int i = 0; i < frames; ++i)
    {
        const double samples = time[i] * sampleRate;
        const int whole = (int) samples;
        const double fraction = samples - whole;
        int at = writeAt + i - whole;
        if (at < 0)
            at += length;
        else if (at >= length)
            at -= length;
        int before = at - 1;
        if (before < 0)
            before += length;
        const double here = fresh && at >= written ? 0.0 : ring[at];
        const double earlier = fresh && before >= written ? 0.0 : ring[before];
        tap[i] = here + (earlier - here) * fraction;
    }
}
// readTaps in the AVX2 build: four taps at once, their two samples gathered (a lane not yet
// written reads zero), the same operations per tap, the rest one at a time.
template <bool fresh>
__attribute__((target("avx2"))) void readTapsAvx2(const double* ring, int length, int writeAt, int written,
                                                  const double* time, double sampleRate, double* tap,
                                                  int frames) noexcept
{
    const __m256d rate = _mm256_set1_pd(sampleRate);
    const __m128i lengths = _mm_set1_epi32(length), lastIndex = _mm_set1_epi32(length - 1);
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi32(1), writtenUpTo = _mm_set1_epi32(written);
    int i = 0;
    for (; i + 4 <= frames; i += 4)
    {
        const __m256d samples = _mm256_mul_pd(_mm256_loadu_pd(time + i), rate);
        const __m128i whole = _mm256_cvttpd_epi32(samples);
        const __m256d fraction = _mm256_sub_pd(samples, _mm256_cvtepi32_pd(whole));
        __m128i at = _mm_sub_epi32(_mm_add_epi32(_mm_set1_epi32(writeAt + i), _mm_setr_epi32(0, 1, 2, 3)), whole);
        const __m128i below = _mm_cmplt_epi32(at, zero);
        const __m128i above = _mm_andnot_si128(below, _mm_cmpgt_epi32(at, lastIndex));
        at = _mm_sub_epi32(_mm_add_epi32(at, _mm_and_si128(below, lengths)), _mm_and_si128(above, lengths));
        __m128i before = _mm_sub_epi32(at, one);
        before = _mm_add_epi32(before, _mm_and_si128(_mm_cmplt_epi32(before, zero), lengths));
        __m256d here, earlier;
        if constexpr (fresh)
        {
            const __m256d hereWritten = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_cmplt_epi32(at, writtenUpTo)));
            const __m256d earlierWritten =
                _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_cmplt_epi32(before, writtenUpTo)));
            here = _mm256_mask_i32gather_pd(_mm256_setzero_pd(), ring, at, hereWritten, 8);
            earlier = _mm256_mask_i32gather_pd(_mm256_setzero_pd(), ring, before, earlierWritten, 8);
        }
        else
        {
            here = _mm256_i32gather_pd(ring, at, 8);
            earlier = _mm256_i32gather_pd(ring, before, 8);
        }
        _mm256_storeu_pd(tap + i, _mm256_add_pd(here, _mm256_mul_pd(_mm256_sub_pd(earlier, here), fraction)));
    }
    readTaps<fresh>(ring, length, writeAt + i, written, time + i, sampleRate, tap + i, frames - i);
}

// A side of a period whose time holds still, without Tape echo's curve: the taps are one stretch
// `from` (the ring's samples, without a wrap from the one before the first, or zeros not yet
// written), then the writes from `writeAt` (wrapping once at most). The same operations as the
// loops above, several samples at once.
inline void stillSide(const double* __restrict in, double* ring, int length, const double* from, int writeAt,
                      double fraction, double feedback, double* __restrict tap, int frames) noexcept
{
    for (int i = 0; i < frames; ++i)
    {
        const double here = from[i];
        tap[i] = here + (from[i - 1] - here) * fraction;
    }
    const int head = std::min(frames, length - writeAt);
    double* to = ring + writeAt;
    for (int i = 0; i < head; ++i)
        to[i] = in[i] + tap[i] * feedback;
    for (int i = head; i < frames; ++i)
        ring[i - head] = in[i] + tap[i] * feedback;
}

// What a line not yet written holds, with the sample before the first.
constexpr double unwritten[SlotDelay::maxFrames + 1] = {};
} // namespace

int SlotDelay::memoryNeeded(double sampleRate) noexcept { return 2 * lineLength(sampleRate); }

void SlotDelay::reset(bool tapeEcho, double rate, double controlRate, const Sine& engineSine, double* memory) noexcept
{
    tape = tapeEcho;
    sampleRate = rate;
    length = lineLength(rate);
    line[0] = memory;
    line[1] = memory + length;
    writeAt = 0;
    written = 0;
    timeKeep = std::pow(0.5, (1.0 / controlRate) / glideSeconds);
    timeTake = 1.0 - timeKeep;
    timeGlide = 0.0;
    timeBefore = 0.0;
    sine = engineSine;
    wowPhase = 0;
    const double step = wowHz * (Sine::turn / rate);
    wowStep = (int) std::lrint(step);
    const double b = 2.0 - std::cos(toneHz * (twoPi / rate));
    toneKeep = b - std::sqrt(b * b - 1.0);
    toneTake = 1.0 - toneKeep;
    toned[0] = toned[1] = 0.0;
}

void SlotDelay::process(const double* inL, const double* inR, double* outL, double* outR, int frames,
                        double feedbackValue, double quarterNotes, double secondsPerBeat) noexcept
{
    if (cpuRunsAvx2)
        runAvx2(inL, inR, outL, outR, frames, feedbackValue, quarterNotes, secondsPerBeat);
    else
        run<false>(inL, inR, outL, outR, frames, feedbackValue, quarterNotes, secondsPerBeat);
}

// The AVX2 build: the same operations (no fused multiply-adds), so the same values to the bit.
__attribute__((target("avx2"), flatten)) void SlotDelay::runAvx2(const double* inL, const double* inR, double* outL,
                                                                 double* outR, int frames, double feedbackValue,
                                                                 double quarterNotes, double secondsPerBeat) noexcept
{
    run<true>(inL, inR, outL, outR, frames, feedbackValue, quarterNotes, secondsPerBeat);
}

template <bool avx2>
void SlotDelay::run(const double* inL, const double* inR, double* outL, double* outR, int frames, double feedbackValue,
                    double quarterNotes, double secondsPerBeat) noexcept
{
    // The time glides per period and ramps over it sample by sample.
    const double from = timeBefore;
    timeGlide = timeTake * opcodes::orchestraLimit(quarterNotes * secondsPerBeat, 0.01, 3.9) + timeKeep * timeGlide;
    double time[maxFrames];
    opcodes::orchestraInterp(time, frames, timeBefore, timeGlide);
    timeBefore = time[frames - 1];
    if (tape)
    {
        int phase = wowPhase;
        for (int i = 0; i < frames; ++i)
        {
            time[i] = time[i] + sine.at(phase) * wowDepth + wowDepth;
            phase = (phase + wowStep) & Sine::mask;
        }
        wowPhase = phase;
    }
    const double feedback = opcodes::orchestraLimit(feedbackValue, 0.0, 0.95);

    const double* in[2] = { inL, inR };
    double* out[2] = { outL, outR };

    // Once the glide has settled, the ramp gives every frame the same time (a ramp of no steps):
    // frame i's tap is i samples after frame 0's. The time is longer than a period, so until the
    // rings first wrap the taps lie all before the write position (written) or all after it.
    if (! tape && timeGlide == from)
    {
        const double samples = from * sampleRate;
        const int whole = (int) samples;
        const double fraction = samples - whole;
        const int first = writeAt - whole < 0 ? writeAt - whole + length : writeAt - whole;
        const bool none = written < length && writeAt - whole < 0;
        if (whole >= frames && first >= 1 && first + frames <= length)
        {
            for (int side = 0; side < 2; ++side)
                stillSide(in[side], line[side], length, none ? unwritten + 1 : line[side] + first, writeAt, fraction,
                          feedback, out[side], frames);
            if (written < length)
                written = std::min(length, writeAt + frames);
            writeAt += frames;
            if (writeAt >= length)
                writeAt -= length;
            return;
        }
    }

    for (int side = 0; side < 2; ++side)
    {
        double* ring = line[side];
        double* tap = out[side];
        // The taps of the whole period first, then its writes.
        if constexpr (avx2)
        {
            if (written < length)
                readTapsAvx2<true>(ring, length, writeAt, written, time, sampleRate, tap, frames);
            else
                readTapsAvx2<false>(ring, length, writeAt, written, time, sampleRate, tap, frames);
        }
        else if (written < length)
            readTaps<true>(ring, length, writeAt, written, time, sampleRate, tap, frames);
        else
            readTaps<false>(ring, length, writeAt, written, time, sampleRate, tap, frames);
        double y = toned[side];
        int w = writeAt;
        for (int i = 0; i < frames; ++i)
        {
            double back = tap[i] * feedback;
            if (tape)
            {
                // The orchestra's soft curve (tanh's rational fit), then a one-pole low-pass.
                const double x = opcodes::orchestraLimit(back, -3.0, 3.0);
                const double x2 = x * x;
                back = x * (27.0 + x2) / (27.0 + 9.0 * x2);
                y = toneTake * back + toneKeep * y;
                back = y;
            }
            ring[w] = in[side][i] + back;
            if (++w >= length)
                w = 0;
        }
        toned[side] = y;
    }
    if (written < length)
        written = std::min(length, writeAt + frames);
    writeAt += frames;
    if (writeAt >= length)
        writeAt -= length;
}
} // namespace quillon::dsp

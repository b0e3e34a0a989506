/*
 * Plays one of sixteen effects on a stereo signal, chosen by a rounded type number, and fades
 * through silence when that number changes. reset() must come first: it divides the caller's
 * memory into a part for the reverb network and a part that the other effects reuse in turn, then
 * calls start() to set up the first effect. process() moves the fade by one step a period, calls
 * start() again once the old effect is silent, and has run() compute the sound before the fade is
 * applied. State such as lines, followers and phases carries from one period to the next in
 * members, so periods must be processed in order.
 */
#include "engine/csound/opcodes/SendSlot.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <type_traits>

#include "support/CpuFeatures.h"
#include "engine/csound/opcodes/OrchestraArithmetic.h"

namespace quillon::dsp
{
namespace
{
using opcodes::orchestraLimit;

// Sizes the stack arrays in process() and run(), so a period passed to them may not be longer than
// this.
constexpr int most = SlotDelay::maxFrames;
// The engine's own pi (its orchestra's macro) and two pi, which its coefficients start from, and
// its rounded ln(0.001).
constexpr double enginePi = 3.14159265358979323846;
constexpr double engineTwoPi = 2.0 * enginePi;
constexpr double engineLog001 = -6.9078;

constexpr double fadeSeconds = 0.01;
constexpr double resonatorLoopSeconds = 0.2; // wguide1's longest loop
constexpr double resonatorToneHz = 9000.0;
constexpr double flangerSeconds = 0.5; // flanger's default longest delay
constexpr double reverseSeconds = 4.0;
constexpr double widerSeconds = 0.013;
constexpr double plateLoopSeconds[2] = { 0.0047, 0.0061 };
constexpr double plateRingSeconds = 0.1;

// The two conversions differ by a frame at some rates: 0.0061 s at 48000 Hz is 292.8 frames, 293
// rounded but 292 truncated. memoryNeeded() and start() must use the same one for the same line,
// or a line could outgrow its memory.
int roundedFrames(double seconds, double sampleRate) noexcept { return (int) std::lrint(seconds * sampleRate); }
int truncatedFrames(double seconds, double sampleRate) noexcept { return (int) (std::uint32_t)(seconds * sampleRate); }

// wguide1's one-pole coefficients for `hz`.
SendSlot::Follower onePole(double hz, double sampleRate) noexcept
{
    // Solves for the pole that puts the corner at `hz`. The two weights add up to 1, so a steady
    // input passes at its own level.
    const double b = 2.0 - std::cos(hz * (engineTwoPi / sampleRate));
    const double keep = b - std::sqrt(b * b - 1.0);
    return { 1.0 - keep, keep, 0.0 };
}

// A line's sample at `v`: zeros from `written` on while the line is `fresh` (not wrapped since its start).
template <bool fresh>
inline double sampleAt(const double* buffer, int v, int written) noexcept
{
    // Line memory is not cleared when an effect starts, so places beyond `written` may still hold
    // another effect's sound. In the plain kind the test is a compile-time false and drops out.
    return fresh && v >= written ? 0.0 : buffer[v];
}

// Runs `body` as the line's fresh or its plain kind, the fresh one until the line first wraps.
template <typename Body>
inline void byFreshness(const SendSlot::Line& line, Body&& body) noexcept
{
    // Chosen once a period. If the line fills up within that period the fresh kind stays right,
    // since no index reaches `written` once it equals the size. A line that start() cleared begins
    // with `written` at its size and goes straight to the plain kind.
    if (line.written < line.size)
        body(std::true_type {});
    else
        body(std::false_type {});
}

// One wguide1 side at a fixed frequency: the loop, its one-pole and its feedback.
template <bool fresh>
void guide(SendSlot::Line& line, double take, double keep, double sampleRate, const double* in, double hz,
           double feedback, double* out, int frames) noexcept
{
    // The position, the fill mark and the last output are worked on as locals and put back into
    // the line after the loop.
    double* buf = line.buffer;
    const auto size = (std::uint32_t) line.size;
    const std::uint32_t sizeLess1 = size - 1;
    auto at = (std::uint32_t) line.at;
    int written = line.written;
    double y = line.last;
    for (int i = 0; i < frames; ++i)
    {
        double fd = hz;
        // The input and the fed back output go in before the read, `y` being the filtered output
        // of the previous frame.
        buf[at] = in[i] + (y * feedback);
        if (fresh && written <= (int) at)
            written = (int) at + 1;
        // No delay may be longer than the line: the floor of 5 Hz is 0.2 s, 9600 frames at 48000
        // Hz.
        if (fd < 1.0 / resonatorLoopSeconds)
            fd = 1.0 / resonatorLoopSeconds;
        // At 48000 Hz and 440 Hz the read is 109.09 frames back. From position 100 that is -9.09,
        // which wraps in a line of 9600 to 9590.91, so the result lies 0.91 of the way from place
        // 9590 to 9591.
        double fv1 = (double) at - (sampleRate / fd);
        while (fv1 < 0)
            fv1 = fv1 + (double) size;
        // The neighbour of the last place is the first one.
        const double fv2 = fv1 < (double) sizeLess1 ? fv1 + 1 : 0;
        const auto v1 = (std::int32_t) fv1;
        const double bufv1 = sampleAt<fresh>(buf, v1, written);
        const double delayed = bufv1 + (fv1 - v1) * (sampleAt<fresh>(buf, (std::int32_t) fv2, written) - bufv1);
        if (++at == size)
            at = 0;
        // The low-pass sits inside the loop: its output is both what is heard and what the next
        // frame feeds back, so high partials die away sooner than low ones.
        out[i] = y = take * delayed + keep * y;
    }
    line.at = (int) at;
    line.written = written;
    line.last = y;
}

// One flanger side: the line read `delay` seconds back, its output fed back into it.
template <bool fresh>
void flange(SendSlot::Line& line, double sampleRate, const double* in, const double* delay, double feedback,
            double* out, int frames) noexcept
{
    double* buf = line.buffer;
    const auto longest = (double) line.size;
    const double longestLess1 = longest - 1;
    auto at = (std::uint32_t) line.at;
    int written = line.written;
    double y = line.last;
    for (int i = 0; i < frames; ++i)
    {
        // Unlike guide(), the output returns without a filter; `feedback` alone sets how fast the
        // repeats decay.
        buf[at] = in[i] + (y * feedback);
        if (fresh && written <= (int) at)
            written = (int) at + 1;
        double fv1 = at - (delay[i] * sampleRate);
        while (fv1 < 0)
            fv1 += longest;
        // A tiny negative position plus the size can round to the size itself, one place past the
        // end; this brings it back to 0.
        while (fv1 >= longest)
            fv1 -= longest;
        const auto v1 = (std::int32_t) fv1;
        const std::int32_t v2 = fv1 < longestLess1 ? v1 + 1 : 0;
        const double here = sampleAt<fresh>(buf, v1, written);
        out[i] = y = here + (fv1 - v1) * (sampleAt<fresh>(buf, v2, written) - here);
        if (++at == (std::uint32_t) line.size)
            at = 0;
    }
    line.at = (int) at;
    line.written = written;
    line.last = y;
}

// deltapi at audio rate: `seconds` behind the position `from` + i of the period's frame i.
template <bool fresh>
void tapBack(const SendSlot::Line& line, double sampleRate, const double* seconds, double* out, int frames) noexcept
{
    const double* buf = line.buffer;
    const int size = line.size;
    for (int i = 0; i < frames; ++i)
    {
        // The delay is split into whole frames and a fraction. With 100.25 frames the result is
        // three quarters of the sample 100 back and one quarter of the one before it.
        const double back = seconds[i] * sampleRate;
        const auto whole = (std::int32_t) back;
        const double fraction = back - whole;
        // The line's position stands still during the call, as run() writes the period's input
        // only after both taps are done; `i` stands in for the movement. One correction by the
        // size is enough because the longest delay asked for, 3.8 s, is shorter than the 4 s line.
        int tap = line.at + i - whole;
        if (tap < 0)
            tap += size;
        else if (tap >= size)
            tap -= size;
        int before = tap - 1;
        if (before < 0)
            before += size;
        const double here = sampleAt<fresh>(buf, tap, line.written);
        out[i] = here + (sampleAt<fresh>(buf, before, line.written) - here) * fraction;
    }
}
using Pair = double __attribute__((vector_size(16)));
using Quad = double __attribute__((vector_size(32)));

// rms's running mean square of l + r: the squares a vector of frames at a time, the sum frame by
// frame in the same order.
template <typename V>
inline double powerOf(double take, double keep, double q, const double* l, const double* r, int frames) noexcept
{
    // Ten frames in vectors of four are two vectors and two single frames. The sum itself cannot
    // be split over lanes, as each step needs the result of the one before.
    constexpr int lanes = sizeof(V) / sizeof(double);
    int i = 0;
    for (; i + lanes <= frames; i += lanes)
    {
        V left, right;
        std::memcpy(&left, l + i, sizeof(left));
        std::memcpy(&right, r + i, sizeof(right));
        const V s = left + right;
        const V fed = take * (s * s);
        for (int k = 0; k < lanes; ++k)
            q = fed[k] + keep * q;
    }
    for (; i < frames; ++i)
    {
        const double s = l[i] + r[i];
        q = take * (s * s) + keep * q;
    }
    return q;
}

// Flattening inlines powerOf() here, so its body is built with AVX2 instructions inside this
// function alone. levelOf() must check the processor before choosing it.
__attribute__((target("avx2"), flatten)) double powerOfAvx2(double take, double keep, double q, const double* l,
                                                            const double* r, int frames) noexcept
{
    return powerOf<Quad>(take, keep, q, l, r, frames);
}
} // namespace

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4. NaN
// fails both comparisons and gives 0, as do values beyond the range of a long.
double orchestraRound(double x) noexcept
{
    // lrint as the processor does it, in the current rounding mode, without a call into the library.
    return x > (double) LONG_MIN && x < (double) LONG_MAX ? (double) (std::int32_t) _mm_cvtsd_si64(_mm_set_sd(x)) : 0.0;
}

SendSlot::Follower SendSlot::powerFollower(double hz, double sampleRate) noexcept
{
    // The engine's build rounds rms's 1 - (b - root) as (cos + root) - 1.
    const double c = std::cos(hz * (engineTwoPi / sampleRate));
    const double b = 2.0 - c;
    const double root = std::sqrt(b * b - 1.0);
    // In exact arithmetic the first weight is 1 minus the second, but the last bit can differ, so
    // it must not be simplified to the form onePole() uses.
    return { (c + root) - 1.0, b - root, 0.0 };
}

// Makes a follower, stepped once a period, that halves its distance to the target every `seconds`.
// For 0.01 s at 750 periods a second it keeps about 0.912 of its value a step and is halfway after
// 7.5 steps.
SendSlot::Follower SendSlot::glideOver(double seconds, double controlRate) noexcept
{
    const double keep = std::pow(0.5, (1.0 / controlRate) / seconds);
    return { 1.0 - keep, keep, 0.0 };
}

// Advances the follower by the whole period and returns the root of its mean square. A second call
// on the same period would count that sound twice.
double SendSlot::levelOf(Follower& power, const double* l, const double* r, int frames) noexcept
{
    power.value = (cpuRunsAvx2 ? powerOfAvx2 : powerOf<Pair>) (power.take, power.keep, power.value, l, r, frames);
    return std::sqrt(power.value);
}

// One effect plays at a time, so the lines need only the largest claim of any effect, while the
// network has a part of its own. The list must cover what start() claims: a new or longer line
// there needs its entry here.
int SendSlot::memoryNeeded(double sampleRate) noexcept
{
    const int lines = std::max(
        { SlotDelay::memoryNeeded(sampleRate), SlotChorus::memoryNeeded(sampleRate),
          2 * truncatedFrames(resonatorLoopSeconds, sampleRate), 2 * truncatedFrames(flangerSeconds, sampleRate),
          2 * roundedFrames(reverseSeconds, sampleRate), roundedFrames(widerSeconds, sampleRate),
          roundedFrames(plateLoopSeconds[0], sampleRate) + roundedFrames(plateLoopSeconds[1], sampleRate) });
    return FdnReverb::memoryNeeded(sampleRate) + lines;
}

// `memory` must hold memoryNeeded(rate) doubles and arrive zeroed, since claim() clears only what
// an earlier effect may have used. The slot keeps the pointer, so the memory must stay in place
// while the slot runs.
void SendSlot::reset(double firstType, double rate, double kRate, int frames, const SlotDelay::Sine& engineSine,
                     double* memory) noexcept
{
    sampleRate = rate;
    controlRate = kRate;
    periodFrames = frames;
    // With 64 frames at 48000 Hz a step is 64 / 480 = 0.133, so a full fade takes eight periods.
    // `holdStep` is the length of a period in seconds.
    fadeStep = (double) frames / (fadeSeconds * rate);
    holdStep = (double) frames / rate;
    sine = engineSine;
    netMemory = memory;
    shared = memory + FdnReverb::memoryNeeded(rate);
    sharedUsed = 0;
    netUsed = false;
    type = firstType;
    // One step below 0: the first period stays silent, as a restart's would be.
    gain = firstType < 0 ? 0.0 : -fadeStep;
    // With both at 0, process() treats the slot as still fading and starts its ramp from silence.
    fadeBefore = 0.0;
    rampAt = 0.0;
    start();
}

// Hands out the shared part from its beginning, so a claim ends the previous effect's use of it.
// Clearing stops at the highest place claimed so far, because what lies beyond is still zero from
// reset(); the mark is therefore raised only after the clearing. Callers that ask for no clearing
// must not take what they find there for their own sound.
double* SendSlot::claim(int doubles, bool cleared) noexcept
{
    if (cleared)
        std::memset(shared, 0, sizeof(double) * (size_t) std::min(doubles, sharedUsed));
    sharedUsed = std::max(sharedUsed, doubles);
    return shared;
}

// Sets up the effect for `type` from scratch and drops the state of the previous one, which is why
// process() calls it when the old sound has faded out. It also runs in the middle of playing, so
// the work here must stay short.
void SendSlot::start() noexcept
{
    // The bounds lie halfway between whole numbers. Two types sit out of sequence and share a
    // branch with a relative: 4 is the tape echo next to 2, and 12 the ensemble next to 8.
    // Anything below 0.5 is Room, anything from 14.5 up the ring modulator.
    const double t = type;
    if (t < 0.5)
        effect = room;
    else if (t < 1.5)
        effect = reverb;
    else if (t < 2.5 || (t >= 3.5 && t < 4.5))
        effect = t > 3 ? tapeEcho : delay;
    else if (t < 3.5)
        effect = grit;
    else if (t < 5.5)
        effect = gated;
    else if (t < 6.5)
        effect = lofi;
    else if (t < 7.5)
        effect = resonator;
    else if (t < 8.5 || (t >= 11.5 && t < 12.5))
        effect = t > 8.5 ? ensemble : chorus;
    else if (t < 9.5)
        effect = flanger;
    else if (t < 10.5)
        effect = reverse;
    else if (t < 11.5)
        effect = wider;
    else if (t < 13.5)
        effect = plate;
    else if (t < 14.5)
        effect = ducked;
    else
        effect = ringMod;
    // These flags must agree with run(). Types 0, 1, 5, 13 and 14 use the network, so their cases
    // have to set its feedback and damping; 5 and 14 are also shaped, so theirs have to fill
    // `gate`, which is otherwise uninitialised.
    const bool hall = (t > 0.5 && t < 1.5) || (t > 12.5 && t < 14.5);
    network = t < 1.5 || (t > 4.5 && t < 5.5) || (t > 12.5 && t < 14.5);
    shaped = (t > 4.5 && t < 5.5) || (t > 13.5 && t < 14.5);
    if (network)
    {
        // The last argument tells the network whether its memory is still untouched since reset().
        net.reset(hall ? FdnReverb::hall : FdnReverb::room, sampleRate, netMemory, ! netUsed);
        netUsed = true;
    }

    // Lines read through their written part; the short ones of Wider and Plate are read before
    // they are written and cleared instead (a few thousand bytes).
    const auto layLines = [this](int sizeL, int sizeR, bool cleared) {
        // Both lines lie back to back in one claim. A cleared line counts as fully written, as its
        // zeros are valid to read; the others start with nothing written.
        double* memory = claim(sizeL + sizeR, cleared);
        const int written = cleared ? sizeL + sizeR : 0;
        line[0] = { memory, sizeL, 0, std::min(written, sizeL), 0.0 };
        line[1] = { memory + sizeL, sizeR, 0, std::min(written, sizeR), 0.0 };
    };
    switch (effect)
    {
        case delay:
        case tapeEcho:
            echo.reset(effect == tapeEcho, sampleRate, controlRate, sine,
                       claim(SlotDelay::memoryNeeded(sampleRate), false));
            break;
        case chorus:
        case ensemble:
            swirl.reset(effect == ensemble, sampleRate, sine, claim(SlotChorus::memoryNeeded(sampleRate), false));
            break;
        case grit: tone.reset(sampleRate); break;
        case lofi:
            tone.reset(sampleRate);
            fold[0] = fold[1] = { 0.0, 0.0, 0u };
            break;
        case wider:
            tone.reset(sampleRate);
            layLines(roundedFrames(widerSeconds, sampleRate), 0, true);
            break;
        case gated:
            power = powerFollower(50.0, sampleRate);
            glide = glideOver(0.01, controlRate);
            // The gate starts shut and opens when the input first exceeds its threshold.
            hold = 0.0;
            gateBefore = 0.0;
            break;
        case ducked:
            power = powerFollower(30.0, sampleRate);
            // The gain starts fully open, but the ramp in run() still begins at 0.
            duck = 1.0;
            gateBefore = 0.0;
            break;
        case resonator:
            layLines(truncatedFrames(resonatorLoopSeconds, sampleRate),
                     truncatedFrames(resonatorLoopSeconds, sampleRate), false);
            // No tone has this frequency, so the first period in run() computes the coefficients.
            lineMadeFor = 0.0;
            lineTake = 0.0;
            lineKeep = 1.0;
            break;
        case flanger:
            layLines(truncatedFrames(flangerSeconds, sampleRate), truncatedFrames(flangerSeconds, sampleRate), false);
            phase = 0;
            break;
        case reverse:
            layLines(roundedFrames(reverseSeconds, sampleRate), roundedFrames(reverseSeconds, sampleRate), false);
            sweep = 0.0;
            break;
        case plate:
            layLines(roundedFrames(plateLoopSeconds[0], sampleRate), roundedFrames(plateLoopSeconds[1], sampleRate),
                     true);
            // Gives each loop the feedback that brings its echoes down to a thousandth in 0.1 s,
            // whatever the loop's length: about 0.723 for 4.7 ms and 0.656 for 6.1 ms.
            for (int side = 0; side < 2; ++side)
                allPass[side] = std::exp(engineLog001 * plateLoopSeconds[side] / plateRingSeconds);
            break;
        case ringMod: phase = 0; break;
        case room:
        case reverb: break;
    }
}

// Expects at most `most` frames, and one call a period, since the fade moves by one step a call.
void SendSlot::process(const double* inL, const double* inR, double* outL, double* outR, int frames, double wantedType,
                       double a, double b, double tempo) noexcept
{
    const double wanted = orchestraRound(wantedType);
    // The old effect plays on while the gain falls. With steps of 0.133 the eighth period takes it
    // below 0; then the new effect starts, and later periods raise the gain again. If the wanted
    // type returns to the current one before that, the gain simply climbs back and the effect
    // keeps its state. A negative type has nothing to fade and is replaced at once.
    if (type != wanted)
    {
        gain -= fadeStep;
        if (gain <= 0 || type < 0)
        {
            gain = 0.0;
            type = wanted;
            start();
        }
    }
    else if (gain < 1)
    {
        const double up = gain + fadeStep;
        gain = up < 1.0 ? up : 1.0;
    }

    // The whole period is computed here and copied out at the end, so the outputs may be the same
    // arrays as the inputs.
    double l[most], r[most];
    if (cpuRunsAvx2)
        runAvx2(inL, inR, l, r, frames, a, b, tempo);
    else
        run(inL, inR, l, r, frames, a, b, tempo);

    // The gain ramps sample by sample only while the slot fades (up to its first period at 1).
    if (gain < 1 || fadeBefore < 1)
    {
        double ramp[most];
        opcodes::orchestraInterp(ramp, frames, rampAt, gain);
        // The next ramp starts from the value this one really reached, which avoids a jump between
        // periods.
        rampAt = ramp[frames - 1];
        for (int i = 0; i < frames; ++i)
        {
            l[i] = l[i] * ramp[i];
            r[i] = r[i] * ramp[i];
        }
    }
    fadeBefore = gain;
    std::copy_n(l, frames, outL);
    std::copy_n(r, frames, outR);
}

// The AVX2 build of the effects: the same operations (no fused multiply-adds), so the same values
// to the bit, in fewer instructions.
__attribute__((target("avx2"), flatten)) void SendSlot::runAvx2(const double* inL, const double* inR, double* l,
                                                                double* r, int frames, double a, double b,
                                                                double tempo) noexcept
{
    run(inL, inR, l, r, frames, a, b, tempo);
}

// Effects without the network write `l` and `r` themselves. The others only choose the network's
// input, feedback and damping, and the code after the switch produces their sound. What `a` and
// `b` control differs from case to case.
void SendSlot::run(const double* inL, const double* inR, double* l, double* r, int frames, double a, double b,
                   double tempo) noexcept
{
    const double* netL = inL;
    const double* netR = inR;
    double feedback = 0.0, damp = 0.0;
    double gate[most], bufferL[most], bufferR[most];
    switch (effect)
    {
        case room:
            // For `a` from 0 to 1 the feedback runs from 0.5 to 0.92; for `b` from 0 to 1 the
            // damping frequency falls from 11500 to 2500.
            feedback = 0.5 + a * 0.42;
            damp = 2500 + (1 - b) * 9000;
            break;
        case reverb:
            feedback = orchestraLimit(a, 0, 0.97);
            damp = orchestraLimit(b, 500, 18000);
            break;
        case delay:
        // 60 / tempo is the length of a beat in seconds, 0.5 at a tempo of 120.
        case tapeEcho: echo.process(inL, inR, l, r, frames, a, b, 60 / tempo); break;
        case grit:
        {
            // Dividing by the root of the drive offsets part of the loudness it adds. At `a` = 1
            // the drive is 31, quiet sound gains about 5.6 times and peaks stay below 0.18.
            const double pre = 1 + a * 30;
            const double scale = 1 / std::sqrt(pre);
            for (int i = 0; i < frames; ++i)
            {
                l[i] = std::tanh(inL[i] * pre) * scale;
                r[i] = std::tanh(inR[i] * pre) * scale;
            }
            tone.process(l, r, frames, false, 0.0, true, orchestraLimit(b, 200, 18000));
            break;
        }
        case gated:
        {
            feedback = orchestraLimit(a, 0, 0.97);
            damp = 12000;
            // A loud period sets the hold to `b` seconds afresh instead of adding to it, so it
            // cannot pile up and recovers at once from the negative values it reaches in silence.
            // With `b` = 0.2 and periods of 64 frames at 48000 Hz the gate stays open for about
            // 150 periods.
            if (levelOf(power, inL, inR, frames) > 0.003)
                hold = b;
            hold -= holdStep;
            const double open = hold > 0 ? 1.0 : 0.0;
            glide.value = glide.take * open + glide.keep * glide.value;
            opcodes::orchestraInterp(gate, frames, gateBefore, glide.value);
            gateBefore = gate[frames - 1];
            break;
        }
        case lofi:
        {
            // From 4096 steps per unit at `a` = 0 down to 8 at `a` = 1, where 0.3 becomes 2.4
            // steps, is rounded to 2 and comes out as 0.25.
            const double steps = std::pow(2.0, 12 - a * 9);
            const double increment = 1 + a * 12;
            const double* in[2] = { inL, inR };
            double* out[2] = { l, r };
            const double perStep = 1 / steps;
            // The held sample is rounded to its step once, as it is taken (and as the period starts).
            for (int side = 0; side < 2; ++side)
            {
                Fold f = fold[side];
                double stepped = orchestraRound(f.value * steps) * perStep;
                for (int i = 0; i < frames; ++i)
                {
                    // A new sample is taken when the frame count passes `index`. With an increment
                    // of 13 that happens at frames 1, 14 and 27; with 2.5 the holds alternate
                    // between two and three frames, so the average rate is exact.
                    if (f.index < (double) (std::int32_t) f.sampleIndex)
                    {
                        f.index += increment;
                        f.value = in[side][i];
                        stepped = orchestraRound(f.value * steps) * perStep;
                    }
                    out[side][i] = stepped;
                    ++f.sampleIndex;
                }
                fold[side] = f;
            }
            tone.process(l, r, frames, false, 0.0, true, orchestraLimit(b, 200, 18000));
            break;
        }
        case resonator:
        {
            const double hz = orchestraLimit(a, 20, 5000);
            const double loopFeedback = orchestraLimit(b, 0, 0.999);
            // True in the first period after start() and false from then on, as the tone is fixed.
            if (resonatorToneHz != lineMadeFor)
            {
                lineMadeFor = resonatorToneHz;
                const Follower onePoleTone = onePole(resonatorToneHz, sampleRate);
                lineTake = onePoleTone.take;
                lineKeep = onePoleTone.keep;
            }
            for (int i = 0; i < frames; ++i)
            {
                // Leaves room for the build-up in the loop, whose feedback can reach 0.999. The
                // tanh further down bounds the output but is not part of the loop.
                bufferL[i] = inL[i] * 0.3;
                bufferR[i] = inR[i] * 0.3;
            }
            const double* in[2] = { bufferL, bufferR };
            // The right side is tuned slightly higher, 441.32 Hz against 440, so the two drift
            // against each other.
            const double sideHz[2] = { hz, hz * 1.003 };
            double* out[2] = { l, r };
            for (int side = 0; side < 2; ++side)
                byFreshness(line[side], [&](auto fresh) {
                    guide<fresh>(line[side], lineTake, lineKeep, sampleRate, in[side], sideHz[side], loopFeedback,
                                 out[side], frames);
                });
            for (int i = 0; i < frames; ++i)
            {
                l[i] = std::tanh(l[i]);
                r[i] = std::tanh(r[i]);
            }
            break;
        }
        case chorus:
        case ensemble: swirl.process(inL, inR, l, r, frames, a, b); break;
        case flanger:
        {
            sine.run(phase, SlotDelay::Sine::stepFor(orchestraLimit(a, 0.01, 5), sampleRate), 0.0035, bufferL, frames);
            for (int i = 0; i < frames; ++i)
            {
                // Moves the sweep of 3.5 ms either way to 1..8 ms. The right delay mirrors the
                // left, their sum staying at 9 ms, so one side shortens while the other lengthens.
                bufferL[i] = bufferL[i] + 0.0045;
                bufferR[i] = 0.009 - bufferL[i];
            }
            const double loopFeedback = orchestraLimit(b, 0, 0.9);
            const double* in[2] = { inL, inR };
            const double* delays[2] = { bufferL, bufferR };
            double* out[2] = { l, r };
            for (int side = 0; side < 2; ++side)
                byFreshness(line[side], [&](auto fresh) {
                    flange<fresh>(line[side], sampleRate, in[side], delays[side], loopFeedback, out[side], frames);
                });
            break;
        }
        case reverse:
        {
            // One sweep lasts `length` seconds, 0.5 for `b` = 1 at a tempo of 120. The upper limit
            // keeps the longest delay, twice the length, at 3.8 s and so within the line.
            const double length = orchestraLimit(b * (60 / tempo), 0.05, 1.9);
            const double loopFeedback = orchestraLimit(a, 0, 0.85);
            const double step = (1 / length) * (1.0 / sampleRate);
            double first[most], second[most], window1[most], window2[most];
            double head = sweep;
            for (int i = 0; i < frames; ++i)
            {
                first[i] = head;
                head += step;
                if (head >= 1.0)
                    head -= 1.0;
                else if (head < 0.0)
                    head += 1.0;
            }
            sweep = head;
            for (int i = 0; i < frames; ++i)
            {
                double whole;
                // The second tap runs half a sweep apart from the first: 0.7 becomes 1.2 and then
                // 0.2.
                second[i] = std::modf(first[i] + 0.5, &whole);
                // Each window is 0 where its tap jumps from the longest delay back to none, while
                // the other is then at its peak. Both must be taken before the phases are
                // overwritten with delays below.
                window1[i] = std::sin(first[i] * enginePi);
                window2[i] = std::sin(second[i] * enginePi);
                // The delay grows by two seconds per second, so the read point moves backwards
                // through the line at normal speed.
                first[i] = first[i] * 2 * length;
                second[i] = second[i] * 2 * length;
            }
            const double* in[2] = { inL, inR };
            double* out[2] = { l, r };
            for (int side = 0; side < 2; ++side)
            {
                Line& ring = line[side];
                // Here the two buffers hold the two taps of one side, not left and right. They are
                // read for the whole period before its input is written.
                byFreshness(ring, [&](auto fresh) {
                    tapBack<fresh>(ring, sampleRate, first, bufferL, frames);
                    tapBack<fresh>(ring, sampleRate, second, bufferR, frames);
                });
                int at = ring.at;
                for (int i = 0; i < frames; ++i)
                {
                    const double back = bufferL[i] * window1[i] + bufferR[i] * window2[i];
                    out[side][i] = back;
                    ring.buffer[at] = in[side][i] + back * loopFeedback * 0.7;
                    if (++at >= ring.size)
                    {
                        at = 0;
                        // After the first wrap the whole line holds this effect's own sound, and
                        // the maximum below keeps the mark at the full size as the position starts
                        // again from 0.
                        ring.written = ring.size;
                    }
                }
                ring.at = at;
                ring.written = std::max(ring.written, at);
            }
            break;
        }
        case wider:
        {
            Line& haas = line[0];
            const double sideGain = 1 + a;
            const double narrow = 1 / (1 + a * 0.5);
            int at = haas.at;
            for (int i = 0; i < frames; ++i)
            {
                const double mid = (inL[i] + inR[i]) * 0.5;
                double side = (inL[i] - inR[i]) * 0.5;
                // Read and then overwritten at the same place, so the delay is exactly the line's
                // length, 624 frames at 48000 Hz.
                const double delayed = haas.buffer[at];
                haas.buffer[at] = mid;
                if (++at >= haas.size)
                    at = 0;
                // The delayed sound enters with opposite signs on the two sides, so left plus
                // right is still twice `mid` before the tone filter. At `a` = 0 the input passes
                // unchanged; at `a` = 1 the side signal is scaled by 4/3 and the delayed
                // difference by 1/3.
                side = (side * sideGain + (mid - delayed) * a * 0.5) * narrow;
                l[i] = mid + side;
                r[i] = mid - side;
            }
            haas.at = at;
            tone.process(l, r, frames, false, 0.0, true, orchestraLimit(b, 500, 18000));
            break;
        }
        case plate:
        {
            double* out[2] = { bufferL, bufferR };
            const double* in[2] = { inL, inR };
            for (int side = 0; side < 2; ++side)
            {
                Line& loop = line[side];
                const double coefficient = allPass[side];
                int at = loop.at;
                for (int i = 0; i < frames; ++i)
                {
                    // An all-pass loop: a single click comes out at once as -0.723 of itself on
                    // the left, then as 0.478 one loop later, and fades from there. It blurs the
                    // attack before the network without favouring a pitch.
                    const double y = loop.buffer[at];
                    const double z = coefficient * y + in[side][i];
                    loop.buffer[at] = z;
                    out[side][i] = y - coefficient * z;
                    if (++at >= loop.size)
                        at = 0;
                }
                loop.at = at;
            }
            // The network is fed with the blurred sound instead of the input.
            netL = bufferL;
            netR = bufferR;
            feedback = orchestraLimit(a, 0, 0.97);
            damp = orchestraLimit(b, 1000, 18000);
            break;
        }
        case ducked:
        {
            feedback = orchestraLimit(a, 0, 0.98);
            damp = 9000;
            // An input level of 0.1 gives a target of 1 / (1 + 4) = 0.2.
            const double target = 1 / (1 + levelOf(power, inL, inR, frames) * 40);
            const double release = orchestraLimit(b * (60 / tempo), 0.05, 8);
            const double minusFrames = -(double) periodFrames;
            // The gain drops to a lower target at once but recovers gradually towards 1. With a
            // release of 0.5 s the time constant is 0.15 s, so 64 frames at 48000 Hz take 0.2 to
            // about 0.207. The step is that of a full period, even if fewer frames are processed.
            duck =
                target < duck ? target : duck + (1 - duck) * (1 - std::exp(minusFrames / (sampleRate * release * 0.3)));
            opcodes::orchestraInterp(gate, frames, gateBefore, duck);
            gateBefore = gate[frames - 1];
            break;
        }
        case ringMod:
        {
            double carrier[most];
            sine.run(phase, SlotDelay::Sine::stepFor(orchestraLimit(a, 1, 10000), sampleRate), 1.0, carrier, frames);
            const double mix = orchestraLimit(b, 0, 1);
            for (int i = 0; i < frames; ++i)
            {
                // Fades between the plain input and its product with the carrier: `mix` = 0
                // multiplies by 1, and `mix` = 1 by the carrier alone.
                const double through = carrier[i] * mix + 1 - mix;
                l[i] = inL[i] * through;
                r[i] = inR[i] * through;
            }
            break;
        }
    }
    if (network)
    {
        // Must follow the switch, which has set the input, feedback and damping. The gate is
        // applied to the network's output, so the network goes on taking in sound while the gate
        // is shut.
        net.process(netL, netR, l, r, frames, feedback, damp);
        if (shaped)
            for (int i = 0; i < frames; ++i)
            {
                l[i] *= gate[i];
                r[i] *= gate[i];
            }
    }
}
} // namespace quillon::dsp

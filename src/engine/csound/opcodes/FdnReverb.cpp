#include "engine/csound/opcodes/FdnReverb.h"

#include "support/CpuFeatures.h"
#include "engine/csound/opcodes/DspConstants.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quillon::dsp
{
namespace
{
constexpr double baseRate = 44100.0;

// Line lengths in samples at 44.1 kHz, all prime so that no two share a resonance, spread over
// a ratio of about two so their echoes never line up.
constexpr int roomLengths[] = { 1447, 1811, 2239, 2593 };
constexpr int hallLengths[] = { 1601, 1789, 1999, 2237, 2503, 2797, 3137, 3499 };
// The time over which the feedback value is the loop gain and the cutoff the damping's half-power
// point: for the hall reverbsc's mean loop, so the same two values give its decay and colour.
constexpr double roomReference = 0.068;
constexpr double hallReference = 0.0684;
constexpr double hallOutputGain = 0.75;
// Every line's delay sways slowly around its length, each at its own rate, so that no mode of the
// network holds one pitch long enough to ring.
constexpr double swaySamples = 16.0;
constexpr double swayHz[] = { 0.61, 0.97, 0.73, 1.03, 0.67, 0.89, 0.79, 0.83 };
// Diffusers: loop seconds, each with a 60 ms decay: enough to blur the attack, short enough
// not to draw out a short tail.
constexpr double diffuserSeconds[] = { 0.0049, 0.0021 };
constexpr double diffuserDecay = 0.06;
// Below these the input counts as silent and the tail as gone (-200 and -180 dB).
constexpr double silentInput = 1e-10;
constexpr double goneTail = 1e-9;

bool isPrime(int n) noexcept
{
    if (n < 2)
        return false;
    for (int d = 2; d * d <= n; ++d)
        if (n % d == 0)
            return false;
    return true;
}

// A length at another rate stays prime.
int lengthAt(int samplesAtBase, double sampleRate) noexcept
{
    const int target = std::max(3, (int) std::lround(samplesAtBase * sampleRate / baseRate));
    for (int d = 0;; ++d)
    {
        if (isPrime(target - d))
            return target - d;
        if (isPrime(target + d))
            return target + d;
    }
}

int swayRoom(double sampleRate) noexcept { return (int) std::ceil(swaySamples * sampleRate / baseRate) + 2; }

int diffuserSize(int n, double sampleRate) noexcept
{
    return std::max(1, (int) std::lround(diffuserSeconds[n] * sampleRate));
}

int memoryFor(int kind, double sampleRate) noexcept
{
    int total = 0;
    const int lines = kind == FdnReverb::hall ? 8 : 4;
    for (int i = 0; i < lines; ++i)
        total += lengthAt(kind == FdnReverb::hall ? hallLengths[i] : roomLengths[i], sampleRate) + swayRoom(sampleRate)
                 + FdnReverb::guard;
    for (int n = 0; n < FdnReverb::numDiffusers; ++n)
        total += 2 * diffuserSize(n, sampleRate);
    return total;
}

// Two lines, or both sides, in the compiler's vector type: one operation does both.
using Pair = double __attribute__((vector_size(16)));

inline Pair loadPair(const double* at) noexcept
{
    Pair p;
    std::memcpy(&p, at, sizeof(p));
    return p;
}

inline void storePair(double* at, Pair p) noexcept { std::memcpy(at, &p, sizeof(p)); }

using Quad = double __attribute__((vector_size(32)));

// Frames of a line read with linear interpolation, the fraction falling by `slope` per frame
// and staying within one sample. Two frames per step, the fraction of each carried along: the
// compiler's own vectorisation converts and multiplies the frame number for every frame. `wide`:
// four frames per step (AVX2), each lane's fraction moved by the same two steps in turn, so every
// frame's fraction is the two-frame loop's to the bit.
template <bool wide>
inline void interpolate(const double* __restrict b, double* __restrict out, int m, double fraction,
                        double slope) noexcept
{
    Pair at = { fraction, fraction - slope };
    const Pair twoSteps = { 2.0 * slope, 2.0 * slope };
    int k = 0;
    if constexpr (wide)
    {
        Quad four = { at[0], at[1], at[0] - twoSteps[0], at[1] - twoSteps[1] };
        const Quad two = { twoSteps[0], twoSteps[0], twoSteps[0], twoSteps[0] };
        for (; k + 4 <= m; k += 4)
        {
            Quad here, next;
            std::memcpy(&here, b + k, sizeof(here));
            std::memcpy(&next, b + k + 1, sizeof(next));
            const Quad read = here + (next - here) * four;
            std::memcpy(out + k, &read, sizeof(read));
            four -= two;
            four -= two;
        }
        at = Pair { four[0], four[1] };
    }
#pragma GCC unroll 2
    for (; k + 2 <= m; k += 2)
    {
        const Pair here = loadPair(b + k);
        storePair(out + k, here + (loadPair(b + k + 1) - here) * at);
        at -= twoSteps;
    }
    if (k < m)
        out[k] = b[k] + (b[k + 1] - b[k]) * at[0];
}

// One line's chunk, its delay moving linearly from length + from to length + to. Within a chunk
// the read point slips by less than a sample against the write point, so the whole sample offset
// changes at most once, and mostly not at all: then the chunk is one stretch.
template <bool wide>
void readSwaying(const FdnReverb::Line& l, double from, double to, double* __restrict y, int n) noexcept
{
    double read = l.pos - (l.length + from);
    if (read < 0.0)
        read += l.size;
    const double slope = (to - from) / n;
    int index = (int) read;
    double fraction = read - index;
    const double last = fraction - slope * (n - 1);
    if (last >= 0.0 && last < 1.0)
    {
        interpolate<wide>(l.buffer + index, y, n, fraction, slope);
        return;
    }
    for (int f = 0; f < n;)
    {
        double stretch = n - f;
        if (slope > 0.0)
            stretch = std::min(stretch, fraction / slope + 1.0);
        else if (slope < 0.0)
            stretch = std::min(stretch, std::ceil((1.0 - fraction) / -slope));
        const int m = std::max(1, (int) stretch);
        interpolate<wide>(l.buffer + index, y + f, m, fraction, slope);
        f += m;
        index += m;
        fraction -= slope * m;
        if (fraction < 0.0)
        {
            fraction += 1.0;
            --index;
        }
        else if (fraction >= 1.0)
        {
            fraction -= 1.0;
            ++index;
        }
    }
}

// A block through the diffusers, both sides at once: each stretch up to either buffer's end is
// one plain loop, with no wrap per sample. The output keeps each frame's two sides side by side,
// as the mix takes them. Within a stretch every frame reads and writes slots of its own, so `wide`
// (AVX2) takes two frames at once, each lane through the same operations.
template <bool wide>
void diffuse(FdnReverb::AllPass (&stages)[FdnReverb::numDiffusers], const double* inL, const double* inR, double* out,
             int n) noexcept
{
    static_assert(FdnReverb::numDiffusers == 2);
    auto& a = stages[0];
    auto& b = stages[1];
    const double ga = a.coefficient, gb = b.coefficient;
    for (int done = 0; done < n;)
    {
        const int stretch = std::min({ n - done, a.size - a.pos, b.size - b.pos });
        double* __restrict slotA = a.buffer + 2 * a.pos;
        double* __restrict slotB = b.buffer + 2 * b.pos;
        int f = 0;
        if constexpr (wide)
            for (; f + 2 <= stretch; f += 2)
            {
                const int at = done + f;
                const Quad x = { inL[at], inR[at], inL[at + 1], inR[at + 1] };
                Quad delayedA, delayedB;
                std::memcpy(&delayedA, slotA + 2 * f, sizeof(delayedA));
                const Quad fedA = x + ga * delayedA;
                std::memcpy(slotA + 2 * f, &fedA, sizeof(fedA));
                const Quad between = delayedA - ga * fedA;
                std::memcpy(&delayedB, slotB + 2 * f, sizeof(delayedB));
                const Quad fedB = between + gb * delayedB;
                std::memcpy(slotB + 2 * f, &fedB, sizeof(fedB));
                const Quad diffused = delayedB - gb * fedB;
                std::memcpy(out + 2 * at, &diffused, sizeof(diffused));
            }
        for (; f < stretch; ++f)
        {
            const Pair x = { inL[done + f], inR[done + f] };
            const Pair delayedA = loadPair(slotA + 2 * f);
            const Pair fedA = x + ga * delayedA;
            storePair(slotA + 2 * f, fedA);
            const Pair between = delayedA - ga * fedA;
            const Pair delayedB = loadPair(slotB + 2 * f);
            const Pair fedB = between + gb * delayedB;
            storePair(slotB + 2 * f, fedB);
            storePair(out + 2 * (done + f), delayedB - gb * fedB);
        }
        done += stretch;
        a.pos = a.pos + stretch == a.size ? 0 : a.pos + stretch;
        b.pos = b.pos + stretch == b.size ? 0 : b.pos + stretch;
    }
}

// The matrix for the frames from f on, as many as T holds (a double, a Pair or a Quad), row by
// row: each line's damped and scaled output `a`, the diffused input (left and right of each frame
// side by side), into each line and the two outputs. Per frame the same operations as the matrix
// of two lines at a time it replaces (a lane times 1 or -1 and added is the plain sum or
// difference, to the bit).
template <int N, typename T>
inline void mixRows(const double (*a)[FdnReverb::chunk], const double* input, double* const* into, double* outL,
                    double* outR, double outputGain, int f) noexcept
{
    T v[(size_t) N], sl, sr;
#pragma GCC unroll 8
    for (int i = 0; i < N; ++i)
        std::memcpy(&v[i], a[i] + f, sizeof(T));
    if constexpr (sizeof(T) == sizeof(double))
    {
        sl = input[2 * f];
        sr = input[2 * f + 1];
    }
    else
    {
        T first, second;
        std::memcpy(&first, input + 2 * f, sizeof(T));
        std::memcpy(&second, input + 2 * f + sizeof(T) / sizeof(double), sizeof(T));
        if constexpr (sizeof(T) == sizeof(Pair))
        {
            sl = __builtin_shufflevector(first, second, 0, 2);
            sr = __builtin_shufflevector(first, second, 1, 3);
        }
        else
        {
            sl = __builtin_shufflevector(first, second, 0, 2, 4, 6);
            sr = __builtin_shufflevector(first, second, 1, 3, 5, 7);
        }
    }
    T w[(size_t) N], left, right;
    if constexpr (N == 8)
    {
        left = (((v[0] + v[2]) + v[4]) + v[6]) * outputGain;
        right = (((v[1] - v[3]) + v[5]) - v[7]) * outputGain;
        const T c[(size_t) N] = { v[0] + v[1], v[0] - v[1], v[2] + v[3], v[2] - v[3],
                                  v[4] + v[5], v[4] - v[5], v[6] + v[7], v[6] - v[7] };
        const T d0 = c[0] + c[2], d1 = c[1] + c[3], d2 = c[0] - c[2], d3 = c[1] - c[3];
        const T d4 = c[4] + c[6], d5 = c[5] + c[7], d6 = c[4] - c[6], d7 = c[5] - c[7];
        w[0] = d0 + d4;
        w[1] = d1 + d5;
        w[4] = d0 - d4;
        w[5] = d1 - d5;
        w[2] = d2 + d6;
        w[3] = d3 + d7;
        w[6] = d2 - d6;
        w[7] = d3 - d7;
    }
    else
    {
        // The room's butterfly across the pairs comes first; its output gain is one.
        const T b0 = v[0] + v[2], b1 = v[1] + v[3], b2 = v[0] - v[2], b3 = v[1] - v[3];
        left = b0;
        right = b3;
        w[0] = b0 + b1;
        w[1] = b0 - b1;
        w[2] = b2 + b3;
        w[3] = b2 - b3;
    }
    const auto put = [f](double* to, const T& value) { std::memcpy(to + f, &value, sizeof(T)); };
    put(outL, left);
    put(outR, right);
#pragma GCC unroll 2
    for (int i = 0; i < N; i += 4)
    {
        put(into[i], w[i] + sl);
        put(into[i + 1], w[i + 1] + sr);
        put(into[i + 2], w[i + 2] + sl);
        put(into[i + 3], w[i + 3] - sr);
    }
}

// Damps and scales each line's output, sums the outputs, and writes the unnormalised Hadamard
// transform of them plus the input into each line (`into`). Of every four lines 0 and 2 take and give the left
// side, 1 and 3 the right, line 3 with its sign turned: that input is a mode of the matrix, so a
// mono input's bass comes out in phase on both sides. The damping runs frame by frame, two lines at
// a time; the matrix then several frames at a time (`wide`: four, AVX2).
template <int N, bool wide>
void mixFrames(FdnReverb& r, const double (*y)[FdnReverb::chunk], double* const* into, const double* input,
               double* outL, double* outR, int n) noexcept
{
    constexpr std::size_t pairs = N / 2;
    Pair low[pairs], gain[pairs], damp[pairs];
    for (std::size_t p = 0; p < pairs; ++p)
    {
        const auto& a = r.line[2 * p];
        const auto& b = r.line[2 * p + 1];
        low[p] = Pair { a.low, b.low };
        gain[p] = Pair { a.gain, b.gain };
        damp[p] = Pair { a.damp, b.damp };
    }
    double scaled[(size_t) N][(size_t) FdnReverb::chunk];
    for (int f = 0; f < n; ++f)
    {
#pragma GCC unroll 4
        for (std::size_t p = 0; p < pairs; ++p)
        {
            const Pair read = { y[2 * p][f], y[2 * p + 1][f] };
            low[p] = read + damp[p] * (low[p] - read);
            const Pair v = low[p] * gain[p];
            scaled[2 * p][f] = v[0];
            scaled[2 * p + 1][f] = v[1];
        }
    }
    for (std::size_t p = 0; p < pairs; ++p)
    {
        r.line[2 * p].low = low[p][0];
        r.line[2 * p + 1].low = low[p][1];
    }
    int f = 0;
    if constexpr (wide)
        for (; f + 4 <= n; f += 4)
            mixRows<N, Quad>(scaled, input, into, outL, outR, r.outputGain, f);
    for (; f + 2 <= n; f += 2)
        mixRows<N, Pair>(scaled, input, into, outL, outR, r.outputGain, f);
    for (; f < n; ++f)
        mixRows<N, double>(scaled, input, into, outL, outR, r.outputGain, f);
}
} // namespace

int FdnReverb::memoryNeeded(double sampleRate) noexcept
{
    return std::max(memoryFor(room, sampleRate), memoryFor(hall, sampleRate));
}

void FdnReverb::reset(int newKind, double rate, double* newMemory, bool memoryIsZero) noexcept
{
    kind = newKind == hall ? hall : room;
    lines = kind == hall ? 8 : 4;
    sampleRate = rate;
    layOut(newMemory);
    feedback = -1.0;
    cutoff = -1.0;
    outputGain = kind == hall ? hallOutputGain : 1.0;
    swayDepth = swaySamples * rate / baseRate;
    turnFrames = 0;
    clear(memoryIsZero);
}

void FdnReverb::layOut(double* newMemory) noexcept
{
    memory = newMemory;
    double* next = newMemory;
    idleAfter = chunk;
    for (int i = 0; i < lines; ++i)
    {
        auto& l = line[i];
        l.length = lengthAt(kind == hall ? hallLengths[i] : roomLengths[i], sampleRate);
        l.size = l.length + swayRoom(sampleRate);
        l.buffer = next;
        next += l.size + guard;
        idleAfter = std::max(idleAfter, l.size + chunk);
    }
    diffusersIdleAfter = chunk;
    for (int n = 0; n < numDiffusers; ++n)
    {
        auto& a = diffuser[n];
        a.size = diffuserSize(n, sampleRate);
        diffusersIdleAfter = std::max(diffusersIdleAfter, a.size + chunk);
        a.coefficient = std::pow(0.001, a.size / (diffuserDecay * sampleRate));
        a.buffer = next;
        next += 2 * a.size;
    }
    memoryUsed = (int) (next - newMemory);
}

void FdnReverb::clear(bool memoryIsZero) noexcept
{
    if (! memoryIsZero)
        std::fill(memory, memory + memoryUsed, 0.0);
    for (int i = 0; i < lines; ++i)
    {
        auto& l = line[i];
        l.pos = 0;
        l.low = 0.0;
        // The lines start spread around the circle, so their sways never move together.
        const double phase = twoPi * i * 3.0 / lines + 0.4 * i;
        l.swayCos = std::cos(phase);
        l.swaySin = std::sin(phase);
        l.swayOffset = swayDepth * l.swaySin;
    }
    for (auto& a : diffuser)
        a.pos = 0;
    quietFrames = 0;
    diffuserQuietFrames = diffusersIdleAfter;
    idle = true;
    diffusersQuiet = true;
}

void FdnReverb::setDecay(double newFeedback, double newCutoff) noexcept
{
    newFeedback = std::clamp(newFeedback, 0.0, 0.999);
    if (newFeedback == feedback && newCutoff == cutoff)
        return;
    feedback = newFeedback;
    cutoff = newCutoff;
    const double hz = std::clamp(newCutoff, 20.0, 0.49 * sampleRate);
    const double c = std::cos(twoPi * hz / sampleRate);
    // The matrix is unnormalised: its 1 / sqrt(lines) rides in the gains.
    const double reference = (kind == hall ? hallReference : roomReference) * sampleRate;
    const double norm = 1.0 / std::sqrt((double) lines);
    for (int i = 0; i < lines; ++i)
    {
        auto& l = line[i];
        const double passes = l.length / reference;
        l.gain = norm * std::pow(feedback, passes);
        // The one-pole whose power at the cutoff is half per reference time: the pole p of
        // (1 - p)^2 / (1 - 2 p c + p^2) = g, for g = 0.5^passes.
        const double g = std::pow(0.5, passes);
        const double b = (1.0 - g * c) / (1.0 - g);
        l.damp = b - std::sqrt(b * b - 1.0);
    }
}

void FdnReverb::process(const double* inL, const double* inR, double* outL, double* outR, int frames,
                        double newFeedback, double newCutoff) noexcept
{
    setDecay(newFeedback, newCutoff);
    for (int done = 0; done < frames;)
    {
        const int n = std::min(chunk, frames - done);
        if (cpuRunsAvx2)
            processChunkAvx2(inL + done, inR + done, outL + done, outR + done, n);
        else
            processChunk<false>(inL + done, inR + done, outL + done, outR + done, n);
        done += n;
    }
}

void FdnReverb::setTurn(int n) noexcept
{
    turnFrames = n;
    for (int i = 0; i < lines; ++i)
    {
        const double angle = twoPi * swayHz[i] * n / sampleRate;
        line[i].turnCos = std::cos(angle);
        line[i].turnSin = std::sin(angle);
    }
}

template <bool avx2>
void FdnReverb::readLines(double (*y)[chunk], int n) noexcept
{
    if (n != turnFrames)
        setTurn(n);
    for (int i = 0; i < lines; ++i)
    {
        auto& l = line[i];
        const double c = l.swayCos * l.turnCos - l.swaySin * l.turnSin;
        const double s = l.swaySin * l.turnCos + l.swayCos * l.turnSin;
        // Keeps the phasor on the unit circle against rounding.
        const double norm = 1.5 - 0.5 * (c * c + s * s);
        l.swayCos = c * norm;
        l.swaySin = s * norm;
        const double to = swayDepth * l.swaySin;
        readSwaying<avx2>(l, l.swayOffset, to, y[i], n);
        l.swayOffset = to;
    }
}

void FdnReverb::writeLines(const double (*y)[chunk], int n) noexcept
{
    for (int i = 0; i < lines; ++i)
    {
        auto& l = line[i];
        const bool wraps = l.pos + n > l.size;
        if (wraps)
        {
            const int first = l.size - l.pos;
            std::copy_n(y[i], first, l.buffer + l.pos);
            std::copy_n(y[i] + first, n - first, l.buffer);
        }
        if (l.pos < guard || wraps)
            std::copy_n(l.buffer, guard, l.buffer + l.size);
        l.pos = l.pos + n >= l.size ? l.pos + n - l.size : l.pos + n;
    }
}

// The AVX2 build of a chunk: the same operations on the same vectors (no fused multiply-adds), so
// the same values to the bit; the three-operand forms and four-lane reads only make it cheaper.
__attribute__((target("avx2"), flatten)) void FdnReverb::processChunkAvx2(const double* inL, const double* inR,
                                                                          double* outL, double* outR, int n) noexcept
{
    processChunk<true>(inL, inR, outL, outR, n);
}

template <bool avx2>
void FdnReverb::processChunk(const double* inL, const double* inR, double* outL, double* outR, int n) noexcept
{
    bool silent = true;
    for (int f = 0; f < n && silent; ++f)
        silent = std::abs(inL[f]) < silentInput && std::abs(inR[f]) < silentInput;
    if (idle && silent)
    {
        std::fill(outL, outL + n, 0.0);
        std::fill(outR, outR + n, 0.0);
        return;
    }
    idle = false;

    double sides[2 * chunk]; // the diffused input, left and right of each frame side by side
    double diffusedPeak = 0.0;
    if (silent && diffusersQuiet)
    {
        std::fill(sides, sides + 2 * n, 0.0);
    }
    else
    {
        diffuse<avx2>(diffuser, inL, inR, sides, n);
        if (silent)
            for (int k = 0; k < 2 * n; ++k)
                diffusedPeak = std::max(diffusedPeak, std::abs(sides[k]));
        // An all-pass gives out all it holds within one loop: quiet output for longer than that
        // means it holds nothing. Left alone it would ring on into denormals under a long tail.
        diffuserQuietFrames = silent && diffusedPeak < goneTail ? diffuserQuietFrames + n : 0;
        diffusersQuiet = diffuserQuietFrames >= diffusersIdleAfter;
        if (diffusersQuiet)
            for (auto& a : diffuser)
                std::fill(a.buffer, a.buffer + 2 * a.size, 0.0);
    }

    // Every line is longer than a chunk, so the whole chunk can be read before any of it is written.
    // The mix writes straight into each line, or where the chunk wraps around the line's end into
    // the read rows, copied over after.
    double y[maxLines][chunk];
    double* into[maxLines];
    readLines<avx2>(y, n);
    for (int i = 0; i < lines; ++i)
        into[i] = line[i].pos + n <= line[i].size ? line[i].buffer + line[i].pos : y[i];
    if (lines == 8)
        mixFrames<8, avx2>(*this, y, into, sides, outL, outR, n);
    else
        mixFrames<4, avx2>(*this, y, into, sides, outL, outR, n);

    // Everything written into the lines counts, not just the filters' last states: a click passes
    // through those between two chunk ends. Only a tail that seems gone needs the look.
    double tail = diffusedPeak;
    for (int i = 0; i < lines; ++i)
        tail = std::max(tail, std::abs(line[i].low));
    if (silent && tail < goneTail)
        for (int i = 0; i < lines; ++i)
            for (int f = 0; f < n; ++f)
                tail = std::max(tail, std::abs(into[i][f]));
    writeLines(y, n);
    quietFrames = silent && tail < goneTail ? quietFrames + n : 0;
    if (quietFrames >= idleAfter)
        clear();
}
} // namespace quillon::dsp

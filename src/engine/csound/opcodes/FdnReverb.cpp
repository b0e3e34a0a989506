#include "engine/csound/opcodes/FdnReverb.h"

#include <algorithm>
#include <cmath>

namespace quillon::dsp
{
namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr double baseRate = 44100.0;

// Line lengths in samples at 44.1 kHz, all prime so that no two share a resonance.
constexpr int roomLengths[] = { 1447, 1811, 2239, 2593 };
constexpr int hallLengths[] = { 1601, 1789, 1999, 2237, 2503, 2797, 3137, 3499 };
// The time over which the feedback value is the loop gain: the room's own, and for the hall the
// one that gives the decay times the send reverbs always had.
constexpr double roomReference = 0.068;
constexpr double hallReference = 0.069;
constexpr double hallOutputGain = 0.75;
// The hall's lines are shorter than the old reverb's: a little more cutoff gives the same colour.
constexpr double hallCutoffScale = 1.15;
// Two hall lines, one per side, sway by a few samples at a slow rate, in quadrature.
constexpr int modulatedA = 2, modulatedB = 5;
constexpr double modulationSamples = 8.0;
constexpr double modulationHz = 0.37;
// Diffusers: loop seconds, each with an 80 ms decay.
constexpr double diffuserSeconds[] = { 0.0047, 0.0019, 0.0053, 0.0023 };
constexpr double diffuserDecay = 0.08;
// Below these the input counts as silent and the tail as gone (-200 and -180 dB).
constexpr double silentInput = 1e-10;
constexpr double goneTail = 1e-9;

bool isPrime (int n) noexcept
{
    if (n < 2)
        return false;
    for (int d = 2; d * d <= n; ++d)
        if (n % d == 0)
            return false;
    return true;
}

// A length at another rate stays prime.
int lengthAt (int samplesAtBase, double sampleRate) noexcept
{
    const int target = std::max (3, (int) std::lround (samplesAtBase * sampleRate / baseRate));
    for (int d = 0;; ++d)
    {
        if (isPrime (target - d))
            return target - d;
        if (isPrime (target + d))
            return target + d;
    }
}

int modulationDepth (double sampleRate) noexcept
{
    return (int) std::ceil (modulationSamples * sampleRate / baseRate);
}

int diffuserSize (int n, double sampleRate) noexcept
{
    return std::max (1, (int) std::lround (diffuserSeconds[n] * sampleRate));
}

int memoryFor (int kind, double sampleRate) noexcept
{
    int total = 0;
    const int lines = kind == FdnReverb::hall ? 8 : 4;
    for (int i = 0; i < lines; ++i)
        total += lengthAt (kind == FdnReverb::hall ? hallLengths[i] : roomLengths[i], sampleRate);
    if (kind == FdnReverb::hall)
        total += 2 * (modulationDepth (sampleRate) + 2);
    for (int n = 0; n < FdnReverb::numDiffusers; ++n)
        total += diffuserSize (n, sampleRate);
    return total;
}

// A block through an all-pass: each stretch up to the buffer's end is one plain loop, with no
// wrap per sample.
void allPass (FdnReverb::AllPass& a, const double* __restrict in, double* __restrict out, int n) noexcept
{
    const double g = a.coefficient;
    for (int done = 0; done < n;)
    {
        const int stretch = std::min (n - done, a.size - a.pos);
        double* __restrict slot = a.buffer + a.pos;
        for (int f = 0; f < stretch; ++f)
        {
            const double delayed = slot[f];
            const double fed = in[done + f] + g * delayed;
            slot[f] = fed;
            out[done + f] = delayed - g * fed;
        }
        done += stretch;
        a.pos += stretch;
        if (a.pos == a.size)
            a.pos = 0;
    }
}

inline void butterfly (double& a, double& b) noexcept
{
    const double sum = a + b;
    b = a - b;
    a = sum;
}

// In-place unnormalised Hadamard transform, spelled out: the compiler leaves loops of it rolled.
template <int N>
inline void hadamard (double* v) noexcept
{
    butterfly (v[0], v[1]);
    butterfly (v[2], v[3]);
    butterfly (v[0], v[2]);
    butterfly (v[1], v[3]);
    if constexpr (N == 8)
    {
        butterfly (v[4], v[5]);
        butterfly (v[6], v[7]);
        butterfly (v[4], v[6]);
        butterfly (v[5], v[7]);
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k)
            butterfly (v[k], v[k + 4]);
    }
}

// Of every four lines 0 and 2 take and give the left side, 1 and 3 the right, line 3 with its sign
// turned: that input is a mode of the matrix, so a mono input's bass comes out in phase on both sides.
template <int N>
void mixFrames (FdnReverb& r, double (*y)[FdnReverb::chunk], const double* left, const double* right, double* outL,
                double* outR, int n) noexcept
{
    double low[FdnReverb::maxLines], gain[FdnReverb::maxLines];
    for (int i = 0; i < N; ++i)
    {
        low[i] = r.line[i].low;
        gain[i] = r.line[i].gain;
    }
    const double damp = r.damp, outputGain = r.outputGain;
    for (int f = 0; f < n; ++f)
    {
        double v[FdnReverb::maxLines];
#pragma GCC unroll 8
        for (int i = 0; i < N; ++i)
        {
            low[i] = y[i][f] + damp * (low[i] - y[i][f]);
            v[i] = low[i] * gain[i];
        }
        double sumL = 0.0, sumR = 0.0;
#pragma GCC unroll 2
        for (int i = 0; i < N; i += 4)
        {
            sumL += v[i] + v[i + 2];
            sumR += v[i + 1] - v[i + 3];
        }
        outL[f] = sumL * outputGain;
        outR[f] = sumR * outputGain;
        hadamard<N> (v);
#pragma GCC unroll 2
        for (int i = 0; i < N; i += 4)
        {
            y[i][f] = v[i] + left[f];
            y[i + 1][f] = v[i + 1] + right[f];
            y[i + 2][f] = v[i + 2] + left[f];
            y[i + 3][f] = v[i + 3] - right[f];
        }
    }
    for (int i = 0; i < N; ++i)
        r.line[i].low = low[i];
}
} // namespace

int FdnReverb::memoryNeeded (double sampleRate) noexcept
{
    return std::max (memoryFor (room, sampleRate), memoryFor (hall, sampleRate));
}

void FdnReverb::reset (int newKind, double rate, double* newMemory) noexcept
{
    kind = newKind == hall ? hall : room;
    lines = kind == hall ? 8 : 4;
    sampleRate = rate;
    layOut (newMemory);
    feedback = -1.0;
    cutoff = -1.0;
    outputGain = kind == hall ? hallOutputGain : 1.0;
    modPhase = 0.0;
    modStep = twoPi * modulationHz / rate;
    modDepth = kind == hall ? modulationSamples * rate / baseRate : 0.0;
    clear();
}

void FdnReverb::layOut (double* newMemory) noexcept
{
    memory = newMemory;
    double* next = newMemory;
    const int depth = modulationDepth (sampleRate);
    idleAfter = chunk;
    for (int i = 0; i < lines; ++i)
    {
        auto& l = line[i];
        l.length = lengthAt (kind == hall ? hallLengths[i] : roomLengths[i], sampleRate);
        const bool modulated = kind == hall && (i == modulatedA || i == modulatedB);
        l.size = l.length + (modulated ? depth + 2 : 0);
        l.buffer = next;
        next += l.size;
        idleAfter = std::max (idleAfter, l.size + chunk);
    }
    for (int n = 0; n < numDiffusers; ++n)
    {
        auto& a = diffuser[n];
        a.size = diffuserSize (n, sampleRate);
        a.coefficient = std::pow (0.001, a.size / (diffuserDecay * sampleRate));
        a.buffer = next;
        next += a.size;
    }
    memoryUsed = (int) (next - newMemory);
}

void FdnReverb::clear() noexcept
{
    std::fill (memory, memory + memoryUsed, 0.0);
    for (int i = 0; i < lines; ++i)
    {
        line[i].pos = 0;
        line[i].low = 0.0;
    }
    for (auto& a : diffuser)
        a.pos = 0;
    quietFrames = 0;
    idle = true;
    diffusersQuiet = true;
}

void FdnReverb::setDecay (double newFeedback, double newCutoff) noexcept
{
    newFeedback = std::clamp (newFeedback, 0.0, 0.999);
    if (newFeedback == feedback && newCutoff == cutoff)
        return;
    feedback = newFeedback;
    cutoff = newCutoff;
    const double hz = std::clamp (newCutoff * (kind == hall ? hallCutoffScale : 1.0), 20.0, 0.49 * sampleRate);
    // The matrix is unnormalised: its 1 / sqrt(lines) rides in the gains.
    const double reference = (kind == hall ? hallReference : roomReference) * sampleRate;
    const double norm = 1.0 / std::sqrt ((double) lines);
    for (int i = 0; i < lines; ++i)
        line[i].gain = norm * std::pow (feedback, line[i].length / reference);
    const double b = 2.0 - std::cos (twoPi * hz / sampleRate);
    damp = b - std::sqrt (b * b - 1.0);
}

void FdnReverb::process (const double* inL, const double* inR, double* outL, double* outR, int frames,
                         double newFeedback, double newCutoff) noexcept
{
    setDecay (newFeedback, newCutoff);
    for (int done = 0; done < frames;)
    {
        const int n = std::min (chunk, frames - done);
        processChunk (inL + done, inR + done, outL + done, outR + done, n);
        done += n;
    }
}

// Reads the two modulated lines, their delays moving linearly across the chunk.
void FdnReverb::sway (double (*y)[chunk], int n) noexcept
{
    const double swayFrom = modDepth * std::sin (modPhase), swayFromB = modDepth * std::cos (modPhase);
    modPhase += modStep * n;
    if (modPhase > twoPi)
        modPhase -= twoPi;
    const double swayTo = modDepth * std::sin (modPhase), swayToB = modDepth * std::cos (modPhase);
    for (const int i : { modulatedA, modulatedB })
    {
        auto& l = line[i];
        const double from = i == modulatedA ? swayFrom : swayFromB;
        const double step = ((i == modulatedA ? swayTo : swayToB) - from) / n;
        // The read point runs one sample per frame less the sway's slope; it stays within the
        // buffer, which holds the longest delay plus two.
        double read = l.pos - (l.length + from);
        if (read < 0.0)
            read += l.size;
        const double advance = 1.0 - step;
        double* buffer = l.buffer;
        for (int f = 0; f < n; ++f)
        {
            const int i0 = (int) read;
            const double fraction = read - i0;
            const int i1 = i0 + 1 == l.size ? 0 : i0 + 1;
            y[i][f] = buffer[i0] + (buffer[i1] - buffer[i0]) * fraction;
            read += advance;
            if (read >= l.size)
                read -= l.size;
        }
    }
}

void FdnReverb::processChunk (const double* inL, const double* inR, double* outL, double* outR, int n) noexcept
{
    bool silent = true;
    for (int f = 0; f < n && silent; ++f)
        silent = std::abs (inL[f]) < silentInput && std::abs (inR[f]) < silentInput;
    if (idle && silent)
    {
        std::fill (outL, outL + n, 0.0);
        std::fill (outR, outR + n, 0.0);
        return;
    }
    idle = false;

    double left[chunk], right[chunk];
    double diffusedPeak = 0.0;
    if (silent && diffusersQuiet)
    {
        std::fill (left, left + n, 0.0);
        std::fill (right, right + n, 0.0);
    }
    else
    {
        double between[chunk];
        allPass (diffuser[0], inL, between, n);
        allPass (diffuser[1], between, left, n);
        allPass (diffuser[2], inR, between, n);
        allPass (diffuser[3], between, right, n);
        if (silent)
            for (int f = 0; f < n; ++f)
                diffusedPeak = std::max (diffusedPeak, std::max (std::abs (left[f]), std::abs (right[f])));
        // Left alone the diffusers would ring on into denormals under a long tail.
        diffusersQuiet = silent && diffusedPeak < goneTail;
        if (diffusersQuiet)
            for (auto& a : diffuser)
                std::fill (a.buffer, a.buffer + a.size, 0.0);
    }

    // Every line is longer than a chunk, so the whole chunk can be read before any of it is written.
    double y[maxLines][chunk];
    if (kind == hall)
        sway (y, n);
    for (int i = 0; i < lines; ++i)
    {
        auto& l = line[i];
        if (l.size == l.length)
        {
            const int first = std::min (n, l.size - l.pos);
            std::copy_n (l.buffer + l.pos, first, y[i]);
            std::copy_n (l.buffer, n - first, y[i] + first);
        }
    }
    if (lines == 8)
        mixFrames<8> (*this, y, left, right, outL, outR, n);
    else
        mixFrames<4> (*this, y, left, right, outL, outR, n);

    double tail = diffusedPeak;
    for (int i = 0; i < lines; ++i)
    {
        auto& l = line[i];
        const int first = std::min (n, l.size - l.pos);
        std::copy_n (y[i], first, l.buffer + l.pos);
        std::copy_n (y[i] + first, n - first, l.buffer);
        l.pos = l.pos + n >= l.size ? l.pos + n - l.size : l.pos + n;
        tail = std::max (tail, std::abs (l.low));
    }

    quietFrames = silent && tail < goneTail ? quietFrames + n : 0;
    if (quietFrames >= idleAfter)
        clear();
}
} // namespace quillon::dsp

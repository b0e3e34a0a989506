#include "engine/csound/opcodes/SendOutput.h"

#include <cmath>
#include <cstring>

#include <immintrin.h>

#include "support/CpuFeatures.h"

namespace quillon::dsp
{
namespace
{
// Csound's own value of two pi, which rms's coefficients start from.
constexpr double csoundTwoPi = 2.0 * 3.14159265358979323846;
constexpr double glideSeconds = 0.002;
constexpr double levelHz = 20.0;

// clip's method 0 at limit 4 (its argument 0.5): linear up to 2, soft towards 3, 3 beyond 4.
constexpr double clipLimit = 4.0;
constexpr double clipKnee = 0.5 * clipLimit;
constexpr double clipTop = (clipLimit + clipKnee) * 0.5;

inline double clipped(double x, double curve) noexcept
{
    if (x >= 0.0)
    {
        if (x > clipLimit)
            return clipTop;
        if (x > clipKnee)
            return clipKnee + (x - clipKnee) / (1.0 + (x - clipKnee) * (x - clipKnee) * curve);
        return x;
    }
    if (x < -clipLimit)
        return -clipTop;
    if (-x > clipKnee)
        return -clipKnee + (x + clipKnee) / (1.0 + (x + clipKnee) * (x + clipKnee) * curve);
    return x;
}

using Pair = double __attribute__((vector_size(16)));
using Quad = double __attribute__((vector_size(32)));

// By reference: the plain build passes no AVX vector by value.
template <typename V>
inline void load(V& v, const double* at) noexcept
{
    std::memcpy(&v, at, sizeof(v));
}

template <typename V>
inline void store(double* at, const V& v) noexcept
{
    std::memcpy(at, &v, sizeof(v));
}

// Whether every sample of both is within the clip's knee (where it passes the sample unchanged).
inline bool withinKnee(const Pair& l, const Pair& r) noexcept
{
    const Pair knee = { clipKnee, clipKnee };
    const Pair m = (Pair) ((l <= knee) & (l >= -knee) & (r <= knee) & (r >= -knee));
    return _mm_movemask_pd((__m128d) m) == 3;
}

__attribute__((target("avx2"))) inline bool withinKnee(const Quad& l, const Quad& r) noexcept
{
    const Quad knee = { clipKnee, clipKnee, clipKnee, clipKnee };
    const Quad m = (Quad) ((l <= knee) & (l >= -knee) & (r <= knee) & (r >= -knee));
    return _mm256_movemask_pd((__m256d) m) == 15;
}

// The clip, the volume, the mix and the level's running mean square: the same operations as one
// frame at a time, a vector of frames at a time where the clip leaves them unchanged (the level
// runs on frame by frame).
template <typename V>
inline double sendOut(const double* left, const double* right, int frames, double g, double curve, double take,
                      double keep, double q, double* mixLeft, double* mixRight) noexcept
{
    const auto one = [=, &q](int i) {
        const double l = clipped(left[i], curve) * g;
        const double r = clipped(right[i], curve) * g;
        mixLeft[i] += l;
        mixRight[i] += r;
        const double both = l + r;
        q = take * (both * both) + keep * q;
    };
    constexpr int lanes = sizeof(V) / sizeof(double);
    int i = 0;
    for (; i + lanes <= frames; i += lanes)
    {
        V l, r, mixedLeft, mixedRight;
        load(l, left + i);
        load(r, right + i);
        if (! withinKnee(l, r))
        {
            for (int k = 0; k < lanes; ++k)
                one(i + k);
            continue;
        }
        const V gl = l * g;
        const V gr = r * g;
        load(mixedLeft, mixLeft + i);
        load(mixedRight, mixRight + i);
        store(mixLeft + i, mixedLeft + gl);
        store(mixRight + i, mixedRight + gr);
        const V both = gl + gr;
        double fed[(size_t) lanes];
        const V squares = take * (both * both);
        store(fed, squares);
        for (int k = 0; k < lanes; ++k)
            q = fed[k] + keep * q;
    }
    for (; i < frames; ++i)
        one(i);
    return q;
}

__attribute__((target("avx2"), flatten)) double sendOutAvx2(const double* left, const double* right, int frames,
                                                            double g, double curve, double take, double keep, double q,
                                                            double* mixLeft, double* mixRight) noexcept
{
    return sendOut<Quad>(left, right, frames, g, curve, take, keep, q, mixLeft, mixRight);
}
} // namespace

void SendOutput::reset(double sampleRate, double controlRate) noexcept
{
    gain = 0.0;
    gainKeep = std::pow(0.5, (1.0 / controlRate) / glideSeconds);
    gainTake = 1.0 - gainKeep;
    power = 0.0;
    const double b = 2.0 - std::cos(levelHz * (csoundTwoPi / sampleRate));
    powerKeep = b - std::sqrt(b * b - 1.0);
    powerTake = 1.0 - powerKeep;
}

double SendOutput::process(const double* left, const double* right, int frames, double gainTo, double* mixLeft,
                           double* mixRight) noexcept
{
    gain = gainTake * gainTo + gainKeep * gain;
    double curve = 1.0 / (clipLimit - clipKnee);
    curve = curve * curve;
    power = (cpuRunsAvx2 ? sendOutAvx2 : sendOut<Pair>) (left, right, frames, gain, curve, powerTake, powerKeep, power,
                                                         mixLeft, mixRight);
    return std::sqrt(power);
}
} // namespace quillon::dsp

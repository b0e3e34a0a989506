#pragma once

#include <cstdint>

namespace quillon
{
// The hyperbolic tangent of several floats at once, to the bit what the system's maths library
// gives for std::tanh of each (a float tanh built on expm1, as Debian's glibc has it). Every branch
// of that routine is taken by every lane and the lane's own result picked, so the steps, their order
// and their rounding stay those of the library: the master bus's saturation sounds as it did, at a
// fraction of the cost of two library calls a sample. Only plain float arithmetic: a build that
// fused multiplies and adds would round differently (the tests compare with std::tanh).
namespace tanhlanes
{
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));
using UInt4 = uint32_t __attribute__((vector_size(16)));
using Float8 = float __attribute__((vector_size(32)));
using Int8 = int32_t __attribute__((vector_size(32)));
using UInt8 = uint32_t __attribute__((vector_size(32)));

template <int lanes>
struct Vectors;
template <>
struct Vectors<4>
{
    using Float = Float4;
    using Int = Int4;
    using UInt = UInt4;
};
template <>
struct Vectors<8>
{
    using Float = Float8;
    using Int = Int8;
    using UInt = UInt8;
};

// Eight lanes are compiled only into functions for processors that have them; the functions here
// are always inlined into those, so their vectors never pass through a call.
#define QUILLON_LANES inline __attribute__((always_inline))

template <typename Float, typename Int>
QUILLON_LANES Float select(Int mask, Float a, Float b) noexcept
{
    return (Float) ((mask & (Int) a) | (~mask & (Int) b));
}

// expm1 of arguments in (-2, 0) and [2, 44), the two ranges tanh asks for.
template <int lanes>
QUILLON_LANES typename Vectors<lanes>::Float expm1Of(typename Vectors<lanes>::Float a) noexcept
{
    using Float = typename Vectors<lanes>::Float;
    using Int = typename Vectors<lanes>::Int;
    using UInt = typename Vectors<lanes>::UInt;
    const Float one = Float {} + 1.0f;
    const Int bits = (Int) a;
    const Int hx = bits & 0x7fffffff;
    const Int negative = bits < 0;
    const Int reduce = hx > 0x3eb17218; // |a| > ln2 / 2
    const Int nearOne = hx < 0x3f851592; // |a| < 1.5 ln2: k is -1 (a is never that small above 0)
    const Int tiny = hx < 0x33000000; // |a| < 2^-25: expm1 (a) is a
    const Int rounded =
        __builtin_convertvector(1.4426950216e+00f * a + select(negative, Float {} - 0.5f, Float {} + 0.5f), Int);
    const Int k = reduce & select(nearOne, Int {} - 1, rounded);

    // a = k ln2 + x + c, with ln2 in two parts so that k ln2_hi is exact.
    const Float kf = __builtin_convertvector(k, Float);
    const Float hi = a - kf * 6.9313812256e-01f;
    const Float lo = kf * 9.0580006145e-06f;
    const Float reduced = hi - lo;
    const Float x = select(reduce, reduced, a);
    const Float c = select(reduce, (hi - reduced) - lo, Float {});

    const Float hfx = 0.5f * x;
    const Float hxs = x * hfx;
    const Float r1 =
        one
        + hxs
              * (-3.3333335072e-02f
                 + hxs
                       * (1.5873016091e-03f
                          + hxs * (-7.9365076090e-05f + hxs * (4.0082177293e-06f + hxs * -2.0109921195e-07f))));
    const Float t = 3.0f - r1 * hfx;
    const Float e = hxs * ((r1 - t) / (6.0f - x * t));
    const Float whenZero = select(tiny, a, x - (x * e - hxs));

    Float e2 = x * (e - c) - c;
    e2 -= hxs;
    const Float whenMinusOne = 0.5f * (x - e2) - 0.5f;

    // Otherwise y = 1 + expm1 (x) with 2^-k taken off (or 1 added) as the library does,
    // scaled by 2^k through the exponent bits.
    const Int far = (k <= -2) | (k > 56);
    const Int high = (k >= 23) & ~far;
    const Float twoToMinusK = (Float) (Int) ((UInt) (127 - k) << 23);
    const Float yFar = one - (e2 - x);
    const Float yMid = (one - twoToMinusK) - (e2 - x);
    const Float yHigh = (x - (e2 + twoToMinusK)) + one;
    const Float y = (Float) ((Int) select(high, yHigh, select(far, yFar, yMid)) + (Int) ((UInt) k << 23));
    const Float whenOther = select(far, y - one, y);

    return select(k == 0, whenZero, select(k == -1, whenMinusOne, whenOther));
}

template <int lanes>
QUILLON_LANES typename Vectors<lanes>::Float tanhOf(typename Vectors<lanes>::Float x) noexcept
{
    using Float = typename Vectors<lanes>::Float;
    using Int = typename Vectors<lanes>::Int;
    const Float one = Float {} + 1.0f, two = Float {} + 2.0f;
    const Int bits = (Int) x;
    const Int sign = bits & (int32_t) 0x80000000;
    const Int ix = bits & 0x7fffffff;
    const Float ax = (Float) ix;
    const Int fromOne = ix >= 0x3f800000;
    // From 1 up: 1 - 2 / (expm1 (2|x|) + 2); below: -t / (t + 2) with t = expm1 (-2|x|).
    const Float t = expm1Of<lanes>(select(fromOne, two * ax, -two * ax));
    const Float q = select(fromOne, two, -t) / (t + two);
    Float r = (Float) ((Int) select(fromOne, one - q, q) ^ sign);
    r = select(ix < 0x24000000, x * (one + x), r);
    r = select(ix == 0, x, r);
    r = select(ix >= 0x41b00000, (Float) ((Int) one | sign), r); // from 22 up, and infinities: +-1
    r = select(ix > 0x7f800000, x + x, r);
    return r;
}

#undef QUILLON_LANES

// x[i] = std::tanh (x[i]) * gain for i < count; x has room up to the next multiple of eight, and
// what lies past count is overwritten. Eight lanes only on processors that have AVX2.
void tanhTimesGainFourLanes(float* x, int count, float gain) noexcept;
void tanhTimesGainEightLanes(float* x, int count, float gain) noexcept;
bool hasEightLanes() noexcept;
} // namespace tanhlanes

// The widest of the above that the processor runs.
void tanhTimesGain(float* x, int count, float gain) noexcept;
} // namespace quillon

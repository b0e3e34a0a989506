#pragma once

#include <cstdint>

namespace quillon
{
// The hyperbolic tangent of four floats at once, to the bit what the system's maths library gives
// for std::tanh of each (a float tanh built on expm1, as Debian's glibc has it). Every branch of
// that routine is taken by every lane and the lane's own result picked, so the steps, their order
// and their rounding stay those of the library: the master bus's saturation sounds as it did, at a
// fraction of the cost of two library calls a sample. Only plain float arithmetic: a build that
// fused multiplies and adds would round differently (the master bus tests compare with std::tanh).
namespace tanhlanes
{
    using Float4 = float __attribute__ ((vector_size (16)));
    using Int4 = int32_t __attribute__ ((vector_size (16)));
    using UInt4 = uint32_t __attribute__ ((vector_size (16)));

    inline Int4 bitsOf (Float4 x) noexcept { return (Int4) x; }
    inline Float4 floatsOf (Int4 x) noexcept { return (Float4) x; }
    inline Float4 splat (float x) noexcept { return Float4 { x, x, x, x }; }
    inline Int4 splat (int32_t x) noexcept { return Int4 { x, x, x, x }; }
    inline Float4 select (Int4 mask, Float4 a, Float4 b) noexcept
    {
        return floatsOf ((mask & bitsOf (a)) | (~mask & bitsOf (b)));
    }
    inline Int4 select (Int4 mask, Int4 a, Int4 b) noexcept { return (mask & a) | (~mask & b); }
    // Adds k to the exponent of x.
    inline Float4 scaleByPowerOfTwo (Float4 x, Int4 k) noexcept { return floatsOf (bitsOf (x) + (Int4) ((UInt4) k << 23)); }

    // expm1 of arguments in (-2, 0) and [2, 44), the two ranges tanh asks for.
    inline Float4 expm1 (Float4 a) noexcept
    {
        const Float4 one = splat (1.0f);
        const Int4 bits = bitsOf (a);
        const Int4 hx = bits & 0x7fffffff;
        const Int4 negative = bits < 0;
        const Int4 reduce = hx > 0x3eb17218;   // |a| > ln2 / 2
        const Int4 nearOne = hx < 0x3f851592;  // |a| < 1.5 ln2: k is +-1
        const Int4 tiny = hx < 0x33000000;     // |a| < 2^-25: expm1 (a) is a
        const Int4 rounded = __builtin_convertvector (1.4426950216e+00f * a + select (negative, splat (-0.5f), splat (0.5f)), Int4);
        const Int4 k = reduce & select (nearOne, select (negative, splat (-1), splat (1)), rounded);

        // a = k ln2 + x + c, with ln2 in two parts so that k ln2_hi is exact.
        const Float4 kf = __builtin_convertvector (k, Float4);
        const Float4 hi = a - kf * 6.9313812256e-01f;
        const Float4 lo = kf * 9.0580006145e-06f;
        const Float4 reduced = hi - lo;
        const Float4 x = select (reduce, reduced, a);
        const Float4 c = select (reduce, (hi - reduced) - lo, Float4 {});

        const Float4 hfx = 0.5f * x;
        const Float4 hxs = x * hfx;
        const Float4 r1 = one + hxs * (-3.3333335072e-02f + hxs * (1.5873016091e-03f + hxs * (-7.9365076090e-05f + hxs * (4.0082177293e-06f + hxs * -2.0109921195e-07f))));
        const Float4 t = 3.0f - r1 * hfx;
        const Float4 e = hxs * ((r1 - t) / (6.0f - x * t));
        const Float4 whenZero = select (tiny, a, x - (x * e - hxs));

        Float4 e2 = x * (e - c) - c;
        e2 -= hxs;
        const Float4 whenMinusOne = 0.5f * (x - e2) - 0.5f;
        const Float4 whenOne = select (x < -0.25f, -2.0f * (e2 - (x + 0.5f)), one + 2.0f * (x - e2));

        const Int4 far = (k <= -2) | (k > 56);
        const Int4 high = (k >= 23) & ~far;
        const Float4 twoToMinusK = floatsOf ((Int4) ((UInt4) (127 - k) << 23));
        const Float4 yFar = one - (e2 - x);
        const Float4 yMid = (one - twoToMinusK) - (e2 - x);
        const Float4 yHigh = (x - (e2 + twoToMinusK)) + one;
        const Float4 y = scaleByPowerOfTwo (select (high, yHigh, select (far, yFar, yMid)), k);
        const Float4 whenOther = select (far, y - one, y);

        return select (k == 0, whenZero, select (k == -1, whenMinusOne, select (k == 1, whenOne, whenOther)));
    }
} // namespace tanhlanes

inline tanhlanes::Float4 tanhOfLanes (tanhlanes::Float4 x) noexcept
{
    using namespace tanhlanes;
    const Float4 one = splat (1.0f), two = splat (2.0f);
    const Int4 bits = bitsOf (x);
    const Int4 sign = bits & splat ((int32_t) 0x80000000);
    const Int4 ix = bits & 0x7fffffff;
    const Float4 ax = floatsOf (ix);
    const Int4 fromOne = ix >= 0x3f800000;
    // From 1 up: 1 - 2 / (expm1 (2|x|) + 2); below: -t / (t + 2) with t = expm1 (-2|x|).
    const Float4 t = expm1 (select (fromOne, two * ax, -two * ax));
    const Float4 q = select (fromOne, two, -t) / (t + two);
    Float4 r = floatsOf (bitsOf (select (fromOne, one - q, q)) ^ sign);
    r = select (ix < 0x24000000, x * (one + x), r);
    r = select (ix == 0, x, r);
    r = select (ix >= 0x41b00000, floatsOf (bitsOf (one) | sign), r); // from 22 up, and infinities: +-1
    r = select (ix > 0x7f800000, x + x, r);
    return r;
}
} // namespace quillon

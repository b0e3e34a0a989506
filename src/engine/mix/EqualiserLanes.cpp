#include "engine/mix/EqualiserLanes.h"

#include <cstring>

namespace quillon
{
namespace eqlanes
{
namespace
{
// Left and right side by side; two sections' sides in a quad.
using Pair = double __attribute__((vector_size(16)));
using Quad = double __attribute__((vector_size(32)));
using Float4 = float __attribute__((vector_size(16)));

#define QUILLON_LANES inline __attribute__((always_inline))

template <typename V>
struct Filter
{
    V b0, b1, b2, a1, a2, s1, s2;

    QUILLON_LANES V step(V x) noexcept
    {
        // Transposed direct form II.
        const V y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }
};

QUILLON_LANES Filter<Pair> pairFilter(const Section& s) noexcept
{
    const auto& c = *s.coefficients;
    return { Pair { c.b0, c.b0 },
             Pair { c.b1, c.b1 },
             Pair { c.b2, c.b2 },
             Pair { c.a1, c.a1 },
             Pair { c.a2, c.a2 },
             Pair { s.left->s1, s.right->s1 },
             Pair { s.left->s2, s.right->s2 } };
}

QUILLON_LANES void keepState(Pair s1, Pair s2, const Section& s) noexcept
{
    s.left->s1 = s1[0];
    s.left->s2 = s2[0];
    s.right->s1 = s1[1];
    s.right->s2 = s2[1];
}

QUILLON_LANES Quad join(Pair low, Pair high) noexcept { return __builtin_shufflevector(low, high, 0, 1, 2, 3); }
QUILLON_LANES Pair lowOf(Quad q) noexcept { return __builtin_shufflevector(q, q, 0, 1); }
QUILLON_LANES Pair highOf(Quad q) noexcept { return __builtin_shufflevector(q, q, 2, 3); }

// Section after section over the whole stretch.
QUILLON_LANES void runEach(Pair* lr, int frames, const Section* sections, int count) noexcept
{
    for (int k = 0; k < count; ++k)
    {
        auto f = pairFilter(sections[k]);
        for (int i = 0; i < frames; ++i)
            lr[i] = f.step(lr[i]);
        keepState(f.s1, f.s2, sections[k]);
    }
}

// The first two sections in one quad, the second taking the first's output of the sample
// before; a third, if any, right after the second. The first step moves only the first
// section and the last only the second: the other's lanes keep their state.
template <bool third>
QUILLON_LANES void runTwoAtOnce(Pair* lr, int frames, const Section* sections) noexcept
{
    const auto first = pairFilter(sections[0]);
    const auto second = pairFilter(sections[1]);
    Filter<Quad> f { join(first.b0, second.b0), join(first.b1, second.b1), join(first.b2, second.b2),
                     join(first.a1, second.a1), join(first.a2, second.a2), join(first.s1, second.s1),
                     join(first.s2, second.s2) };
    auto last = third ? pairFilter(sections[2]) : Filter<Pair> {};
    const auto finish = [&](Pair y) noexcept { return third ? last.step(y) : y; };

    Quad s1 = f.s1, s2 = f.s2;
    Pair before = lowOf(f.step(join(lr[0], Pair {})));
    f.s1 = __builtin_shufflevector(f.s1, s1, 0, 1, 6, 7);
    f.s2 = __builtin_shufflevector(f.s2, s2, 0, 1, 6, 7);
    for (int i = 1; i < frames; ++i)
    {
        const Quad y = f.step(join(lr[i], before));
        before = lowOf(y);
        lr[i - 1] = finish(highOf(y));
    }
    s1 = f.s1;
    s2 = f.s2;
    lr[frames - 1] = finish(highOf(f.step(join(Pair {}, before))));
    f.s1 = __builtin_shufflevector(s1, f.s1, 0, 1, 6, 7);
    f.s2 = __builtin_shufflevector(s2, f.s2, 0, 1, 6, 7);

    keepState(lowOf(f.s1), lowOf(f.s2), sections[0]);
    keepState(highOf(f.s1), highOf(f.s2), sections[1]);
    if (third)
        keepState(last.s1, last.s2, sections[2]);
}

template <bool twoAtOnce>
QUILLON_LANES void run(float* left, float* right, int frames, const Section* sections, int count) noexcept
{
    if (frames <= 0 || count <= 0)
        return;
    Pair lr[maxFrames];
    int i = 0;
    if (twoAtOnce)
        for (; i + 4 <= frames; i += 4)
        {
            // Four frames of each side widened, then paired: the same values, fewer steps.
            Float4 l, r;
            std::memcpy(&l, left + i, sizeof l);
            std::memcpy(&r, right + i, sizeof r);
            const Quad wideLeft = __builtin_convertvector(l, Quad), wideRight = __builtin_convertvector(r, Quad);
            const Quad first = __builtin_shufflevector(wideLeft, wideRight, 0, 4, 1, 5);
            const Quad second = __builtin_shufflevector(wideLeft, wideRight, 2, 6, 3, 7);
            std::memcpy(lr + i, &first, sizeof first);
            std::memcpy(lr + i + 2, &second, sizeof second);
        }
    for (; i < frames; ++i)
        lr[i] = Pair { left[i], right[i] };
    if (twoAtOnce && count == 3)
        runTwoAtOnce<true>(lr, frames, sections);
    else if (twoAtOnce && count == 2)
        runTwoAtOnce<false>(lr, frames, sections);
    else
        runEach(lr, frames, sections, count);
    for (int k = 0; k < frames; ++k)
    {
        left[k] = (float) lr[k][0];
        right[k] = (float) lr[k][1];
    }
}

#undef QUILLON_LANES
} // namespace

void runSections(float* left, float* right, int frames, const Section* sections, int count) noexcept
{
    run<false>(left, right, frames, sections, count);
}

// AVX2 without FMA: the same roundings as the plain build.
__attribute__((target("avx2"))) void runSectionsAvx2(float* left, float* right, int frames, const Section* sections,
                                                     int count) noexcept
{
    run<true>(left, right, frames, sections, count);
}
} // namespace eqlanes
} // namespace quillon

#pragma once

namespace quillon
{
// The master equaliser's filter sections (transposed direct form II biquads), run over a short
// stretch of both sides in place, section after section, in double between the sections.
namespace eqlanes
{
struct Coefficients
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};

struct FilterState
{
    double s1 = 0.0, s2 = 0.0;
};

struct Section
{
    const Coefficients* coefficients;
    FilterState* left;
    FilterState* right;
};

constexpr int maxFrames = 32;
constexpr int maxSections = 3;

// `frames` up to maxFrames, `count` sections up to maxSections. Both builds give the same values
// to the bit: the AVX2 one runs two sections at once, the second a sample behind the first, with
// no multiply and add fused.
void runSections(float* left, float* right, int frames, const Section* sections, int count) noexcept;
void runSectionsAvx2(float* left, float* right, int frames, const Section* sections, int count) noexcept;
} // namespace eqlanes
} // namespace quillon

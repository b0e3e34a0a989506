/*
 * Computes the EQ curve from band values: each band becomes a set of biquad coefficients once, in
 * its constructor, and levelDb() then evaluates them at any frequency. makeEqBandResponses()
 * builds the set and eqCurveLevelDb() sums it.
 */
#include "ui/instrument/EqResponse.h"

#include <cmath>
#include <complex>

namespace quillon
{
EqBandResponse::EqBandResponse(EqShape shape, const EqBandValues& values)
{
    const double gain = values.gain;
    // The negated comparison also counts a NaN gain as flat, which a plain "< 0.05" would not.
    flat = ! (std::abs(gain) >= 0.05);
    if (flat)
        return;

    const double pi = juce::MathConstants<double>::pi;
    const double v = std::pow(10.0, gain / 20.0);
    const double k = std::tan(pi * (double) values.frequency / sampleRate);
    const double q = values.q;
    const double kk = k * k;
    const double s = std::sqrt(2.0 * v) * k;

    a0 = 1.0 + k / q + kk;
    a1 = 2.0 * (kk - 1.0);
    a2 = 1.0 - k / q + kk;
    // The numerator carries the gain v where the shape needs it: at 0 Hz the low shelf gives 4 * v
    // * kk over 4 * kk, which is v.
    switch (shape)
    {
        case EqShape::lowShelf:
            b0 = 1.0 + s + v * kk;
            b1 = 2.0 * (v * kk - 1.0);
            b2 = 1.0 - s + v * kk;
            break;
        case EqShape::bell:
            b0 = 1.0 + v * k / q + kk;
            b1 = 2.0 * (kk - 1.0);
            b2 = 1.0 - v * k / q + kk;
            break;
        case EqShape::highShelf:
            b0 = v + s + kk;
            b1 = 2.0 * (kk - v);
            b2 = v - s + kk;
            break;
    }
}

double EqBandResponse::levelDb(double frequency) const
{
    if (flat)
        return 0.0;
    const double w = 2.0 * juce::MathConstants<double>::pi * frequency / sampleRate;
    // z1 is a delay of one sample, as a point on the unit circle.
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> z2 = z1 * z1;
    const auto n = b0 + b1 * z1 + b2 * z2;
    const auto d = a0 + a1 * z1 + a2 * z2;
    // The floor keeps log10 away from zero.
    return 20.0 * std::log10(std::max(std::abs(n / d), 1e-6));
}

double eqCurveLevelDb(const std::array<EqBandResponse, kNumEqDisplayBands>& bands, double frequency)
{
    double sum = 0.0;
    // Adding dB equals multiplying the magnitudes of bands in series.
    for (const auto& band : bands)
        sum += band.levelDb(frequency);
    return sum;
}

std::array<EqBandResponse, kNumEqDisplayBands>
makeEqBandResponses(const std::array<EqBandValues, kNumEqDisplayBands>& values)
{
    std::array<EqBandResponse, kNumEqDisplayBands> bands;
    for (int b = 0; b < kNumEqDisplayBands; ++b)
        bands[(size_t) b] = EqBandResponse(eqBandInfo(b).shape, values[(size_t) b]);
    return bands;
}
} // namespace quillon

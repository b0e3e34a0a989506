/*
 * Measures loudness by passing each channel through a high shelf and then a high-pass, sliding a
 * window over the summed squares and converting the largest mean to decibels.
 */
#include "support/Loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillon::test
{
namespace
{
// Coefficients are already divided by a0. The x and y history belongs to one signal, so each
// channel needs a fresh filter.
struct Biquad
{
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double process(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Audio EQ cookbook forms at the signal's own rate.
Biquad highShelf(double rate, double frequency, double gainDb, double q)
{
    // a is the square root of the shelf's linear gain: 4 dB gives 10^0.1, about 1.259, and the top
    // of the spectrum is raised by a * a, about 1.585.
    const double a = std::pow(10.0, gainDb / 40.0), w = 2.0 * M_PI * frequency / rate;
    const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w), s = 2.0 * std::sqrt(a) * alpha;
    const double a0 = (a + 1) - (a - 1) * c + s;
    return { a * ((a + 1) + (a - 1) * c + s) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
             a * ((a + 1) + (a - 1) * c - s) / a0, 2 * ((a - 1) - (a + 1) * c) / a0, ((a + 1) - (a - 1) * c - s) / a0 };
}

Biquad highPass(double rate, double frequency, double q)
{
    const double w = 2.0 * M_PI * frequency / rate, alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
    const double a0 = 1 + alpha;
    // The three feed-forward terms add up to 0, so a constant offset is filtered out.
    return { (1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0 };
}

std::vector<double> weighted(const std::vector<float>& in, double rate)
{
    auto shelf = highShelf(rate, 1681.97, 4.0, 0.7072);
    auto pass = highPass(rate, 38.1355, 0.5003);
    std::vector<double> out(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = pass.process(shelf.process(in[i]));
    return out;
}
} // namespace

double maxMomentaryLoudness(const std::vector<float>& left, const std::vector<float>& right, double sampleRate)
{
    const auto l = weighted(left, sampleRate);
    const auto r = weighted(right, sampleRate);
    const size_t n = std::min(l.size(), r.size());
    // At 44100 Hz the window is 17640 samples and the hop 4410.
    const auto window = (size_t) (0.4 * sampleRate);
    const auto hop = (size_t) (0.1 * sampleRate);

    double loudest = 0.0;
    for (size_t start = 0; start < n; start += hop)
    {
        const size_t end = std::min(n, start + window);
        double sum = 0.0;
        for (size_t i = start; i < end; ++i)
            sum += l[i] * l[i] + r[i] * r[i];
        // Divides by the full window even where the signal ends early, so short sounds are not
        // overrated: a steady 100 ms tone alone in the window gets a quarter of its mean square,
        // about 6 dB less.
        loudest = std::max(loudest, sum / (double) window);
    }
    // Silence and empty input leave loudest at 0, which has no logarithm.
    return loudest > 0.0 ? -0.691 + 10.0 * std::log10(loudest) : -std::numeric_limits<double>::infinity();
}
} // namespace quillon::test

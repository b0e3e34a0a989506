/*
 * Measures a rendered reverb tail in two ways. The decay time comes from the energy still to come
 * at each frame, fitted with a straight line in decibels. The tonality comes from one long
 * windowed spectrum, where each bin is compared with the median of its neighbours, so that the
 * overall colour of the tail matters little and narrow peaks stand out.
 */
#include "support/ReverbTail.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace quillon::test
{
namespace
{
constexpr double pi = 3.141592653589793;
constexpr int spectrumOrder = 17; // 2^17 frames: about 3 s at 44.1 kHz, a third of a hertz per bin
constexpr double skipSeconds = 0.05; // past the hit and the first reflections
constexpr double fadeInSeconds = 0.01;
constexpr double lowHz = 1000.0, highHz = 10000.0;
constexpr double neighbourHz = 60.0; // each side of a bin, for its local median
constexpr int medianStride = 16; // bins that share one local median
constexpr double cutTailRatio = 1e-3; // the last 10 ms must be 30 dB below the loudest

// In-place radix-2 transform; the size must be a power of two. The first loop puts the input in
// bit-reversed order, which the butterflies after it rely on.
void fft(std::vector<std::complex<double>>& x)
{
    const auto n = x.size();
    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        // Adds one to j with its bits mirrored: for n = 8, j runs 0, 4, 2, 6, 1, 5, 3, 7.
        auto bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(x[i], x[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1)
    {
        const auto step = std::polar(1.0, -2.0 * pi / (double) len);
        for (std::size_t start = 0; start < n; start += len)
        {
            std::complex<double> w(1.0, 0.0);
            for (std::size_t k = 0; k < len / 2; ++k)
            {
                const auto a = x[start + k], b = x[start + k + len / 2] * w;
                x[start + k] = a + b;
                x[start + k + len / 2] = a - b;
                w *= step;
            }
        }
    }
}

std::size_t loudestFrame(const std::vector<float>& channel)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < channel.size(); ++i)
        if (std::abs(channel[i]) > std::abs(channel[at]))
            at = i;
    return at;
}
} // namespace

double ReverbTail::decaySeconds(const std::vector<float>& left, const std::vector<float>& right, double sampleRate)
{
    const auto frames = std::min(left.size(), right.size());
    std::vector<double> remaining(frames + 1, 0.0);
    // Summed from the end, so remaining[i] is the energy from frame i on. The extra last entry
    // stays 0, which makes the difference of any two entries the energy between them.
    for (auto i = frames; i-- > 0;)
        remaining[i] = remaining[i + 1] + (double) left[i] * left[i] + (double) right[i] * right[i];
    if (remaining[0] <= 0.0)
        return 0.0;
    // A render cut while the tail is still loud would bend the curve down at its end.
    const auto window = std::max<std::size_t>(1, (std::size_t)(0.01 * sampleRate));
    double loudest = 0.0;
    for (std::size_t i = 0; i + window <= frames; i += window)
        loudest = std::max(loudest, remaining[i] - remaining[i + window]);
    if (frames < window || remaining[frames - window] > loudest * cutTailRatio)
        return 0.0;

    // Least squares of level (dB) against time over the fitted stretch.
    double n = 0.0, sumT = 0.0, sumL = 0.0, sumTT = 0.0, sumTL = 0.0;
    for (std::size_t i = 0; i < frames; ++i)
    {
        // The curve never rises, so the first level under -25 dB ends the fit. The floor keeps the
        // logarithm away from zero.
        const double level = 10.0 * std::log10(std::max(remaining[i], 1e-300) / remaining[0]);
        if (level < -25.0)
            break;
        if (level > -5.0)
            continue;
        const double t = (double) i / sampleRate;
        n += 1.0;
        sumT += t;
        sumL += level;
        sumTT += t * t;
        sumTL += t * level;
    }
    if (n < 2.0)
        return 0.0;
    const double slope = (n * sumTL - sumT * sumL) / (n * sumTT - sumT * sumT);
    // The slope is in dB per second: -30 gives 2 s. A curve that does not fall has no decay time
    // and reads 0.
    return slope < 0.0 ? -60.0 / slope : 0.0;
}

double ReverbTail::tonalityDb(const std::vector<float>& channel, double sampleRate)
{
    const std::size_t size = std::size_t(1) << spectrumOrder;
    const auto start = loudestFrame(channel) + (std::size_t)(skipSeconds * sampleRate);
    const auto fadeIn = (std::size_t)(fadeInSeconds * sampleRate);
    const auto fadeOutFrom = size * 3 / 4;

    // Raised-cosine edges keep the cut at either end from spreading over the spectrum.
    std::vector<std::complex<double>> x(size);
    // A channel that ends early leaves the rest of x at zero.
    for (std::size_t i = 0; i < size && start + i < channel.size(); ++i)
    {
        double w = 1.0;
        if (i < fadeIn)
            w = 0.5 - 0.5 * std::cos(pi * (double) i / (double) fadeIn);
        else if (i >= fadeOutFrom)
            w = 0.5 + 0.5 * std::cos(pi * (double) (i - fadeOutFrom) / (double) (size - fadeOutFrom));
        x[i] = channel[start + i] * w;
    }
    fft(x);

    const double binHz = sampleRate / (double) size;
    // At 44.1 kHz this gives bins 2973 to 29721 and a reach of 178, so each median is taken over
    // 357 bins. The band plus its reach must stay below half the sample rate, or `around` would
    // read past `power`.
    const auto first = (std::size_t) std::ceil(lowHz / binHz), last = (std::size_t)(highHz / binHz);
    const auto reach = (std::size_t)(neighbourHz / binHz);
    std::vector<double> power(size / 2);
    for (std::size_t k = 0; k < power.size(); ++k)
        power[k] = std::norm(x[k]);

    std::vector<double> ratios, around;
    for (auto k = first; k <= last; k += medianStride)
    {
        const auto centre = std::min(k + medianStride / 2, last);
        around.assign(power.begin() + (std::ptrdiff_t)(centre - reach),
                      power.begin() + (std::ptrdiff_t)(centre + reach + 1));
        const auto middle = around.begin() + (std::ptrdiff_t)(around.size() / 2);
        std::nth_element(around.begin(), middle, around.end());
        const double median = *middle;
        // Covers a silent channel, whose ratios would divide by zero.
        if (median <= 0.0)
            return 0.0;
        for (auto j = k; j < std::min(k + medianStride, last + 1); ++j)
            ratios.push_back(power[j] / median);
    }
    // Of 26749 ratios this picks index 26721, leaving 27 above it, so one stray bin cannot set the
    // result.
    const auto at = ratios.begin() + (std::ptrdiff_t)((double) (ratios.size() - 1) * 0.999);
    std::nth_element(ratios.begin(), at, ratios.end());
    return 10.0 * std::log10(*at);
}

double ReverbTail::tonalityDb(const std::vector<float>& left, const std::vector<float>& right, double sampleRate)
{
    return std::max(tonalityDb(left, sampleRate), tonalityDb(right, sampleRate));
}
} // namespace quillon::test

/*
 * Turns a stream of samples into a decaying decibel spectrum and answers level queries for
 * frequency ranges. Each tick drains sampleSource into a ring, transforms the whole ring and
 * merges the result into the levels; without new samples the levels only fall. levelForColumn
 * reads what the last tick left.
 */
#include "ui/instrument/EqAnalyser.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quillon
{
EqAnalyser::EqAnalyser() : block((size_t) readBlock), fft((size_t) fftSize)
{
    const double twoPi = 2.0 * 3.14159265358979323846;
    // The window is 0 at index 0 and 1 at index 2048, which fades out the jump between the ring's
    // two ends.
    for (int i = 0; i < fftSize; ++i)
        window[(size_t) i] = (float) (0.5 - 0.5 * std::cos(twoPi * i / fftSize));
    levels.fill(floorDb);
}

bool EqAnalyser::tick()
{
    if (! sampleSource)
        return false;

    int count = sampleSource(block.data(), readBlock);
    if (count <= 0)
    {
        // A bin at 0 dB takes about 150 ticks to reach the floor, 90 / 0.6.
        for (auto& level : levels)
            level = std::max(level - fallPerTickDb, floorDb);
    }
    else
    {
        // Reads until the source reports nothing left, so the source must run dry for a tick to
        // end.
        while (count > 0)
        {
            for (int i = 0; i < std::min(count, readBlock); ++i)
            {
                ring[(size_t) writeIndex] = block[(size_t) i];
                writeIndex = (writeIndex + 1) % fftSize;
            }
            count = sampleSource(block.data(), readBlock);
        }
        transform();
    }

    const bool anyAbove = std::any_of(levels.begin(), levels.end(), [](float l) { return l > floorDb; });
    // The previous tick's flag adds one last repaint after all bins reach the floor, which wipes
    // the old shape.
    const bool repaintDue = anyAbove || signal;
    signal = anyAbove;
    return repaintDue;
}

void EqAnalyser::transform()
{
    // Oldest first: the ring's write index is where the oldest sample sits.
    for (int i = 0; i < fftSize; ++i)
        fft[(size_t) i] = { ring[(size_t) ((writeIndex + i) % fftSize)] * window[(size_t) i], 0.0f };

    // Bit-reversed reordering: j counts with its bits mirrored, so index 1 trades places with
    // 2048. Testing i < j swaps each pair once, not back again.
    for (int i = 1, j = 0; i < fftSize; ++i)
    {
        int bit = fftSize >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(fft[(size_t) i], fft[(size_t) j]);
    }

    // Twelve in-place passes join transforms of half the length; w steps through the roots of
    // unity.
    for (int length = 2; length <= fftSize; length <<= 1)
    {
        const double angle = -2.0 * 3.14159265358979323846 / length;
        const std::complex<float> step((float) std::cos(angle), (float) std::sin(angle));
        for (int start = 0; start < fftSize; start += length)
        {
            std::complex<float> w(1.0f, 0.0f);
            for (int k = 0; k < length / 2; ++k)
            {
                auto& a = fft[(size_t) (start + k)];
                auto& b = fft[(size_t) (start + k + length / 2)];
                const auto t = b * w;
                b = a - t;
                a += t;
                w *= step;
            }
        }
    }

    for (int i = 0; i < numBins; ++i)
    {
        const float decayed = std::max(levels[(size_t) i] - fallPerTickDb, floorDb);
        const float magnitude = std::abs(fft[(size_t) i]);
        // A full-scale sine peaks at fftSize / 4 after the window, so the factor 4 / fftSize puts
        // it at 0 dB.
        const float level =
            magnitude > 0.0f ? std::max(20.0f * std::log10(magnitude * 4.0f / fftSize), floorDb) : floorDb;
        levels[(size_t) i] = std::max(level, decayed);
    }
}

float EqAnalyser::levelForColumn(double lowHz, double highHz) const
{
    const double b1 = lowHz / binWidth, b2 = highHz / binWidth;
    if (b2 - b1 < 1.0)
    {
        // A column narrower than a bin blends two neighbours: 50 to 51 Hz gives c = 4.69, 69% of
        // the way from bin 4 to 5. The upper clamp keeps i + 1 inside the array.
        const double c = std::clamp((b1 + b2) * 0.5, 0.0, (double) numBins - 2);
        const int i = (int) std::floor(c);
        const float frac = (float) (c - i);
        return levels[(size_t) i] + (levels[(size_t) i + 1] - levels[(size_t) i]) * frac;
    }
    // A wider column takes its loudest bin, so a narrow peak is not lost between pixels.
    float level = floorDb;
    for (int i = std::max(0, (int) b1); i <= std::min((int) b2, numBins - 1); ++i)
        level = std::max(level, levels[(size_t) i]);
    return level;
}
} // namespace quillon

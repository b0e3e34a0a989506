#pragma once

#include <array>
#include <complex>
#include <functional>
#include <vector>

namespace quillon
{
// The live spectrum behind the EQ curve: the last 4096 samples of the tapped track, Hann-windowed
// and transformed once per tick, held per bin with a fall of 0.6 dB per tick down to -90 dB.
// Message thread only; every buffer is allocated at construction.
class EqAnalyser
{
public:
    static constexpr int fftSize = 4096;
    static constexpr int numBins = fftSize / 2;
    static constexpr int readBlock = 2048;
    static constexpr float floorDb = -90.0f;
    static constexpr float fallPerTickDb = 0.6f;
    static constexpr double binWidth = 44100.0 / fftSize;

    EqAnalyser();

    // Pulls up to `maxCount` samples into `dest` and returns how many it gave.
    std::function<int(float* dest, int maxCount)> sampleSource;

    // One timer tick: reads what the source has, updates the spectrum; true when a repaint is due.
    bool tick();

    const std::array<float, numBins>& spectrum() const noexcept { return levels; }
    bool hasSignal() const noexcept { return signal; }

    // The level at `frequency` Hz as the curve draws one pixel column spanning `lowHz` to `highHz`.
    float levelForColumn(double lowHz, double highHz) const;

private:
    void transform();

    std::array<float, fftSize> ring {};
    int writeIndex = 0;
    std::vector<float> block;
    std::vector<std::complex<float>> fft;
    std::array<float, fftSize> window {};
    std::array<float, numBins> levels {};
    bool signal = false;
};
} // namespace quillon

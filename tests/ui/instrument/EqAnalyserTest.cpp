#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/instrument/EqAnalyser.h"

namespace quillon
{
namespace
{
// A sample source that hands out a prepared signal in reads of at most `maxCount`.
struct SignalSource
{
    std::vector<float> samples;
    size_t position = 0;
    int reads = 0;

    int read(float* dest, int maxCount)
    {
        ++reads;
        const int n = (int) std::min<size_t>((size_t) maxCount, samples.size() - position);
        std::copy_n(samples.begin() + (long) position, n, dest);
        position += (size_t) n;
        return n;
    }

    void addSine(int count, double binIndex, float amplitude = 1.0f)
    {
        for (int i = 0; i < count; ++i)
            samples.push_back(amplitude
                              * (float) std::sin(2.0 * 3.14159265358979323846 * binIndex * (double) samples.size()
                                                 / EqAnalyser::fftSize));
    }
};

void connect(EqAnalyser& analyser, SignalSource& source)
{
    analyser.sampleSource = [&source](float* dest, int maxCount) { return source.read(dest, maxCount); };
}

int loudestBin(const EqAnalyser& analyser)
{
    const auto& s = analyser.spectrum();
    return (int) (std::max_element(s.begin(), s.end()) - s.begin());
}
} // namespace

TEST(EqAnalyser, AFullScaleSineAtABinCentreReadsZeroDecibels)
{
    for (const int bin : { 93, 500, 1500 }) // 1001 Hz, 5383 Hz, 16150 Hz
    {
        SCOPED_TRACE(bin);
        EqAnalyser analyser;
        SignalSource source;
        connect(analyser, source);
        source.addSine(10000, bin); // more than one read and more than the ring: the last 4096 count
        EXPECT_TRUE(analyser.tick());
        EXPECT_TRUE(analyser.hasSignal());
        EXPECT_GE(source.reads, 6) << "reads until the source is empty";
        EXPECT_EQ(loudestBin(analyser), bin);
        EXPECT_NEAR(analyser.spectrum()[(size_t) bin], 0.0f, 0.5f);
        EXPECT_LT(analyser.spectrum()[(size_t) bin + 3], -60.0f) << "the window keeps the leakage near the bin";

        // Half the amplitude is 6 dB down once the old level has fallen below it.
        SignalSource quieter;
        quieter.addSine(4096, bin, 0.5f);
        connect(analyser, quieter);
        for (int tick = 0; tick < 12; ++tick)
        {
            quieter.position = 0;
            analyser.tick();
        }
        EXPECT_NEAR(analyser.spectrum()[(size_t) bin], -6.02f, 0.5f);
    }
}

TEST(EqAnalyser, SilenceFallsByAFixedStepPerTickToTheFloorAndStopsRepainting)
{
    EqAnalyser analyser;
    SignalSource source;
    connect(analyser, source);
    EXPECT_FALSE(analyser.tick()) << "nothing to show yet";

    source.addSine(4096, 200);
    ASSERT_TRUE(analyser.tick());
    const float start = analyser.spectrum()[200];

    // The source is empty from now on.
    for (int tick = 1; tick <= 10; ++tick)
    {
        EXPECT_TRUE(analyser.tick());
        EXPECT_NEAR(analyser.spectrum()[200], start - 0.6f * (float) tick, 1e-3f);
    }
    int ticks = 10;
    while (analyser.hasSignal() && ticks < 1000)
    {
        EXPECT_TRUE(analyser.tick()) << "the tick that reaches the floor still repaints";
        ++ticks;
    }
    EXPECT_FALSE(analyser.hasSignal());
    EXPECT_NEAR((float) ticks, (start + 90.0f) / 0.6f, 1.5f);
    EXPECT_TRUE(std::all_of(analyser.spectrum().begin(), analyser.spectrum().end(),
                            [](float l) { return l == EqAnalyser::floorDb; }));
    EXPECT_FALSE(analyser.tick()) << "at rest nothing repaints";

    // Zeros read from the source show nothing either.
    SignalSource zeros;
    zeros.samples.assign(4096, 0.0f);
    connect(analyser, zeros);
    EXPECT_FALSE(analyser.tick());
}

TEST(EqAnalyser, ColumnsInterpolateBetweenBinsOrTakeTheLoudestBinTheySpan)
{
    EqAnalyser analyser;
    SignalSource source;
    connect(analyser, source);
    source.addSine(4096, 1000);
    analyser.tick();
    const double bw = EqAnalyser::binWidth;
    const float peak = analyser.spectrum()[1000];

    // A wide column that spans the loud bin shows it; a narrow one between two bins interpolates.
    EXPECT_EQ(analyser.levelForColumn(990.3 * bw, 1010.7 * bw), peak);
    const float between = analyser.levelForColumn(999.5 * bw, 1000.1 * bw);
    EXPECT_NEAR(between, analyser.spectrum()[999] + (peak - analyser.spectrum()[999]) * 0.8f, 0.01f);
    EXPECT_LT(between, peak);
    // Past the last bin a narrow column stays on the last pair of bins; a wide one finds nothing.
    EXPECT_EQ(analyser.levelForColumn(30000.0, 30001.0), analyser.spectrum()[EqAnalyser::numBins - 2]);
    EXPECT_EQ(analyser.levelForColumn(30000.0, 31000.0), EqAnalyser::floorDb);
}
} // namespace quillon

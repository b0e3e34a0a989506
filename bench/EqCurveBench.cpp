// The EQ curve's two costs on the message thread: one repaint of a large curve with the spectrum
// shown (five band responses at every pixel column plus the spectrum path), and one analyser tick
// that reads a block of samples and transforms 4096 points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/parameters/Parameters.h"
#include "ui/instrument/EqCurveView.h"

namespace
{
using namespace quillon;

// A steady source: every read gets a block of a few partials.
std::function<int(float*, int)> partialsSource(std::vector<float>& signal, bool& given)
{
    signal.resize(EqAnalyser::readBlock);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = (float) (0.5 * std::sin(0.01 * (double) i) + 0.1 * std::sin(0.3 * (double) i));
    return [&signal, &given](float* dest, int count) {
        if (given)
            return 0;
        given = true;
        std::copy_n(signal.begin(), count, dest);
        return count;
    };
}

void BM_CurveRepaintWithSpectrum(benchmark::State& run)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    Parameters parameters(layout);
    for (auto* gain : { parameters.bellGain[0], parameters.eqBands[0].gain[0], parameters.eqBands[2].gain[0] })
        gain->setValueNotifyingHost(gain->convertTo0to1(4.0f));

    EqCurveView curve(parameters);
    curve.setSize(1020, 400);
    std::vector<float> signal;
    bool given = false;
    curve.analyser.sampleSource = partialsSource(signal, given);
    curve.analyser.tick();

    juce::Image image(juce::Image::ARGB, 1020, 400, true);
    for (auto _ : run)
    {
        juce::Graphics g(image);
        curve.paint(g);
    }
}

void BM_AnalyserTick(benchmark::State& run)
{
    EqAnalyser analyser;
    std::vector<float> signal;
    bool given = false;
    analyser.sampleSource = partialsSource(signal, given);
    for (auto _ : run)
    {
        given = false;
        benchmark::DoNotOptimize(analyser.tick());
    }
}
} // namespace

BENCHMARK(BM_CurveRepaintWithSpectrum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyserTick)->Unit(benchmark::kMicrosecond);

// The audio thread's block times over a host's life with the plug-in at 48 kHz / 256 frames (5.3 ms
// a block), paced in real time with the message loop running: activation, an engine reload while
// playing and the 13 factory presets loaded while playing. Reports, in milliseconds, the first
// block after activation and the worst block of each phase, the median block, and how many blocks
// allocated, opened a file or took longer than half the block period. One run per repetition:
// the figures are wall-clock times of a machine that may be busy, so repeat and take the lowest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/CapturedOutput.h"
#include "support/HeadlessHost.h"
#include "support/RealtimeAudioThread.h"
#include "support/RealtimeHostLife.h"
#include "support/TemporaryUserFolder.h"

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

void hostLife(benchmark::State& state)
{
    using namespace quillon::test;
    for (auto _ : state)
    {
        TemporaryUserFolder userFolder;
        CapturedOutput quiet;
        HeadlessHost host(rate, blockSize, HeadlessHost::Preparation::none);
        RealtimeAudioThread audio(host.processor(), rate, blockSize);
        playHostLife(host, audio, rate, blockSize);
        quiet.finish();

        double worst[4] = {};
        std::vector<double> times;
        int allocating = 0, opening = 0, overHalf = 0;
        for (int b = 0; b < audio.blocksPlayed(); ++b)
        {
            const auto& block = audio.blocks()[(size_t) b];
            worst[block.phase] = std::max(worst[block.phase], block.milliseconds);
            times.push_back(block.milliseconds);
            allocating += block.allocations > 0 ? 1 : 0;
            opening += block.fileOpens > 0 ? 1 : 0;
            overHalf += block.milliseconds > audio.blockPeriodMilliseconds() / 2 ? 1 : 0;
        }
        std::nth_element(times.begin(), times.begin() + (long) times.size() / 2, times.end());

        state.counters["firstBlockMs"] = audio.blocks()[0].milliseconds;
        state.counters["worstActivationMs"] = worst[activation];
        state.counters["worstReloadMs"] = worst[engineReload];
        state.counters["worstPresetLoadMs"] = worst[presetLoads];
        state.counters["medianBlockMs"] = times[times.size() / 2];
        state.counters["blocks"] = audio.blocksPlayed();
        state.counters["allocatingBlocks"] = allocating;
        state.counters["fileOpeningBlocks"] = opening;
        state.counters["overHalfPeriod"] = overHalf;
    }
}
BENCHMARK(hostLife)->Iterations(1)->Unit(benchmark::kSecond);
} // namespace

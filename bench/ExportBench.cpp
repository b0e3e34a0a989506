// Export costs. "ExportFileFor" is the content-name lookup a drag of an unchanged pad pays on the
// message thread, on a project with all sixteen pads filled. "DenseMixExport" renders an eight-bar
// pad with a hit on every sixteenth of all twelve tracks, the sends, LFOs and master bus through
// the offline engine; its "realtime" counter is seconds of audio per second of wall time.
#include <benchmark/benchmark.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "export/ExportFiles.h"
#include "export/ExportSnapshot.h"
#include "export/OfflineExportRenderer.h"
#include "export/PadAudioFolders.h"
#include "model/Paths.h"
#include "support/DenseProject.h"
#include "support/FilledProject.h"
#include "BenchEnvironment.h"

namespace
{
using quillon::bench::BenchFolder;
using Quiet = quillon::bench::QuietStart;

struct IdleThread final : juce::Thread
{
    IdleThread() : juce::Thread("bench") {}
    void run() override {}
};

std::unique_ptr<QuillonAudioProcessor> makeProcessor()
{
    const Quiet quiet;
    auto processor = std::make_unique<QuillonAudioProcessor>();
    processor->setRateAndBufferSizeDetails(44100.0, 512);
    processor->prepareToPlay(44100.0, 512);
    return processor;
}

void BM_ExportFileFor(benchmark::State& state)
{
    BenchFolder folder;
    auto processor = makeProcessor();
    quillon::test::fillWholeProject(*processor);
    for (auto _ : state)
        benchmark::DoNotOptimize(quillon::exportFileFor(*processor, 3, "Mix", ".wav"));
    processor->releaseResources();
}
BENCHMARK(BM_ExportFileFor)->Unit(benchmark::kMillisecond);

void BM_DenseMixExport(benchmark::State& state)
{
    BenchFolder folder;
    auto processor = makeProcessor();
    quillon::test::fillDenseProject(*processor);

    quillon::ExportJob job;
    job.beat = 1;
    job.track = -1;
    job.file = quillon::paths::exportsFolder().getChildFile("bench.wav").getFullPathName();
    auto snapshot = quillon::takeExportSnapshot(*processor->projectState, job, 120.0);
    snapshot.mix = quillon::takeExportMixSettings(*processor, false);
    const double seconds = snapshot.quarterNotes * 60.0 / 120.0;

    quillon::OfflineExportRenderer renderer(*processor);
    quillon::PadAudioFolders padFolders;
    IdleThread thread;
    for (auto _ : state)
    {
        juce::File(job.file).deleteFile();
        const Quiet quiet;
        if (! renderer.render(snapshot, padFolders, thread))
            state.SkipWithError("the render failed");
    }
    state.counters["realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["seconds"] = seconds;
    processor->releaseResources();
}
BENCHMARK(BM_DenseMixExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
} // namespace

BENCHMARK_MAIN();

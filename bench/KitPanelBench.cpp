// The kit panel's edited check, which runs four times a second while the panel is open, and a
// rebuild of the kit list over a Kits folder of 500 kit files. Run under xvfb-run: the panel is a
// view.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchEnvironment.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/state/ExtraState.h"
#include "kits/KitFiles.h"
#include "kits/KitList.h"
#include "ui/instrument/kit/DrumKitView.h"

namespace
{
using namespace quillon;

struct Panel
{
    bench::BenchFolder folder;
    std::unique_ptr<QuillonAudioProcessor> processor = std::make_unique<QuillonAudioProcessor>();
    std::unique_ptr<DrumKitView> view;

    explicit Panel(int userKits)
    {
        auto kit = processor->makeKitXml();
        for (int i = 0; i < userKits; ++i)
            saveKitFile(*kit, "Kit " + juce::String(i));
        processor->markKitSaved("Kit 0");
        view = std::make_unique<DrumKitView>(*processor, nullptr);
        view->stopTimer();
    }
};

// A named, unedited kit: the whole kit text is rebuilt and compared each tick.
void BM_RefreshKitName(benchmark::State& run)
{
    Panel panel(1);
    for (auto _ : run)
        panel.view->_refreshKitName();
}

// Only the user kits of the folder: reading and parsing 500 files dominates.
void BM_UserKitEntries500(benchmark::State& run)
{
    Panel panel(500);
    for (auto _ : run)
        benchmark::DoNotOptimize(kitlist::userKitEntries(getKitsFolder()));
}

// The panel's whole rebuild: factory kits, user kits, rows and the title refresh.
void BM_ReloadKitList500(benchmark::State& run)
{
    Panel panel(500);
    for (auto _ : run)
        panel.view->_reloadKitList();
}
} // namespace

BENCHMARK(BM_RefreshKitName)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UserKitEntries500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadKitList500)->Unit(benchmark::kMillisecond);

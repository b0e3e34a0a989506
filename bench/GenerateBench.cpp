// One Generate from the button to the committed pad: the request, the run on the generator thread,
// the hop back to the message thread and the commit with fills, FX rows and locks. Also the
// synchronous path that rolls only FX rows and locks.
#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"
#include "model/Paths.h"

namespace
{
// The processor writes its factory samples and settings; a benchmark must never touch the user's.
class ScratchUserFolder
{
public:
    ScratchUserFolder()
        : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getChildFile("korvanta-bench-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
        quillon::paths::setRootForTesting(folder);
    }
    ~ScratchUserFolder()
    {
        quillon::paths::setRootForTesting({});
        folder.deleteRecursively();
    }

private:
    juce::File folder;
};

void prepareProject(QuillonAudioProcessor& processor, int layers, bool selectTracks)
{
    auto& project = *processor.projectState;
    auto prompt = project.getPrompt(project.getSelectedPrompt());
    for (const auto* key : { "LocksDensityLevel", "LocksTensionLevel", "FXDensityLevel", "FXTensionLevel" })
        prompt.setProperty(key, quillon::generationLevelHigh, nullptr);
    project.getProjectState().setProperty(quillon::keys::PadLayers, layers, nullptr);
    if (selectTracks)
        for (int t : { 0, 2, 4 })
            project.setTrackSelected(t, true);
}

void generateToCommit(benchmark::State& state, int layers, bool selectTracks)
{
    ScratchUserFolder userFolder;
    auto processor = std::make_unique<QuillonAudioProcessor>();
    prepareProject(*processor, layers, selectTracks);
    auto* messages = juce::MessageManager::getInstance();

    for (auto _ : state)
    {
        if (! processor->requestGenerate())
        {
            state.SkipWithError("Generate was refused");
            break;
        }
        while (processor->generator->isGenerationPending())
            messages->runDispatchLoopUntil(0);

        state.PauseTiming();
        processor->projectState->undoManager.clearUndoHistory();
        state.ResumeTiming();
    }
}

void BM_GenerateAllLayers(benchmark::State& state) { generateToCommit(state, 7, false); }
void BM_GenerateSelectedTracksWithFills(benchmark::State& state) { generateToCommit(state, 7, true); }
void BM_GenerateFXAndLocksOnly(benchmark::State& state) { generateToCommit(state, 6, false); }

BENCHMARK(BM_GenerateAllLayers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GenerateSelectedTracksWithFills)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GenerateFXAndLocksOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

// One Generate from the button to the committed pad: the request, the run on the generator thread,
// the hop back to the message thread and the commit with fills, FX rows and locks. Also the
// synchronous path that rolls only FX rows and locks.
#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"
#include "model/Paths.h"

namespace juce
{
// JUCE's message loop step (not in its headers): dispatches the next message, waiting for one.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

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
    for (auto _ : state)
    {
        if (! processor->beatGeneration.requestGenerate())
        {
            state.SkipWithError("Generate was refused");
            break;
        }
        // Waits for the commit's message as a host's message loop does, in its poll until a
        // message comes; runDispatchLoopUntil would sleep a whole millisecond whenever the queue
        // was empty and measure that sleep.
        while (processor->beatGeneration.generator->isGenerationPending())
            juce::dispatchNextMessageOnSystemQueue(false);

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

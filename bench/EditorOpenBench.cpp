// The audio thread's blocks while the editor opens for the first time in a process, as a host
// opens it: a prepared processor plays at 48 kHz / 256 frames (5.3 ms a block), paced in real time
// with the transport running, then the message thread makes the editor and puts it on the screen
// while the audio thread goes on. Reports, in milliseconds, the worst block before the open, the
// worst block during the open and the second after it, how many of those took longer than half a
// block period, and how long the open held the message thread. Needs a display (run it under
// xvfb-run); each run is a fresh process, lowest and median of the runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "BenchEnvironment.h"
#include "StartupRuns.h"
#include "support/BareXServer.h"
#include "support/MessageLoop.h"
#include "support/RealtimeAudioThread.h"

namespace
{
namespace startup = quillon::bench::startup;

using startup::blockSize;
using startup::rate;
constexpr int runs = 5;
constexpr const char* childArgument = "--editor-open-child";
enum Phase
{
    beforeOpen,
    opening
};

void playFor(int milliseconds)
{
    const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    quillon::test::runMessageLoopUntil([until] { return juce::Time::getMillisecondCounter() >= until; },
                                       milliseconds + 1000);
}

int runChild(const juce::String& root, const juce::File& resultFile)
{
    quillon::test::prepareBareXServer();
    juce::ScopedJuceInitialiser_GUI juce;
    quillon::paths::setRootForTesting(juce::File(root));
    startup::Figures figures;
    {
        quillon::bench::QuietStart quiet;
        std::unique_ptr<juce::AudioProcessor> plugin(createPluginFilter());
        startup::prepareTimed(*plugin, "", figures);

        quillon::test::RealtimeAudioThread audio(*plugin, rate, blockSize);
        audio.setPlaying(true);
        audio.start();
        playFor(500);

        audio.setPhase(opening);
        const auto openStart = startup::Clock::now();
        std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
        editor->addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible(true);
        figures["openMs"] = startup::millisecondsSince(openStart);
        playFor(1000);

        editor.reset();
        audio.stop();
        plugin->releaseResources();

        double worst[2] = {};
        int overHalf = 0;
        // The first blocks after a start are the engine's, not the window's.
        for (int b = 10; b < audio.blocksPlayed(); ++b)
        {
            const auto& block = audio.blocks()[(size_t) b];
            worst[block.phase] = std::max(worst[block.phase], block.milliseconds);
            overHalf += block.phase == opening && block.milliseconds > audio.blockPeriodMilliseconds() / 2 ? 1 : 0;
        }
        figures["worstBlockBeforeOpenMs"] = worst[beforeOpen];
        figures["worstBlockOpeningMs"] = worst[opening];
        figures["openingBlocksOverHalfPeriod"] = overHalf;
    }
    startup::writeFigures(resultFile, figures);
    return 0;
}

void editorFirstOpen(benchmark::State& state)
{
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
    {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    startup::measureChildrenInFolder<quillon::bench::BenchFolder>(state, childArgument, runs);
}
BENCHMARK(editorFirstOpen)->Iterations(1)->Unit(benchmark::kSecond);
} // namespace

int main(int argc, char** argv) { return startup::benchmarkMain(argc, argv, childArgument, runChild); }

/*
 * Takes one plug-in instance through activation, an engine reload and a run of preset loads while
 * a second thread keeps calling its processBlock. Each step sets the phase label first, so the
 * blocks recorded from then on belong to it, and then lets the message loop run until enough
 * further blocks have been played.
 */
#include "support/RealtimeHostLife.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/HeadlessHost.h"
#include "support/MessageLoop.h"
#include "support/RealtimeAudioThread.h"

namespace quillon::test
{
namespace
{
// Runs the message loop while the audio thread plays `blocks` more blocks.
void playBlocks(RealtimeAudioThread& audio, int blocks)
{
    // Counted from the blocks already played: after 150, asking for 100 more waits for 250.
    const int until = audio.blocksPlayed() + blocks;
    runMessageLoopUntil([&] { return audio.blocksPlayed() >= until; }, 20000);
}
} // namespace

const char* realtimePhaseName(int phase)
{
    switch (phase)
    {
        case activation: return "activation";
        case engineReload: return "engine reload";
        case presetLoads: return "preset loads";
        default: return "?";
    }
}

HostLife playHostLife(HeadlessHost& host, RealtimeAudioThread& audio, double sampleRate, int blockSize)
{
    auto& processor = host.processor();
    auto& presets = *processor.projectState->presetService;
    HostLife life;

    audio.setPhase(activation);
    // Must precede start(), which leaves preparing to its caller.
    processor.prepareToPlay(sampleRate, blockSize);
    audio.setPlaying(true);
    audio.start();
    playBlocks(audio, 150);

    life.performedBeforeReload = processor.engineHost.liveEngine.framesPerformed.load();
    audio.setPhase(engineReload);
    life.reloaded = processor.engineHost.reloadMachineEngine();
    runMessageLoopUntil([&] { return ! processor.engineHost.isReloading(); }, 20000);
    playBlocks(audio, 100);
    life.performedAfterReload = processor.engineHost.liveEngine.framesPerformed.load();

    audio.setPhase(presetLoads);
    const auto names = presets.getPresetNames();
    // The second bound keeps names[i] inside the list when it is shorter than the factory count.
    for (int i = 0; i < PresetService::numFactoryPresets && i < names.size(); ++i)
    {
        presets.loadPreset(i, names[i]);
        ++life.presetsLoaded;
        playBlocks(audio, 60);
    }
    audio.stop();
    return life;
}
} // namespace quillon::test

#include "engine/processor/QuillonAudioProcessor.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "engine/processor/EditorHooks.h"
#include "engine/processor/LeftoverFiles.h"
#include "engine/processor/SettingsStore.h"
#include "engine/samples/ConversionFolder.h"
#include "kits/FactorySampleInstaller.h"
#include "model/EmbeddedResources.h"
#include "model/Keys.h"
#include "model/Paths.h"
#include "model/SampleRegion.h"
#include "support/ManifestHelper.h"
#include "support/SoundFormats.h"

namespace
{
// Room for the MIDI of a dense block (every track's note-on and note-off many times over), so that
// adding to the block's buffer never allocates on the audio thread.
constexpr size_t blockMidiBytes = 64 * 1024;

void writeLine(const std::string& text)
{
    std::fputs((text + "\n").c_str(), stderr);
    std::fflush(stderr);
}

juce::File makeConversionFolderName()
{
    return juce::File::getSpecialLocation(juce::File::tempDirectory)
        .getChildFile("QuillonMachine_conv_" + juce::Uuid().toString());
}

using ProjectService = quillon::ProjectStateService;
} // namespace

QuillonAudioProcessor::QuillonAudioProcessor(juce::AudioProcessorValueTreeState::ParameterLayout layout)
    : juce::AudioProcessor(BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      trackSamples(*this, formatManager, conversionFolder, sharedConversionFolder, preloadTasks, sampleReadGate),
      kitActions(trackSamples, parameters, parameterState, *this, projectState), parameters(layout),
      parameterState(*this, nullptr, "parameterState", std::move(layout)),
      trackChannelNames(quillon::makeTrackChannelNames()),
      projectState(std::make_unique<quillon::ProjectStateService>(this)), conversionFolder(makeConversionFolderName())
{
    settings.open();

    if (wrapperType == wrapperType_Standalone)
        terminationSignal = std::make_unique<quillon::platform::TerminationSignal>([] {
            // The application saves the plug-in's state before it quits, as on a close.
            if (auto* application = juce::JUCEApplicationBase::getInstance())
                application->systemRequestedQuit();
        });

    writeLine("Starting Quillon");

    parameterState.state.addListener(this);
    parameterChanges.listenTo(*this);

    quillon::sample::registerSoundFormats(formatManager);

    // The factory sounds ship inside the program and play from it; a lone plug-in bundle writes
    // them out too, in the background once the start kit plays, for the user's other programs.
    // The build's manifest helper never plays, and a build writes nothing into the user's home.
    if (! quillon::isLv2ManifestHelper())
    {
        // What saves killed midway left behind goes before anything is saved again.
        quillon::leftovers::removeOnceAtStart();
        factorySampleInstall = quillon::FactorySampleInstaller::installInBackground();
    }
    trackSamples.readFactorySampleLists();

    blockMidiOut.ensureSize(blockMidiBytes);
    engineHost.dispatchTo(commandTarget);
    commandTarget.connectVariationRequests(engineHost.playerEventQueue);

    // The standalone has no host transport to follow: its new project plays on its own transport.
    if (wrapperType == wrapperType_Standalone)
    {
        projectState->getProjectState().setProperty(quillon::keys::IsSyncEnabled, false, nullptr);
        syncEnabled.store(false);
    }

    projectState->addListener(this);
    installPresetHooks();

    ticker->add(*this);
    // The desktop's set-up asks the desktop's settings tool, which writes its cache into the home.
    const auto setUp = quillon::editorhooks::windowSystemSetUp();
    if (setUp != nullptr && ! quillon::isLv2ManifestHelper())
        setUp();
}

QuillonAudioProcessor::~QuillonAudioProcessor()
{
    // Before anything else: no timer, async update or posted call may run inside the instance
    // while it is taken apart, whatever thread the host destroys it on.
    lockUntilDestroyed();
    ticker->remove(*this);
    cancelPendingUpdate();
    // An engine reload and the preloads still reading would reach parts about to go; those stuck on
    // a stalled disk are left to finish alone, cut off from the processor, after one time-out in all.
    const auto start = juce::Time::getMillisecondCounter();
    engineHost.leaveReload(quillon::DetachedTasks::kDefaultTimeoutMs);
    const auto waited = (int) (juce::Time::getMillisecondCounter() - start);
    preloadTasks.waitThenLeave(quillon::DetachedTasks::kDefaultTimeoutMs - waited);
    preloadLink.cut();
    padAudio.cutPreloadLink();

    if (projectState != nullptr)
        projectState->removeListener(this);
    parameterState.state.removeListener(this);

    // Removed now, or by the last read left running (which holds it), never following links out of it.
    sharedConversionFolder.reset();
}

//==================================================================================================
void QuillonAudioProcessor::prepareToPlay(double sampleRate, int)
{
    // The engine's first start reads the kit and loads samples, as the timer does; a later one
    // only resets what depends on the rate, and needs no pause of the message thread.
    std::optional<quillon::MessageThreadLock> messageThreadPaused;
    if (engineHost.nextStartReadsSamples())
        messageThreadPaused.emplace();
    writeLine("The sample rate is " + std::to_string(sampleRate));

    padAudio.slotHostRate = sampleRate;
    masterBus.prepare(sampleRate);
    // Frames counted at the previous rate.
    hostPositions.reset();
    setLatencySamples(latencySamples);
    for (auto& gain : padAudio.slotGain)
        gain.store(1.0f);

    engineHost.startEngine();
}

void QuillonAudioProcessor::releaseResources()
{
    // The timer reloads samples into the engine this stops. The compiled engine stays for the
    // next prepareToPlay.
    const quillon::MessageThreadLock messageThreadPaused;
    engineStopping();
    engineHost.stopEngine();
    // No format lets MIDI out between blocks: what the sequencer or the echo still holds is ended at
    // the next block.
    notesOwedAfterRelease.store(true);
}

bool QuillonAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    // Only the output matters: a host that offers an input gets it ignored, not refused.
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

//==================================================================================================
void QuillonAudioProcessor::muteAllTracks()
{
    for (int t = 0; t < quillon::kNumTracks; ++t)
        setTrackMuted(t, true);
}

void QuillonAudioProcessor::setTrackMuted(int track, bool muted) { setTrackAudible(track, muted); }

void QuillonAudioProcessor::setTrackAudible(int track, bool muted)
{
    auto command = quillon::EngineCommand::make(quillon::EngineCommand::SetTrackAudible);
    command.track = track;
    command.audible = muted ? 0 : 1;
    pushCommand(command);
}

// Turning sync off leaves the internal transport stopped: it never takes over the host's play state.
void QuillonAudioProcessor::setSyncEnabled(bool enabled)
{
    if (syncEnabled.exchange(enabled) && ! enabled)
        isPlaying.store(false);
}

void QuillonAudioProcessor::syncSelectedBeat()
{
    const int beat = projectState->getSelectedBeat();

    if (auto* pad = parameters.pad; pad != nullptr && ProjectService::isPad(beat))
    {
        // The host shows pads from 1.
        if (pad->get() - 1 != beat)
        {
            expectedPadIndex.store(beat);
            pad->beginChangeGesture();
            if (pad->get() != beat + 1)
                *pad = beat + 1;
            pad->endChangeGesture();
        }
    }

    auto command = quillon::EngineCommand::make(quillon::EngineCommand::CueBeat);
    command.beat = beat;
    pushCommand(command);
}

void QuillonAudioProcessor::setRandomiserCycles(int cycles)
{
    const bool switchedOn = player.randomiserCycles.load() == 0 && cycles != 0;
    player.setRandomiserCycles(cycles);

    // The first varied copy waits ready for the player's next boundary.
    if (switchedOn && projectState != nullptr)
        preparePlayingBeat(projectState->getSelectedBeat());
}

double QuillonAudioProcessor::getTempo() { return tempoValue.load(); }

//==================================================================================================

void QuillonAudioProcessor::valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&)
{
    channelsDirty.store(true);
}

//==================================================================================================
double QuillonAudioProcessor::hostSampleRate() const
{
    return padAudio.slotHostRate > 0.0 ? padAudio.slotHostRate : 44100.0;
}

void QuillonAudioProcessor::engineStopping()
{
    const std::lock_guard<quillon::RecursivePriorityMutex> lock(engineHost.engineReadyLock);
    engineHost.engineReady = false;
}

juce::AudioProcessorEditor* QuillonAudioProcessor::createEditor()
{
    const auto factory = quillon::editorhooks::editorFactory();
    return factory != nullptr ? factory(*this) : nullptr;
}

bool QuillonAudioProcessor::hasEditor() const { return quillon::editorhooks::editorFactory() != nullptr; }

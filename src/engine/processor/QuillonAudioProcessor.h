#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <vector>

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/commands/EngineCommand.h"
#include "engine/commands/PlayerEvent.h"
#include "support/SpscQueue.h"
#include "engine/csound/Csound.h"
#include "engine/csound/CsoundEngineOutput.h"
#include "engine/csound/EngineStarter.h"
#include "engine/mix/MasterBus.h"
#include "engine/mix/PadAudio.h"
#include "engine/mix/PreviewPlayer.h"
#include "engine/mix/SendAndLfoChannels.h"
#include "engine/mix/TrackChannelNames.h"
#include "engine/mix/TrackChannels.h"
#include "engine/parameters/ParameterChangeCount.h"
#include "engine/parameters/Parameters.h"
#include "engine/processor/KitActions.h"
#include "engine/processor/EngineHost.h"
#include "engine/processor/BeatGeneration.h"
#include "engine/processor/EngineMirror.h"
#include "engine/processor/InstanceTicker.h"
#include "engine/processor/MessageThreadGuard.h"
#include "engine/processor/ProcessorCommandTarget.h"
#include "engine/processor/SettingsStore.h"
#include "engine/processor/TransportView.h"
#include "engine/samples/ConversionFolder.h"
#include "engine/samples/TrackRegion.h"
#include "support/LatestValue.h"
#include "engine/samples/TrackSampleLoader.h"
#include "engine/samples/TrackSamples.h"
#include "engine/sequencer/BeatStore.h"
#include "engine/sequencer/HostPositionFollower.h"
#include "engine/sequencer/MIDIEventRenderer.h"
#include "engine/sequencer/Player.h"
#include "engine/sequencer/TrackPlaybackSettings.h"
#include "engine/sequencer/Transport.h"
#include "engine/state/ExtraState.h"
#include "generator/EventGeneratorService.h"
#include "generator/VariationSettings.h"
#include "kits/KitFolderService.h"
#include "kits/KitListEntry.h"
#include "model/AudioEngineUpdater.h"
#include "model/ProjectStateService.h"
#include "model/RecursivePriorityMutex.h"
#include "model/Sizes.h"
#include "platform/TerminationSignal.h"
#include "support/DetachedTasks.h"
#include "support/ManifestHelper.h"
#include "support/OwnerLink.h"

// The one processor object of a plug-in instance: it owns the services, the sound engine and the
// queues to and from the audio thread, and is driven by the host. Views and services reach its
// members directly through a reference to it.
//
// Members stand in the order the constructor builds them; the destructor frees them in reverse.
// Hosts may destroy an instance on any thread while a message thread runs its timers: the guard,
// first of the bases, keeps that message thread out of the instance until the last base is gone.
class QuillonAudioProcessor : private quillon::MessageThreadGuard,
                              public juce::AudioProcessor,
                              public quillon::AudioEngineUpdater,
                              public juce::AsyncUpdater,
                              public quillon::InstanceTicker::Client,
                              public quillon::ProjectStateService::Listener,
                              public juce::ValueTree::Listener,
                              public quillon::EngineStarter::Client,
                              public quillon::TrackSamples::Client,
                              public Ostrel::MIDIEventRenderer
{
public:
    explicit QuillonAudioProcessor(juce::AudioProcessorValueTreeState::ParameterLayout layout = {});
    ~QuillonAudioProcessor() override;

    //==============================================================================================
    // Host
    const juce::String getName() const override { return "Korvanta"; }
    void prepareToPlay(double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return false; }
    // The editor the program installed (engine/processor/EditorHooks.h); none in a headless program.
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    // The one program carries the plug-in's name: hosts list it, and an empty name fails their checks.
    const juce::String getProgramName(int index) override { return index == 0 ? getName() : juce::String(); }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    // setStateInformation, which starts a new undo history. Without clearUndoHistory the history
    // stays (a preset load's undo and redo), and a valid `project` is attached in place of the
    // block's own tree, taking only the block's editing state.
    void applyStateBlock(const void* data, int sizeInBytes, juce::ValueTree project, bool clearUndoHistory);
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    //==============================================================================================
    // Saved state beside the project tree (QuillonAudioProcessorState.cpp): the track sounds, send
    // buses, LFOs, master values and kit members. The reader removes the extra children it used.
    void writeExtraState(juce::XmlElement& projectState);
    void readExtraState(juce::XmlElement& projectState);

    // Gives the preset service the parts of a preset outside the tree and the capture and restore
    // of the plug-in state (QuillonAudioProcessorPresets.cpp). Called once by the constructor.
    void installPresetHooks();

    //==============================================================================================
    // The engine interface of the project and the views
    void muteAllTracks() override;
    void setTrackMuted(int track, bool muted) override;
    void setSyncEnabled(bool enabled) override;
    void setBeatMidiPitch(int beat, int note) override { engineMirror.setBeatMidiPitch(beat, note); }
    std::array<int, 16> getBeatMidiPitches() override { return engineMirror.getBeatMidiPitches(); }
    std::array<bool, 16> getBeatLocks() override { return engineMirror.getBeatLocks(); }
    void setBeatLocked(int beat, bool locked) override { engineMirror.setBeatLocked(beat, locked); }
    void syncSelectedBeat() override;
    void setRandomiserCycles(int cycles) override;
    double getTempo() override;

    // Queues SetTrackAudible: the track sounds again unless `muted`.
    void setTrackAudible(int track, bool muted);

    // The one way into the command queue for every thread but the audio thread. False when the
    // full queue refused the command (its objects are then freed).
    bool pushCommand(quillon::EngineCommand& command) { return engineHost.pushCommand(command); }

    //==============================================================================================
    // Message thread
    // The generator's signal: a finished generation is committed.
    void handleAsyncUpdate() override { beatGeneration.commitFinishedGeneration(); }
    // The 33 ms tick, from the timer that every instance of the process shares.
    void timerCallback();
    void tick() override { timerCallback(); }
    // No further ticks, for tests that tick by hand.
    void stopTicking() { ticker->remove(*this); }
    // Ticks of the timer that found anything to do (message thread): none while nothing changes.
    int64_t timerTicksWithWork = 0;

    void generateFXAndLocks(int beat, bool startTransaction)
    {
        beatGeneration.generateFXAndLocks(beat, startTransaction);
    }
    quillon::VariationSettings makeVariationSettings(int beat, int amount)
    {
        return beatGeneration.makeVariationSettings(beat, amount);
    }
    void preparePlayingBeat(int beat) { beatGeneration.preparePlayingBeat(beat); }

    // Project notifications
    void onDidChangeTrackPitch(int track, int note) override { engineMirror.onDidChangeTrackPitch(track, note); }
    void onDidChangeTrackMidiRouting(int track, int routing) override
    {
        engineMirror.onDidChangeTrackMidiRouting(track, routing);
    }
    void onDidChangeTrackMidiChannel(int track, int channel) override
    {
        engineMirror.onDidChangeTrackMidiChannel(track, channel);
    }
    void onDidChangeBeatFX(int beat) override { engineMirror.onDidChangeBeatFX(beat); }
    void onDidChangeSampleRegion(int track) override { engineMirror.onDidChangeSampleRegion(track); }
    void onDidChangeMidiMode() override { engineMirror.onDidChangeMidiMode(); }

    // Any property of the parameter state: marks every per-track channel for sending again (the audio
    // thread reads their values from the parameters every block).
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;

    //==============================================================================================
    // The engine's copy of the project follows it (message thread)
    void onDidSetProjectState() override { engineMirror.resyncEngine(); }
    void onDidSetBeat(int beat) override { engineMirror.sendBeatToEngine(beat); }
    void onDidSetBeatTrack(int beat, int track) override { engineMirror.sendBeatTrackToEngine(beat, track); }
    // Swing moves hits of every pad.
    void onDidChangeSwing() override { engineMirror.resyncEngine(); }
    void onDidChangeBeatLocks(int beat) override { engineMirror.onDidChangeBeatLocks(beat); }

    void resyncEngine() { engineMirror.resyncEngine(); }
    void sendBeatToEngine(int beat) { engineMirror.sendBeatToEngine(beat); }
    void sendBeatTrackToEngine(int beat, int track) { engineMirror.sendBeatTrackToEngine(beat, track); }
    void sendBeatFX(int beat) { engineMirror.sendBeatFX(beat); }


    //==============================================================================================
    // Audio thread: the sequencer's MIDI goes into the block being rendered.
    void renderMidiEvent(const quillon::engine::Transport& transport, const Ostrel::MIDIEvent& event) noexcept override;

    //==============================================================================================
    // Engine start
    double hostSampleRate() const override;
    void engineStopping() override;
    // Runs collectTrackSamples() whole on the calling thread.
    void reloadTrackSamples() override;
    SampleRead collectTrackSamples() override { return trackSamples.collectTrackSamples(); }
    void pushEngineCommand(quillon::EngineCommand& command) override { pushCommand(command); }
    void onEngineReady() override;
    // A waiting kit's files become the tracks' pending loads, read on workers for the timer.
    void onEngineReadyAfterReload() override;

    //==============================================================================================
    // Track samples (see TrackSamples). Any thread; the sample mutex serialises loads.
    void loadTrackSample(int track, const juce::String& path) { trackSamples.loadTrackSample(track, path); }
    bool _loadSampleIntoEngine(int track, int layer, const juce::String& path)
    {
        return trackSamples._loadSampleIntoEngine(track, layer, path);
    }
    void applyCustomKitSamples() { trackSamples.applyCustomKitSamples(); }
    void auditionTrack(int track) { trackSamples.auditionTrack(track); }
    // What the track samples take from the processor: its engines, the tracks' regions, and the
    // channels sent again once an engine start has put the samples back.
    Csound& liveSampleEngine() override { return engineHost.liveEngine; }
    Csound& offlineSampleEngine() override { return engineHost.offlineEngine->engine; }
    const quillon::TrackRegion& sampleRegion(int track) const override
    {
        return engineMirror.sampleRegions[(size_t) track];
    }
    void trackSamplesReloaded() override;
    void preloadAudioBufferForSlot(int slot, const juce::File& file) { padAudio.preloadAudioBufferForSlot(slot, file); }
    void playPreviewClip(std::unique_ptr<quillon::preview::Clip>& clip) { previewPlayer.playPreviewClip(clip); }
    bool freeRetiredPreviewClips() { return previewPlayer.freeRetiredPreviewClips(); }

    //==============================================================================================
    // The kit (engine/processor/KitActions.h). Message thread.
    std::unique_ptr<juce::XmlElement> makeKitXml() { return kitActions.makeKitXml(); }
    void applyKitXml(const juce::XmlElement& kit, bool skipLockedTracks, bool applyRegions)
    {
        kitActions.applyKitXml(kit, skipLockedTracks, applyRegions);
    }
    void applyKitChange(const juce::String& undoName, std::function<void()> mutation)
    {
        kitActions.applyKitChange(undoName, std::move(mutation));
    }
    void markKitSaved(const juce::String& name, const juce::File& file = {}) { kitActions.markKitSaved(name, file); }
    void selectKitSample(int track, int option) { kitActions.selectKitSample(track, option); }
    bool canGenerateKit() const { return kitActions.canGenerateKit(); }
    void generateKit(std::function<void(int)> onDone) { kitActions.generateKit(std::move(onDone)); }
    void rollKitTrack(int track, std::function<void(int)> onDone) { kitActions.rollKitTrack(track, std::move(onDone)); }
    bool _folderPoolReady(std::function<void()> retry, std::function<void(int)> onDone)
    {
        return kitActions._folderPoolReady(std::move(retry), std::move(onDone));
    }
    std::vector<const quillon::FolderPoolEntry*> _pickPoolCandidates(const std::vector<quillon::FolderPoolEntry>& list,
                                                                     int pack) const
    {
        return kitActions._pickPoolCandidates(list, pack);
    }

    static constexpr int latencySamples = 63;

    //==============================================================================================
    // The live and offline engines, the queues to and from the audio thread and the engine start.
    // First of all, and so taken apart last: it needs nothing of the rest, and what is built after it
    // may reach it until it goes.
    // The engine compiles on a worker from its start on, while the rest of the instance is built
    // and the host restores its state; prepareToPlay hands it to the audio thread. The build's
    // manifest helper never plays.
    quillon::EngineHost engineHost { *this, ! quillon::isLv2ManifestHelper() };

    //==============================================================================================
    // The tracks' samples and their loads. Before the kit folder service, whose threads load
    // samples, so it is taken apart after it.
    quillon::TrackSamples trackSamples;
    // Audio thread: the layer each track plays, which follows trackSamples.trackLayer once it is ready.
    std::array<int, quillon::kNumTracks> playableLayer {};

    // The kit's sounds, settings and identity, and kit generation.
    quillon::KitActions kitActions;

    // The track whose sound, locks and parameter lane the editor shows.
    int selectedInstrument = 0;

    // Whether the beat editor keeps the playing bar in view; its follow button writes it.
    bool followPlayhead = true;

    // Transport flags.
    std::atomic<bool> isPlaying { false };
    std::atomic<bool> syncEnabled { true };

    // MIDI input state.
    std::atomic<bool> midiMode { false };
    // The note-learn target and the last note played (see NoteLearn); views read and write them.
    std::atomic<int> pitchListen { 0 };
    std::atomic<int> lastNoteOn { -1 };
    int echoedNote = -1;
    int lastPadIndex = -1;
    std::atomic<int> expectedPadIndex { -1 };
    int echoedChannel = 1;
    // The block's MIDI pad notes in order, by sample; the audio thread alone uses them. A block
    // with more keeps the latest in the last place.
    struct PadRequest
    {
        int pad;
        int frame;
    };
    static constexpr int maxPadRequests = 16;
    std::array<PadRequest, maxPadRequests> padRequests {};
    int padRequestCount = 0;
    int nextPadRequest = 0;
    // Set by releaseResources: the MIDI notes still held then are ended at the next block.
    std::atomic<bool> notesOwedAfterRelease { false };

    // The host parameters; built before parameterState, which then owns them.
    Parameters parameters;
    juce::AudioProcessorValueTreeState parameterState;

    // The standalone's own tempo: the tempo field writes it, the audio thread reads it.
    std::atomic<double> internalTempo { 120.0 };
    std::atomic<float> tempoValue { 120.0f };
    std::array<std::atomic<float>, 2> outputLevel {};

    const quillon::TrackChannelNames trackChannelNames;
    // The per-track channels of the live engine, read from the parameters in a block after any of
    // them changed.
    quillon::TrackChannels trackChannels { trackChannelNames };
    quillon::ParameterChangeCount parameterChanges;
    // Audio thread: the engine start and the parameter change count the channels were last sent for.
    uint32_t channelsSentForStart = 0;
    uint64_t channelsSentForChanges = UINT64_MAX;
    // Audio thread: the parameter change count the block's own parameter reads were last made at.
    uint64_t parametersReadAt = UINT64_MAX;


    // The sequencer and the engine's copy of the project; the audio thread alone changes them
    // after construction (commands bring what the message thread builds).
    quillon::engine::BeatStore beatStore;
    quillon::engine::TrackPlaybackSettings trackSettings;
    quillon::engine::Transport transport;
    quillon::engine::CsoundEngineOutput engineOutput { engineHost.liveEngine };
    quillon::engine::Player player { beatStore, engineOutput, *this, trackSettings };
    // What the views read of the transport flags and the player.
    const quillon::TransportView transportView { isPlaying, syncEnabled, player };
    // The engine's copy of the project follows it, with the per-pad and per-track copies that the
    // audio thread reads.
    quillon::EngineMirror engineMirror { projectState, player, engineHost.sender(), midiMode };

    // The block's MIDI output, kept large enough that adding to it does not allocate;
    // currentMidiOut points at it only while a block is rendered.
    juce::MidiBuffer blockMidiOut;
    juce::MidiBuffer* currentMidiOut = nullptr;

    juce::SharedResourcePointer<quillon::InstanceTicker> ticker;

    // The per-user settings file; its accessors take the store's own lock.
    quillon::SettingsStore settings;

    // This instance's hold on the factory samples' background install (see the constructor).
    std::shared_ptr<const void> factorySampleInstall;

    // The standalone saves its session and quits on SIGTERM as on a close of its window.
    std::unique_ptr<quillon::platform::TerminationSignal> terminationSignal;

    std::unique_ptr<quillon::ProjectStateService> projectState;

    // Generation and variation of beats, with the generator thread that signals this processor.
    quillon::BeatGeneration beatGeneration { static_cast<juce::AsyncUpdater&>(*this), projectState, parameters,
                                             engineMirror, engineHost.sender() };

    // The engine host's dispatcher applies commands through it.
    quillon::ProcessorCommandTarget commandTarget { *this };

    juce::AudioFormatManager formatManager;

    // This instance's folder for converted samples; named here, created by its first conversion.
    const juce::File conversionFolder;
    // The same, held by every read that may convert into it: removed by the destructor, or by the
    // last read left running after it.
    std::shared_ptr<const juce::File> sharedConversionFolder =
        quillon::conversionfolder::removedAfterLastUse(conversionFolder);

    // Channel and rendered pad-audio state.
    std::atomic<bool> channelsDirty { false };
    // Rendered pad audio; it only refers to preloadTasks, built further down, until a preload starts.
    quillon::PadAudio padAudio { player, isPlaying, preloadTasks, engineHost.sender() };

    // Installed and removed by the editor; called by the timer with the pad and whether it plays
    // rendered audio.
    std::function<void(int pad, bool hasRenderedBeat)> padChangeCallback;

    // The master processor after the engine, and the send-bus and LFO channels of the live engine.
    quillon::MasterBus masterBus;
    // Audio thread: the master parameters as last read.
    struct MasterSettings
    {
        float lowDb = 0.0f, midDb = 0.0f, highDb = 0.0f, punch = 0.0f, volumeDb = 0.0f;
    };
    MasterSettings masterSettings;
    quillon::SendAndLfoChannels liveChannels;
    // Leaves the output as the engine and pad audio made it, for measuring the sequence alone.
    std::atomic<bool> masterBusBypassed { false };

    // Browser previews: clips to the audio thread, and back once played.
    quillon::PreviewPlayer previewPlayer;

    // A custom kit that a state load left waiting for the engine start; guarded by the engine
    // host's engineReadyLock.
    bool customKitPending = false;

    // Pad-audio preloads, retried sample reads, kit-import jobs, and export renders and
    // processing runs (which hold it open) still going; the destructor waits for them at most its time-out and leaves the rest
    // to finish alone.
    quillon::DetachedTasks preloadTasks;
    // How a preload still reading reaches the processor; cut first thing in the destructor.
    quillon::OwnerLink<QuillonAudioProcessor> preloadLink { *this };
    // For tests: runs first on the thread of every track sample read made apart (a retried load, a
    // reload's reading half, an export render), holding it as a stalled disk would. Taken by each
    // read as it starts; by an export renderer when it is made.
    std::function<void()> sampleReadGate;

private:
    // Some hosts (LV2) report a position only in some blocks; in the blocks between, the processor
    // goes on from the last one they gave.
    quillon::engine::HostPositionFollower hostPositions;

    // Audio callback steps, in the order a block runs them.
    void followPadParameter() noexcept;
    void requestPad(int pad, bool snap) noexcept;
    void readMidiInput(const juce::MidiBuffer& midi) noexcept;
    void cuePadRequestsAtBlockStart() noexcept;
    void takePadRequests(int sampleIndex, bool all) noexcept;
    int nextPadRequestFrame() const noexcept;
    void endNotesLeftAtRelease() noexcept;
    void addMidiBytes(int status, int data1, int data2, int samplePosition) noexcept;
    void sendChangedChannels() noexcept;
    void advanceTransport(int numSamples) noexcept;
    bool readHostPosition(quillon::engine::HostPosition& position, double& hostBpm) noexcept;
    void renderSamples(juce::AudioBuffer<float>& buffer, bool engineRuns) noexcept;
    void reportSwitchedBeat() noexcept;
    void runMasterBus(juce::AudioBuffer<float>& buffer, bool parametersMoved) noexcept;
    void measureOutputLevel(const juce::AudioBuffer<float>& buffer) noexcept;

    // Timer steps; each returns whether it had anything to do.
    bool followPlayerEvents();
    // Takes every waiting player event: prepares the variations asked for and returns the last pad
    // switched to (-1 for none). Only where the timer cannot run meanwhile.
    int takePlayerEvents(bool& tookAny);
    void followSwitchedBeat(int beat);
    bool mirrorSwingParameter();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QuillonAudioProcessor)
};

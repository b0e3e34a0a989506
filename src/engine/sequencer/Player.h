#pragma once

#include <array>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/sequencer/BeatStore.h"
#include "engine/csound/EngineOutput.h"
#include "engine/sequencer/MIDIEventRenderer.h"
#include "engine/sequencer/PassedHits.h"
#include "engine/sequencer/PendingNote.h"
#include "engine/sequencer/PlayerTime.h"
#include "support/SpscQueue.h"
#include "engine/sequencer/TrackPlaybackSettings.h"
#include "engine/sequencer/Transport.h"

namespace quillon::engine
{
// The sequencer of the audio thread. It keeps the playing beat slot, turns the transport position
// of every output sample into a position inside the beat's loop, switches pads at bar lines, counts
// loop cycles for the randomiser, fires the hits whose time has come (as engine notes or MIDI) and
// publishes its position for the views.
//
// Per block the audio callback calls processBlockStart, then, when runsSamples(), processSample for
// every sample of the block (0 to numSamples - 1, in order), interleaved with its engine work.
// Position, progress, playhead and sounding flags are published at the block's last sample.
class Player
{
public:
    static constexpr int pendingQueueSlots = 128; // one ring; holds 127 records
    static constexpr double noFXPosition = -1e18;
    // No project fires a track's hits faster than one a sample (four to a step at 999 BPM still
    // come 165 samples apart at 44.1 kHz): a block fires at most this many a track and sample, and
    // a step's worth more, whatever tempo and position it is given.
    static int maxHitsInBlock(uint32_t numSamples) noexcept
    {
        return kNumTracks * ((int) std::min<uint32_t>(numSamples, 1u << 20) + kMaxHitsPerStep);
    }

    Player(BeatStore& store, EngineOutput& engine, Ostrel::MIDIEventRenderer& midi,
           const TrackPlaybackSettings& settings);

    // Audio thread ------------------------------------------------------------------------------

    // A cue request: from the CueBeat command (no snap), the "Pad" parameter (snap) or MIDI pad
    // selection (no snap). Beats without a record are ignored when the cue is taken.
    void cueBeat(int beat, bool snap) noexcept
    {
        cue = beat;
        cueSnap = snap;
    }

    void processBlockStart(Transport& transport, bool engineRunning, int slotAudioMode) noexcept;
    bool runsSamples(const Transport& transport) const noexcept
    {
        return transport.state == Transport::Starting || transport.state == Transport::Playing;
    }
    void processSample(Transport& transport, int sampleIndex) noexcept
    {
        const double pos = positionAt(sampleIndex);
        // Most samples only move the position on (see planQuietSamples): checked here, inline in
        // the caller's sample loop.
        if (pos < quietUntil && pos > lastPosition && pos - lastPosition <= maxAdvance && sampleIndex != lastSampleIndex
            && nextBar.load(std::memory_order_relaxed) == -1 && pendingSwitch.load(std::memory_order_relaxed) == -1)
        {
            lastPosition = pos;
            return;
        }
        processFullSample(transport, sampleIndex, pos);
    }

    // After processSample of `sampleIndex`: takes the samples after it that would only move the
    // position on, all at once, and returns how many (the caller goes on after them). None where
    // a sample's step could not be told apart from the position's rounding. Sample `before` and
    // those after it are left to the caller (a cue is due there).
    int skipQuietSamples(int sampleIndex, int before = INT_MAX) noexcept;

    // Takes the cue request now, at `sampleIndex` of the block: processBlockStart takes it at the
    // block's start; the audio callback takes a MIDI pad note's at the note's sample, before
    // processSample of that sample, so that the switch does not depend on where blocks begin.
    void takeCue(const Transport& transport, int sampleIndex) noexcept;

    // Block step plus every sample, for callers without per-sample engine work.
    void processBlock(Transport& transport, bool engineRunning, int slotAudioMode) noexcept;

    // Every pending MIDI note-off of every track at `samplePosition`; every sounding list emptied.
    void flushPendingNotes(const Transport& transport, int64_t samplePosition) noexcept;

    // Every pending MIDI note-off of one track, at the block's first sample.
    void drainTrackNoteOffs(const Transport& transport, int track) noexcept;

    // Call after anything that swaps event lists in or out of the played records, so that the
    // per-track scan positions are looked up again.
    void eventListsChanged() noexcept { ++listGeneration; }

    // Call before anything that replaces the played event lists while a pass plays (before
    // eventListsChanged): what the position has passed in this pass is remembered, so that a hit
    // the new lists move across the position plays once in the pass (see PassedHits).
    void rememberPassedHits() noexcept;

    // The reset after a command that changes the played beats: cycle count and progress start
    // again and, with the randomiser on, a new variation is requested at the next block.
    void resetCycles() noexcept;

    // Message thread ----------------------------------------------------------------------------

    // Also asks for the reset of the cycle count at the next block.
    void setRandomiserCycles(int cycles) noexcept;
    void setBeatLocked(int beat, bool locked) noexcept;
    // Continue at `bar` of the loop when the next bar line is crossed (internal transport only).
    void requestNextBar(int bar) noexcept { nextBar.store(bar, std::memory_order_relaxed); }

    // Called on the audio thread; they must only enqueue. (beat, discard): with discard the
    // variations are dropped; beat >= 0 asks for a new variation of beat. The second one makes
    // the prepared variation the one in use.
    std::function<void(int beat, bool discard)> onPlayerNeedsVariation;
    std::function<void()> onPlayerTakesVariation;

    // State (audio thread unless said otherwise) -------------------------------------------------

    std::atomic<int32_t> playingBeat { -1 };
    int32_t cue = -1;
    bool cueSnap = false;
    std::atomic<int32_t> pendingSwitch { -1 };
    bool pendingSnap = false;
    int64_t cueBar = INT64_MIN;

    int32_t switchedBeat = -1; // kept until the pad-audio selection consumes it
    int32_t switchReport = -1; // reported as a PlayerEvent at the end of the block, then cleared
    int32_t pendingAudio = -1; // whether the cued pad plays rendered audio (1) or not (0)
    int32_t audioMode = 0;
    float gain = 1.0f;
    float gainTarget = 1.0f;

    std::atomic<int32_t> randomiserCycles { 0 }; // message thread
    std::atomic<bool> resetRequest { false }; // message thread raises, audio thread clears
    bool resyncPending = false;
    int64_t cycleCount = 0;
    std::array<std::atomic<bool>, kNumPads> beatLocked {}; // message thread
    std::atomic<int32_t> nextBar { -1 }; // message thread

    int64_t loopStartTick = 0;
    double lastPosition = 0.0;
    bool hasLastPosition = false;
    std::array<int64_t, kNumTracks> lastTriggered {};

    std::array<std::atomic<bool>, kNumTracks> audible {}; // taken at each block start
    std::array<std::atomic<bool>, kNumTracks> sounding {};

    int32_t currentStep = -1;
    double fxPosition = noFXPosition;
    bool fxMuted = false;

    // Published for the views and channels.
    std::atomic<float> loopProgress { 0.0f };
    std::atomic<float> blockStartProgress { 0.0f };
    std::atomic<double> beatPosition { 0.0 };
    std::atomic<double> loopBeats { 0.0 };
    std::atomic<int32_t> playhead { 0 };
    std::atomic<float> randomiserProgress { -1.0f };

    std::size_t pendingNoteOffCount(int track) const noexcept;
    std::size_t soundingNoteCount(int track) const noexcept;

private:
    // What one sample step found out about its position.
    struct SampleFlags
    {
        int sampleIndex = 0;
        double pos = 0.0; // absolute ticks
        double end = 0.0; // ticks from the cycle start
        int64_t cycleStart = 0;
        int step = 0;
        bool newStep = false;
        bool newLoop = false;
        bool firstSample = false;
        bool jump = false;
        bool notAdvanced = false;
    };

    // The snapped position of a sample of the block.
    double positionAt(int sampleIndex) const noexcept
    {
        return playertime::snap(blockStartTicks + (double) sampleIndex * ticksPerSample + positionShift);
    }
    void processFullSample(Transport& transport, int sampleIndex, double pos) noexcept;
    BeatRecord* playableRecord(int beat) noexcept;
    void takeBlockTransport(const Transport& transport) noexcept;
    void timeListsForSwing(const Transport& transport) noexcept;
    void switchTo(int beat, const Transport& transport, int64_t samplePosition) noexcept;
    void clearLastTriggered() noexcept;
    void forgetPassedHits() noexcept;
    void clearSounding() noexcept;
    void resetCycleState() noexcept;

    BeatRecord* chooseVariation(BeatRecord& own) noexcept;
    const BeatRecord& playedRecord(BeatRecord& own) noexcept;
    void playTracks(const Transport& transport, const SampleFlags& flags, double start,
                    const BeatRecord& played) noexcept;
    void fireHit(const Transport& transport, int track, const NoteEvent& e, int sampleIndex, int64_t cycleStart,
                 const BeatRecord& played) noexcept;
    void playOwedHits(const Transport& transport, int track, const EventList& events, double windowStart,
                      const SampleFlags& flags, const BeatRecord& played) noexcept;
    void handleDueNotes(const Transport& transport, int track, double pos, int sampleIndex) noexcept;
    void sendDueNotes(const Transport& transport, double pos, int sampleIndex) noexcept;
    void findNextDueTick() noexcept;
    void renderMidi(const Transport& transport, int64_t samplePosition, int status, int data1, int data2) noexcept;
    void scheduleStepFX(const Transport& transport, const SampleFlags& flags, const BeatRecord& own,
                        const BeatRecord& played) noexcept;
    void evaluateStepFX(const Transport& transport, const BeatRecord& own, const BeatRecord& played, int step,
                        double leadSeconds) noexcept;
    void publish() noexcept;
    void planQuietSamples(const SampleFlags& flags, const BeatRecord& own, double loop, int stepTicks) noexcept;
    double stepFXQuietUntil(const SampleFlags& flags, const BeatRecord& own) const noexcept;
    // The sample's position becomes the last one (unless it did not advance); published at the end.
    void finishSample(const SampleFlags& flags, double pos) noexcept;

    BeatStore& store;
    EngineOutput& engine;
    Ostrel::MIDIEventRenderer& midi;
    const TrackPlaybackSettings& settings;

    std::array<std::unique_ptr<SpscQueue<PendingNote>>, kNumTracks> pendingNoteOffs;
    std::array<std::unique_ptr<SpscQueue<PendingNote>>, kNumTracks> soundingNotes;
    // Due tick of each queue's head (INT64_MAX when empty), so that most samples check no queue.
    std::array<int64_t, kNumTracks> nextNoteOffDue {};
    std::array<int64_t, kNumTracks> nextSoundingDue {};
    // No queue head of any track is due before this tick. It may lag behind (lower) after a flush,
    // which only costs one look at the queues.
    int64_t nextDueTick = INT64_MAX;

    // Where each track's scan of its event list starts: the first event after the last window's
    // start. Looked up again when the list, its generation or the window moves back.
    struct ScanCursor
    {
        const EventList* list = nullptr;
        uint64_t generation = 0;
        double windowStart = 0.0;
        std::size_t index = 0;
    };
    std::array<ScanCursor, kNumTracks> cursors {};

    // Remembered when the lists were about to change; the owed hits are looked for at the next
    // sample that scans the new lists.
    PassedHits passedHits;
    bool owedHitsDue = false;
    uint64_t listGeneration = 1;
    std::size_t scanFrom(int track, const EventList& events, double windowStart) noexcept;

    // What the last scan of all tracks found: no hit of `played` (in ticks from `cycleStart`) lies
    // after `scannedTo` and before `nextHit`, so samples whose window falls in between skip the scan.
    // Dropped at every block start, since the muted tracks and the audio mode are taken per block.
    struct HitHorizon
    {
        const BeatRecord* played = nullptr;
        uint64_t generation = 0;
        int64_t cycleStart = 0;
        double scannedTo = 0.0;
        double nextHit = 0.0;
        int audioMode = 0;
    };
    HitHorizon horizon;

    // The record played for the pad's own record, looked up again when the lists or the pad change
    // and at every block start.
    struct PlayedChoice
    {
        const BeatRecord* own = nullptr;
        uint64_t generation = 0;
        const BeatRecord* played = nullptr;
    };
    PlayedChoice choice;

    // What the published values are made of, kept per sample and published at the block's last
    // sample: the processor and the views read them only between blocks.
    struct PublishedSample
    {
        bool playing = false; // false: nothing played at the last sample
        double end = 0.0;
        double loop = 0.0;
        int step = 0;
        int beat = -1;
        bool hasLoopBeats = false; // set by a played sample since the last publish
        double loopBeats = 0.0;
        bool hasRandomiser = false;
        int64_t cycleInRound = 0;
        int cycles = 0;
    };
    PublishedSample published;

    // Per block.
    bool engineRunning = false;
    bool blockSwitched = false;
    bool resyncThisBlock = false;
    double blockStartTicks = 0.0;
    double ticksPerSample = 0.0;
    double positionShift = 0.0; // bar jumps and host wraps inside the block
    bool blockStartWentBack = false; // the host moved back at the block's start
    std::array<int, kNumTracks> blockLayer {};
    std::array<int, kNumTracks> blockChoke {};
    std::array<bool, kNumTracks> blockAudible {};
    int blockCycles = 0;
    int lastSampleIndex = -1;
    bool transportLooping = false; // the host plays a loop
    bool hostWraps = false; // ... and its range can be wrapped
    double hostLoopStartTicks = 0.0;
    double hostLoopEndTicks = 0.0;
    double blockTicks = 0.0;
    double maxAdvance = 0.0; // beyond it the position jumped
    // Samples before this position do nothing but move on; set by the last sample run in full.
    static constexpr double noQuietSamples = -1e300;
    double quietUntil = noQuietSamples;
    double lateSnapTolerance = 0.0;
    double fxHostRate = 0.0;
    double fxLead = 0.0; // host samples by which step effects go ahead
    int hitsLeftInBlock = 0;

    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
};
} // namespace quillon::engine

#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include <csound/csound.h>
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include "support/SpscQueue.h"
#include "engine/csound/IdleRest.h"
#include "engine/csound/opcodes/EngineOpcodes.h"
#include "engine/csound/opcodes/SampleTableSlots.h"
#include "model/Sizes.h"

// One Csound instance and what the plug-in keeps around it: the score strings waiting for the audio
// thread, frame counters, sample-table sizes, the EQ analyser tap and the resampler state.
class Csound
{
public:
    static constexpr double engineRate = 44100.0;
    static constexpr int scoreStringSize = 512;
    static constexpr int maxScoreStringsPerCycle = 16;
    static constexpr int eqTapCapacity = 16384;
    static constexpr int maxPeriodFrames = 256;

    // A score statement, or a sample table for the engine's slots (when `table` is set or
    // `tableNumber` is not 0). Both wait in one queue, so they reach the engine in the order queued.
    struct ScoreString
    {
        char text[scoreStringSize];
        quillon::SampleTable* table = nullptr;
        int32_t tableNumber = 0;
    };

    // Engine rate to host rate, stepped by the audio callback.
    struct Resampler
    {
        double step = 1.0;
        double frac = 0.0;
        bool resampling = false;
        bool needFrame = true;
        float previousFrame[2] = { 0.0f, 0.0f };
        float currentFrame[2] = { 0.0f, 0.0f };

        void reset(double hostRate) noexcept;
    };

    Csound();
    ~Csound();

    // The engine itself (made here if none was yet; null only when Csound could not make one), for
    // callers that drive it through Csound's own calls: whatever they do, the next reset undoes.
    // Never on the audio thread.
    CSOUND* instance();
    // Whether the Csound engine was made yet: not before the first reset, compile or instance().
    bool hasEngine() const noexcept { return cs != nullptr; }

    // Any thread but the audio thread. The text is cut to 511 characters; false when 511 strings wait.
    bool queueScoreEvent(const char* text);
    // Any thread but the audio thread: hands `table` (null: an empty table) to slot `number`. The
    // engine takes it between two control periods, in queue order with the score strings; the
    // table it replaces waits for freeRetiredSampleTables. False, and `table` stays with the
    // caller, when the queue is full or the number is no table slot.
    bool queueSampleTable(int number, std::unique_ptr<quillon::SampleTable>& table);
    // Any thread but the audio thread: frees the tables the engine has swapped out. Takes its lock
    // only when some wait; returns whether it did.
    bool freeRetiredSampleTables();
    // The host's tables the engine plays from; read and changed only inside control periods.
    const quillon::SampleTableSlots& sampleTables() const noexcept { return tableSlots; }
    std::size_t waitingScoreStrings() const noexcept { return scoreQueue.sizeApprox(); }
    // Audio thread: takes the oldest waiting string; false when none waits.
    bool takeScoreString(ScoreString& out) noexcept
    {
        if (! scoreQueue.tryDequeue(out))
            return false;
        scoreStringsTaken.fetch_add(1, std::memory_order_acq_rel);
        return true;
    }

    // How many strings were ever queued, and how many of them the engine has been given. A
    // table that a queued statement fills is safe to play once the second count reaches what
    // the first was after queueing it.
    uint64_t queuedScoreStrings() const noexcept { return scoreStringsQueued.load(std::memory_order_acquire); }
    uint64_t takenScoreStrings() const noexcept { return scoreStringsTaken.load(std::memory_order_acquire); }

    // Audio thread: sends up to 16 waiting strings, performs one control period, feeds the EQ tap.
    // Returns the engine's status (0 = go on). With `mayRest` (the transport stopped) a period is
    // left out once the engine has been idle long enough (see IdleRest): its output is the silence
    // the last one ended in, and the frame count moves on as if it had been performed, so that the
    // layer reservations go on; the engine itself stays as it was, and the period never happened.
    int performControlCycle(bool mayRest = false) noexcept;

    // Audio thread, at the start of a block: gives the running engine up to 16 waiting strings
    // before the sequencer sends the block's notes, so that a table queued with them (at an
    // engine start or a state load) is in place for a note due in the block's first period.
    void sendWaitingScoreStrings() noexcept;

    // Engine lifetime, on the starting thread while the audio thread stays off the engine. A reset
    // frees the tables in the slots; tables still queued wait for the next start.
    void reset();
    // Destroys the engine after a run that Csound left by an error: it then returns from
    // csoundPerformKsmps still holding its own API lock, so the next run would wait on it for
    // ever. The next use makes a new engine.
    void discard();
    bool compile(const juce::String& document);
    bool start();
    // Starting thread, after start() and before the audio thread takes the engine: one control
    // period performed unheard, score strings still waiting left for the audio thread. Returns
    // the engine's status (0 = go on).
    int performUnheard() noexcept;
    bool isStarted() const noexcept { return started.load(std::memory_order_acquire); }

    // Audio thread: score text straight to the engine, outside the queue.
    void sendScoreText(const char* text) noexcept;
    // Audio thread: an "i" event's p-fields straight to the engine's event list. Cheaper than its
    // text by far, and than csoundScoreEvent (which clears a 16 kB event block for each event).
    void sendScoreEvent(const double* pfields, int count) noexcept;

    void setControlChannel(const char* name, double value) noexcept;

    // Output sample of frame `frame` of the last control period, from a copy taken inside the
    // period, so that a restart on another thread never pulls the engine's buffer away under a
    // reader. 0 while the engine is not started, and for frames past maxPeriodFrames.
    float outputSample(int frame, int channel) const noexcept;
    // Audio thread, inside a block that runs the engine: that copy itself, maxPeriodFrames frames of
    // channel 0 or 1, for a caller that reads it frame by frame and keeps to the period's length.
    const float* periodOutputOf(int channel) const noexcept { return periodOutput[channel == 1 ? 1 : 0]; }
    // Whether the last control period came out as exact silence on both channels.
    bool periodOutputSilent() const noexcept;

    // EQ editor: takes up to `max` analyser samples; returns how many.
    int readEqTap(float* dest, int max) noexcept;
    // EQ editor, before it first taps a track: makes the analyser's buffer, which the audio thread
    // fills from then on. An engine never tapped (the offline one, a live one whose EQ editor never
    // opened) holds none. False when it could not be made (the tap then stays empty).
    bool makeEqTapStorage() noexcept;

    std::atomic<int32_t> frameInPeriod { 0 };
    std::atomic<bool> running { false };
    int32_t ksmps = 32;
    int32_t nchnls = 2;
    int32_t tableFrames[quillon::kNumTracks][quillon::kNumSampleLayers] = {};
    std::atomic<int64_t> framesPerformed { 0 };
    // Control periods the engine really performed, and orchestra compiles of this engine: counts
    // for tests and benchmarks.
    std::atomic<int64_t> periodsPerformed { 0 };
    std::atomic<int> compiles { 0 };
    // Whether the audio thread may leave out the periods of an idle engine; tests and benchmarks
    // turn it off to compare with an engine that performs every period.
    std::atomic<bool> restWhenIdle { true };
    // Written by the EQ editor on the message thread, read by the audio thread each block: -1 none.
    std::atomic<int32_t> eqTapTrack { -1 };
    std::atomic<int32_t> eqBypassTrack { -1 };
    static_assert(std::atomic<int32_t>::is_always_lock_free, "the audio thread reads the EQ tracks without a lock");
    juce::AbstractFifo eqTapFifo { eqTapCapacity };

    std::atomic<int64_t> layerFreeAt[quillon::kNumTracks][quillon::kNumSampleLayers] = {};
    std::atomic<bool> insideCycle { false };
    // Set by the audio thread for a whole block that reads the engine's output, its shape (ksmps,
    // nchnls) and the resampler between its periods; a restart waits for it as for a period.
    std::atomic<bool> insideBlock { false };
    Resampler resampler;

    // Audio thread: marks the block as using the engine; false (and no mark) when it is not running.
    // The mark and the restart's stop are both sequentially consistent, so either the block sees the
    // stop or the restart sees the mark.
    bool enterBlock() noexcept
    {
        insideBlock.store(true);
        if (running.load() && isStarted())
            return true;
        insideBlock.store(false, std::memory_order_release);
        return false;
    }
    void leaveBlock() noexcept { insideBlock.store(false, std::memory_order_release); }

    juce::CriticalSection engineMutex;

private:
    void inputWaitingScoreStrings() noexcept;
    bool enqueueScoreString(const ScoreString& s);
    // Audio thread: a table swaps into its slot, anything else goes to the engine as text.
    void applyScoreString(const ScoreString& s) noexcept;
    void freeHeldSampleTables() noexcept;
    void writeEqTap() noexcept;
    // Makes the Csound engine on first need (never on the audio thread, which only runs a started
    // one); false when it cannot be made.
    bool createEngineIfNone();
    void copyPeriodOutput() noexcept;

    CSOUND* cs = nullptr;
    std::unique_ptr<quillon::opcodes::ScoreEventSender> eventSender; // made with the engine
    // Written by other threads only: its 270 kB become resident as strings go round it.
    quillon::SpscQueue<ScoreString> scoreQueue { 1, 512, quillon::SpscQueue<ScoreString>::FirstRing::leftUntouched };
    std::atomic<uint64_t> scoreStringsQueued { 0 }, scoreStringsTaken { 0 };
    quillon::SampleTableSlots tableSlots;
    // Tables the engine swapped out. Larger than the score queue, and emptied before every
    // hand-over, so it never fills.
    quillon::SpscQueue<quillon::SampleTable*> retiredTables { 2, 1024 };
    juce::CriticalSection retiredTablesLock;
    std::atomic<bool> started { false };
    // A compile (even a failed one) or a start ran, or the engine was handed out, since it was made
    // or last reset: only then does a reset have anything to undo.
    std::atomic<bool> changedSinceReset { false };
    float periodOutput[2][maxPeriodFrames] = {};
    // The analyser's buffer: made and freed off the audio thread, which only writes it once it sees it.
    std::unique_ptr<float[]> eqTapBuffer;
    std::atomic<float*> eqTapStorage { nullptr };
    // Audio thread: what reached the engine (events, tables, changed channels), counted, and how
    // long it has been idle.
    uint64_t engineInputs = 0;
    quillon::IdleRest idleRest;

    JUCE_DECLARE_NON_COPYABLE(Csound)
};

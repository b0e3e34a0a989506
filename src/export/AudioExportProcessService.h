#pragma once

#include <array>
#include <memory>
#include <random>
#include <vector>

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include "export/AudioExportService.h"
#include "export/ProcessScores.h"
#include "model/RecursivePriorityMutex.h"
#include "support/DetachableThread.h"
#include "support/OwnerLink.h"

class QuillonAudioProcessor;

namespace quillon
{
// Runs one of the built-in effect processors over a pad's rendered audio ("current.wav" in its pad
// folder) on the offline engine and hands the result ("preview.wav") to the audio engine as that
// pad's audio; or brings back the pad's audio from "undo.wav" or "original.wav". The export service
// builds and owns it; nothing in the program starts it yet: a caller sets the request members and
// calls startThread.
//
// A run stuck in a read is waited for at most kStopTimeoutMs and then left to finish alone: it
// works on a copy of the request (the host's tempo included), on state it shares with the service
// and on the offline engine it shares with the processor, reaches the service only through a link
// the service cuts, and counts among the processor's detached tasks.
class AudioExportProcessService : public juce::AsyncUpdater
{
public:
    enum ProcessMode : int
    {
        process = 0,
        undo = 1,
        revert = 2
    };

    using SliceChooser = processscore::SliceChooser;

    enum class ScoreForm
    {
        plain,
        amount,
        cappedAmount,
        amountAndTempo,
        gain,
        stutter,
        rearrange,
        shiftedRearrange,
        markedRearrange,
        bounce,
        reverseBounce,
        buildUp,
        combo
    };

    struct EffectProcessor
    {
        int category;
        int index;
        const char* resource;
        ScoreForm form;
    };

    static constexpr int kStopTimeoutMs = 3000;

    static const std::vector<EffectProcessor>& kEffectProcessorCsds();
    // The processor of (category, index), or null.
    static const EffectProcessor* findProcessor(int category, int index);

    AudioExportProcessService(QuillonAudioProcessor& processor, const juce::File& processedFile);
    // Asks a running thread to stop and waits for it at most kStopTimeoutMs (unless leaveRun()
    // came first); never kills it.
    ~AudioExportProcessService() override;

    // As juce::Thread's: starts a run of the request; true when one runs (a run still going is
    // not started again).
    bool startThread();
    void signalThreadShouldExit();
    // True when no run is left going after at most `timeoutMs` (negative: without limit).
    bool waitForThreadToExit(int timeoutMs);
    bool isThreadRunning() const;
    // The owner's teardown when its waits share one time-out: asks a run to stop, waits for it at
    // most `timeoutMs`, and leaves one still going to end alone, cut off from this service, which
    // then waits no more. True when no run is left going.
    bool leaveRun(int timeoutMs);

    void handleAsyncUpdate() override;

    // Request members: set them, then startThread; never while the thread runs.
    int mode = process;
    int category = 1;
    int processorIndex = 0;
    int beatSlot = 0;
    float amount = 0.0f;
    int lengthInBeats = 32;
    juce::File beatFolder;

    // Nothing in the program registers one; notified after every run.
    std::vector<AudioExportService::Listener*> listeners;
    RecursivePriorityMutex listenerLock;

    // What a run works on, shared with the service.
    struct Work;

private:
    QuillonAudioProcessor& processor;
    std::shared_ptr<Work> work;
    DetachableThread thread;
    OwnerLink<AudioExportProcessService> link { *this };
    bool left = false;

    JUCE_DECLARE_NON_COPYABLE(AudioExportProcessService)
};
} // namespace quillon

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

class QuillonAudioProcessor;

namespace quillon
{
// Runs one of the built-in effect processors over a pad's rendered audio ("current.wav" in its pad
// folder) on the offline engine and hands the result ("preview.wav") to the audio engine as that
// pad's audio; or brings back the pad's audio from "undo.wav" or "original.wav". The export service
// builds and owns it; nothing in the program starts it yet: a caller sets the request members and
// calls startThread.
class AudioExportProcessService : public juce::Thread, public juce::AsyncUpdater
{
public:
    enum ProcessMode : int { process = 0, undo = 1, revert = 2 };

    using SliceChooser = processscore::SliceChooser;

    enum class ScoreForm
    {
        plain, amount, cappedAmount, amountAndTempo, gain, stutter, rearrange, shiftedRearrange,
        markedRearrange, bounce, reverseBounce, buildUp, combo
    };

    struct EffectProcessor
    {
        int category;
        int index;
        const char* resource;
        ScoreForm form;
    };

    static const std::vector<EffectProcessor>& kEffectProcessorCsds();
    // The processor of (category, index), or null.
    static const EffectProcessor* findProcessor(int category, int index);

    AudioExportProcessService(QuillonAudioProcessor& processor, const juce::File& processedFile);
    // Asks a running thread to stop and waits for it; never kills it.
    ~AudioExportProcessService() override;

    void run() override;
    void handleAsyncUpdate() override;

    // The score events of the processor's form for this request (no "t" line).
    juce::String buildScore(const EffectProcessor& effect, double tempo, const juce::File& current);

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

private:
    void _process();
    void _restore(const char* source, bool alsoUndo);
    void takeResult(std::unique_ptr<juce::AudioBuffer<float>> audio, double rate);

    QuillonAudioProcessor& processor;
    juce::AudioFormatManager formatManager;
    const juce::File processedFile;
    std::unique_ptr<juce::AudioBuffer<float>> result;
    double resultSampleRate = 44100.0;
    SliceChooser shiftChooser, markChooser;

    JUCE_DECLARE_NON_COPYABLE(AudioExportProcessService)
};
} // namespace quillon

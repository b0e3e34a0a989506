/*
 * Carries out one request on a pad's audio, an effect, an undo or a revert, on a background thread
 * and hands the outcome to the audio engine. startThread copies the request into the shared Work,
 * the thread runs it, and an async update then tells the listeners and pushes the new audio as a
 * command. An effect joins an embedded Csound document with a generated score, renders it to
 * preview.wav and reads that back; the other two modes copy a kept WAV over current.wav. The
 * result has no lock of its own: the run writes it before it triggers the update that takes it.
 */
#include "export/AudioExportProcessService.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/samples/SampleTablePaths.h"
#include "export/OfflineEngineRun.h"
#include "export/RenderedAudio.h"
#include "model/EmbeddedResources.h"
#include "support/SoundFormats.h"

namespace quillon
{
namespace
{
// The joined string is a temporary that lives until the whole statement ends, so the raw pointer
// stays valid during the call.
void writeLine(const juce::String& text)
{
    std::fputs((text + "\n").toRawUTF8(), stderr);
    std::fflush(stderr);
}

// A new seed for each rearranging run, so the same request can give another order each time. A
// device that cannot be opened or gives fewer than four bytes falls back to JUCE's shared
// generator.
uint32_t urandomSeed()
{
    uint32_t seed = 0;
    juce::FileInputStream in(juce::File("/dev/urandom"));
    if (! in.openedOk() || in.read(&seed, sizeof(seed)) != (int) sizeof(seed))
        seed = (uint32_t) juce::Random::getSystemRandom().nextInt();
    return seed;
}
} // namespace

using Form = AudioExportProcessService::ScoreForm;

// Both the service and the thread's function hold this by shared_ptr, so it lives on when the
// service is destroyed during a run.
struct AudioExportProcessService::Work
{
    // The request, copied when the run starts.
    int mode = process, category = 1, processorIndex = 0;
    float amount = 0.0f;
    int lengthInBeats = 32;
    juce::File beatFolder;
    // Read from the processor by startThread on the caller's side, because a run must not touch
    // the processor.
    double hostTempo = 120.0;

    // Shared with the processor: a run left to finish alone never reaches it.
    const std::shared_ptr<OfflineEngine> offline;
    // Only restore writes this file; an effect run leaves it alone.
    const juce::File processedFile;
    juce::AudioFormatManager formatManager;
    // Null when a run has nothing to hand over. handleAsyncUpdate releases it, so one result is
    // pushed once.
    std::unique_ptr<juce::AudioBuffer<float>> result;
    double resultSampleRate = 44100.0;
    // Members of Work and not locals of a run, so whatever they hold carries over to the next run.
    // Each serves one score form.
    SliceChooser shiftChooser, markChooser;

    Work(std::shared_ptr<OfflineEngine> engine, const juce::File& processed)
        : offline(std::move(engine)), processedFile(processed)
    {
        quillon::sample::registerSoundFormats(formatManager);
    }

    // True when the run ends with an update for the service.
    bool run();
    bool processEffect();
    bool restore(const char* source, bool alsoUndo);
    juce::String buildScore(const EffectProcessor& effect, double tempo, const juce::File& current);
    void takeResult(std::unique_ptr<juce::AudioBuffer<float>> audio, double rate);

    // Asks about the thread it is called on, so it means something only inside a run.
    static bool shouldExit() { return juce::Thread::currentThreadShouldExit(); }
};

// One resource can serve several entries that differ in the score: combo_buildup_0_csd_sealed is
// used with the stutter, buildUp and combo forms. Category 1, the request's default, has no entry,
// so a request must set its category to get an effect.
const std::vector<AudioExportProcessService::EffectProcessor>& AudioExportProcessService::kEffectProcessorCsds()
{
    // Built once at the first call and kept until the program ends, so the pointers findProcessor
    // gives out stay valid.
    static const std::vector<EffectProcessor> table {
        { 0, 0, "transition_lpsweep_csd_sealed", Form::amount },
        { 0, 1, "transition_hpsweep_csd_sealed", Form::amountAndTempo },
        { 0, 2, "combo_buildup_0_csd_sealed", Form::stutter },
        { 0, 3, "reverse_csd_sealed", Form::plain },
        { 0, 4, "pitch_csd_sealed", Form::amount },
        { 0, 5, "rearranger_csd_sealed", Form::rearrange },
        { 0, 6, "bounce_csd_sealed", Form::bounce },
        { 0, 7, "bitcrush_csd_sealed", Form::amount },
        { 2, 0, "reverb_csd_sealed", Form::amountAndTempo },
        { 2, 1, "delay_csd_sealed", Form::amountAndTempo },
        { 2, 2, "pan_csd_sealed", Form::amountAndTempo },
        { 2, 3, "filter_csd_sealed", Form::amountAndTempo },
        { 2, 4, "reverb_2_csd_sealed", Form::amountAndTempo },
        { 2, 5, "delay_lp_csd_sealed", Form::amountAndTempo },
        { 2, 6, "delay_hp_csd_sealed", Form::amountAndTempo },
        { 2, 7, "delay_lp8_csd_sealed", Form::amountAndTempo },
        { 2, 8, "delay_hp8_csd_sealed", Form::amountAndTempo },
        { 3, 0, "combo_buildup_0_csd_sealed", Form::buildUp },
        { 3, 1, "combo_buildup_0_csd_sealed", Form::combo },
        { 3, 2, "transition_hpsweep_csd_sealed", Form::amountAndTempo },
        { 3, 3, "transition_lpsweep_csd_sealed", Form::amount },
        { 4, 0, "bitcrush_csd_sealed", Form::amount },
        { 4, 1, "bounce_csd_sealed", Form::bounce },
        { 4, 2, "bounce_csd_sealed", Form::reverseBounce },
        { 4, 3, "rearranger_csd_sealed", Form::rearrange },
        { 4, 4, "rearranger_fx_csd_sealed", Form::shiftedRearrange },
        { 4, 5, "rearranger_fx_csd_sealed", Form::markedRearrange },
        { 4, 6, "combo_buildup_0_csd_sealed", Form::stutter },
        { 5, 0, "volume_csd_sealed", Form::amount },
        { 5, 1, "pitch_csd_sealed", Form::amount },
        { 5, 2, "reverse_csd_sealed", Form::plain },
        { 5, 3, "fadein_csd_sealed", Form::cappedAmount },
        { 5, 4, "fadeout_csd_sealed", Form::cappedAmount },
        { 5, 5, "normalize_csd_sealed", Form::gain },
    };
    return table;
}

const AudioExportProcessService::EffectProcessor* AudioExportProcessService::findProcessor(int category, int index)
{
    for (const auto& e : kEffectProcessorCsds())
        if (e.category == category && e.index == index)
            return &e;
    return nullptr;
}

AudioExportProcessService::AudioExportProcessService(QuillonAudioProcessor& p, const juce::File& processed)
    : processor(p), work(std::make_shared<Work>(p.engineHost.offlineEngine, processed))
{
}

AudioExportProcessService::~AudioExportProcessService()
{
    cancelPendingUpdate();
    // A run stuck in a read past the time-out is left to end alone, cut off from the service.
    if (! left)
        leaveRun(kStopTimeoutMs);
}

// The limit is raised to at least 0 because a negative one means waiting without end. The cut
// comes after the wait, and from then on a late run cannot reach the service; `left` spares the
// destructor a second wait.
bool AudioExportProcessService::leaveRun(int timeoutMs)
{
    thread.signalStop();
    const bool ended = thread.waitForExit(std::max(0, timeoutMs));
    link.cut();
    left = true;
    return ended;
}

bool AudioExportProcessService::startThread()
{
    // Checked before anything is copied, since a run reads the same Work without a lock. A call
    // made during a run returns true, but its changed members are not taken up.
    if (thread.isRunning())
        return true;
    // beatSlot is not copied: handleAsyncUpdate reads it from the service, so it must keep its
    // value until the update has been delivered.
    work->mode = mode;
    work->category = category;
    work->processorIndex = processorIndex;
    work->amount = amount;
    work->lengthInBeats = lengthInBeats;
    work->beatFolder = beatFolder;
    work->hostTempo = processor.getTempo();
    // `hold` is not used in the body; it counts the run among the processor's open tasks for as
    // long as this function object lives.
    return thread.start([work = work, link = link, hold = processor.preloadTasks.holdOpen()] {
        juce::Thread::setCurrentThreadName("com.ostrel.quillonmachine.AudioExportProcessService");
        if (work->run())
            link.call([](AudioExportProcessService& service) { service.triggerAsyncUpdate(); });
    });
}

void AudioExportProcessService::signalThreadShouldExit() { thread.signalStop(); }

bool AudioExportProcessService::waitForThreadToExit(int timeoutMs) { return thread.waitForExit(timeoutMs); }

bool AudioExportProcessService::isThreadRunning() const { return thread.isRunning(); }

// An unknown mode returns false, so no update follows and listeners hear nothing. Undo leaves
// undo.wav as it is, while revert also overwrites it with the original, so an undo after a revert
// gives the original again.
bool AudioExportProcessService::Work::run()
{
    try
    {
        switch (mode)
        {
            case process: return processEffect();
            case undo: return restore("undo.wav", false);
            case revert: return restore("original.wav", true);
            default: return false;
        }
    }
    catch (...)
    {
        // Out of memory or a failing writer: finished with nothing to hand over, as for a file
        // that cannot be read.
        result.reset();
        return true;
    }
}

// A null buffer clears the result but keeps the last known rate, which later reads start from.
void AudioExportProcessService::Work::takeResult(std::unique_ptr<juce::AudioBuffer<float>> audio, double rate)
{
    result = std::move(audio);
    if (result != nullptr)
        resultSampleRate = rate;
}

bool AudioExportProcessService::Work::restore(const char* sourceName, bool alsoUndo)
{
    // The only stop check here: once the copying has begun it goes on to the end.
    if (shouldExit())
        return true;

    const auto current = beatFolder.getChildFile("current.wav");
    const auto source = beatFolder.getChildFile(sourceName);
    // If the source is missing, current.wav stays and is read below as it stands, so the run still
    // hands over the pad's present audio.
    if (beatFolder != juce::File() && source.existsAsFile())
    {
        current.deleteFile();
        source.copyFileTo(current);
        if (alsoUndo)
        {
            const auto undoFile = beatFolder.getChildFile("undo.wav");
            undoFile.deleteFile();
            source.copyFileTo(undoFile);
        }
    }

    double rate = resultSampleRate;
    auto audio = beatFolder != juce::File() ? renderedaudio::read(formatManager, current, rate) : nullptr;
    // Has to come before takeResult, which moves the buffer away.
    if (audio != nullptr)
        renderedaudio::writeWav16(processedFile, *audio, rate);
    takeResult(std::move(audio), rate);
    return true;
}

juce::String AudioExportProcessService::Work::buildScore(const EffectProcessor& effect, double tempo,
                                                         const juce::File& current)
{
    using namespace processscore;
    const int n = lengthInBeats;
    switch (effect.form)
    {
        case Form::plain: return plainScore(n);
        case Form::amount: return amountScore(n, amount);
        case Form::cappedAmount: return cappedAmountScore(n, amount);
        case Form::amountAndTempo: return amountAndTempoScore(n, amount, tempo);
        // The gain is worked out from the input file itself, before the engine renders anything.
        case Form::gain: return gainScore(n, normalisationGain(amount, formatManager, current));
        case Form::stutter: return stutterScore(n, amount, tempo);
        case Form::bounce: return bounceScore(n, tempo);
        case Form::reverseBounce: return reverseBounceScore(n, tempo);
        case Form::buildUp: return buildUpScore(tempo);
        case Form::combo: return comboScore(tempo);
        case Form::rearrange:
        case Form::shiftedRearrange:
        case Form::markedRearrange:
        {
            std::mt19937 random(urandomSeed());
            if (effect.form == Form::rearrange)
                return rearrangeScore(n, amount, tempo, random);
            if (effect.form == Form::shiftedRearrange)
                return shiftedRearrangeScore(n, amount, tempo, random, shiftChooser);
            return markedRearrangeScore(n, amount, tempo, random, markChooser);
        }
    }
    return {};
}

// Returns true on each path, so listeners are told of failed and stopped runs too; only the last
// step sets a result. current.wav is read but not changed, so a second effect starts from the same
// audio as the first.
bool AudioExportProcessService::Work::processEffect()
{
    const auto current = beatFolder.getChildFile("current.wav");
    const auto preview = beatFolder.getChildFile("preview.wav");

    const auto* effect = findProcessor(category, processorIndex);
    if (effect == nullptr)
    {
        writeLine("AudioExportProcessService: no CSD for selected processor");
        return true;
    }
    if (beatFolder == juce::File() || ! current.existsAsFile())
    {
        writeLine("AudioExportProcessService: input file not found: " + current.getFullPathName());
        return true;
    }
    // The input's path is spliced into the document's text: only safe characters may stand there.
    if (! isSafeScorePath(current.getFullPathName()))
    {
        writeLine("AudioExportProcessService: unsafe input path");
        return true;
    }

    const auto bytes = readEmbeddedResource(effect->resource);
    auto text = juce::String::fromUTF8(static_cast<const char*>(bytes.getData()), (int) bytes.getSize());
    // A host tempo of 0, below 0, infinite or NaN becomes 120.
    const double tempo = hostTempo > 0.0 && std::isfinite(hostTempo) ? hostTempo : 120.0;

    // Done before the score is added, so the replacement touches only the embedded text.
    text = text.replace("{{INPUT}}", current.getFullPathName());
    // The "t" statement sets the tempo from beat 0, so the times in the score count in beats.
    const auto score = "t 0 " + processscore::fixed(tempo, 4) + "\n" + buildScore(*effect, tempo, current);
    const int scoreStart = text.indexOf("<CsScore>");
    if (scoreStart < 0)
    {
        writeLine("AudioExportProcessService: Csound compile failed");
        return true;
    }
    // The 9 is the length of "<CsScore>", so the tag itself stays. Everything the document had
    // after it is dropped, which is why the closing tags are written again here; "e" ends the
    // score.
    text = text.substring(0, scoreStart + 9) + "\n" + score + "e\n</CsScore>\n</CsoundSynthesizer>\n";

    writeLine("AudioExportProcessService: processing mixdown -> " + preview.getFullPathName());
    // An old preview must never pass for this run's output.
    preview.deleteFile();

    bool finished = false;
    {
        OfflineEngineRun engineRun(*offline);
        if (! engineRun.compile(text, preview))
        {
            writeLine("AudioExportProcessService: Csound compile failed");
            return true;
        }
        if (shouldExit())
            return true;
        if (! engineRun.start())
        {
            writeLine("AudioExportProcessService: Csound start failed");
            return true;
        }
        // The engine asks the callback whether to stop. The block then ends engineRun before the
        // preview is read.
        finished = engineRun.perform([] { return shouldExit(); });
    }

    // A stopped run may have left only part of the preview, so nothing is read from it.
    if (finished && ! shouldExit())
    {
        double rate = resultSampleRate;
        auto audio = renderedaudio::read(formatManager, preview, rate);
        takeResult(std::move(audio), rate);
    }
    return true;
}

void AudioExportProcessService::handleAsyncUpdate()
{
    {
        const std::lock_guard<RecursivePriorityMutex> lock(listenerLock);
        for (size_t i = 0; i < listeners.size(); ++i)
            listeners[i]->onDidFinishExport();
    }

    // Without a result the pad keeps the audio it has. Otherwise ownership of the buffer passes to
    // the command as a raw pointer, and the service must not use it again.
    if (work->result != nullptr)
    {
        auto command = EngineCommand::make(EngineCommand::SetSlotAudio);
        command.slot = beatSlot;
        command.slotAudio = work->result.release();
        command.slotAudioRate = work->resultSampleRate;
        processor.pushCommand(command);
    }
}
} // namespace quillon

#include <gtest/gtest.h>

#include <cmath>

#include <sys/stat.h>

#include "engine/csound/EngineStarter.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "export/AudioExportProcessService.h"
#include "export/AudioExportService.h"
#include "export/ExportFiles.h"
#include "export/ExportNaming.h"
#include "export/OfflineExportRenderer.h"
#include "model/Keys.h"
#include "support/CapturedOutput.h"
#include "support/HeadlessHost.h"
#include "support/EventBuilders.h"
#include "support/FileSizeLimit.h"
#include "support/ExportRun.h"
#include "support/HostileFiles.h"
#include "support/ListeningFolder.h"
#include "support/MessageLoop.h"
#include "support/OutsideAudio.h"
#include "support/ProcessorPlayback.h"
#include "support/ReadGate.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

// Real renders of pads through the offline engine with the factory sounds.
namespace quillon::test
{
namespace
{
struct OfflineRender : testing::Test
{
    PlayingHost fixture;
    QuillonAudioProcessor& processor = fixture.processor;
    std::unique_ptr<AudioExportService> service;

    void makeService(std::unique_ptr<ExportRenderer> renderer = nullptr)
    {
        service.reset();
        if (renderer == nullptr)
            renderer = std::make_unique<OfflineExportRenderer>(processor);
        service = std::make_unique<AudioExportService>(processor, *processor.projectState, std::move(renderer));
    }

    OfflineRender() { makeService(); }
    ~OfflineRender() override { service.reset(); }

    ExportOutcome exportPad(int beat, int track, bool withSends = true)
    {
        return runExport(*service, beat, track, withSends);
    }
};

// Reports, through state it shares with the test, when the render it wraps has returned.
class ReportingRenderer final : public ExportRenderer
{
public:
    ReportingRenderer(std::unique_ptr<ExportRenderer> wrapped, std::shared_ptr<std::atomic<int>> onReturn)
        : inner(std::move(wrapped)), returned(std::move(onReturn))
    {
    }

    juce::Result render(const ExportSnapshot& job, PadAudioFolders& folders, juce::Thread& thread) override
    {
        const auto rendered = inner->render(job, folders, thread);
        returned->store(rendered.wasOk() ? 1 : 0);
        return rendered;
    }

private:
    const std::unique_ptr<ExportRenderer> inner;
    const std::shared_ptr<std::atomic<int>> returned;
};

double rms(const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    to = std::min(to, x.size());
    for (size_t i = from; i < to; ++i)
        sum += (double) x[i] * x[i];
    return to > from ? std::sqrt(sum / (double) (to - from)) : 0.0;
}

// The first frame that is no longer silent.
int firstSound(const std::vector<float>& x)
{
    for (size_t i = 0; i < x.size(); ++i)
        if (std::abs(x[i]) > 1.0e-4f)
            return (int) i;
    return -1;
}

// Where the hit expected near `expected` starts: the lag at which the first hit's opening
// 1,024 frames match best, so the tail of an earlier hit does not blur the onset.
int matchedOnset(const std::vector<float>& x, int firstOnset, int expected)
{
    double best = -1.0e30;
    int at = -1;
    for (int d = -300; d <= 300; ++d)
    {
        const int start = expected + d;
        if (start < 0 || start + 1024 > (int) x.size())
            continue;
        double sum = 0.0;
        for (int j = 0; j < 1024; ++j)
            sum += (double) x[(size_t) (start + j)] * x[(size_t) (firstOnset + j)];
        if (sum > best)
            best = sum, at = start;
    }
    return at;
}
} // namespace

TEST_F(OfflineRender, TwoBarsAt120AreExactlyTheirLengthAndFadeOutAtTheCut)
{
    fillPad(processor, 0, 0, { 0, 8, 16, 24 }, 0, 1);
    fillPad(processor, 0, 2, { 4, 12, 20, 28 }, 0, 1);
    fillPad(processor, 0, 4, stepRange(0, 31), 0, 1);
    const auto result = exportPad(0, -1);
    ASSERT_TRUE(result.file.isNotEmpty()) << result.failure;

    const auto wav = readWav(juce::File(result.file));
    EXPECT_EQ(wav.frames, 176400);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.bitsPerSample, 16);
    EXPECT_GT(rms(wav.left, 0, 176400), 0.01);
    // The hat rings into the cut: the last 441 frames stay under a line falling to zero.
    const float level =
        (float) std::max(rms(wav.left, 175000, 175959), rms(wav.right, 175000, 175959)) * 6.0f + 2.0e-3f;
    for (int k = 0; k < 441; ++k)
        ASSERT_LE(std::abs(wav.left[(size_t) (175959 + k)]), level * (1.0f - (float) k / 441.0f) + 1.0e-4f) << k;
    listeningFolder("export").getChildFile("export_mix_2bars_120.wav").deleteFile();
    juce::File(result.file).copyFileTo(listeningFolder("export").getChildFile("export_mix_2bars_120.wav"));

    // The pad folder's original holds the same audio as the export file.
    const auto original = service->_beatFolder(0).getChildFile("original.wav");
    juce::MemoryBlock a, b;
    ASSERT_TRUE(original.loadFileAsData(a));
    ASSERT_TRUE(juce::File(result.file).loadFileAsData(b));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(partFileFor(juce::File(result.file)).exists());
}

// Csound leaves a run that failed to write its output still holding its own lock: the next render
// on that engine would wait for ever.
TEST_F(OfflineRender, ARenderThatRanOutOfRoomLeavesTheEngineToTheNextRender)
{
    fillPad(processor, 0, 0, { 0, 8, 16, 24 }, 0, 1);
    {
        const FileSizeLimit limit(8192);
        EXPECT_TRUE(exportPad(0, -1).file.isEmpty());
    }
    const auto result = exportPad(0, -1);
    ASSERT_TRUE(result.file.isNotEmpty()) << result.failure;
    EXPECT_EQ(readWav(juce::File(result.file)).frames, 176400);
}

// An export whose file cannot be written says why: here the file the user made read-only at its
// name, which stays as it was.
TEST_F(OfflineRender, AnExportThatCannotWriteItsFileSaysWhy)
{
    fillPad(processor, 0, 0, { 0, 8, 16, 24 }, 0, 1);
    for (const int track : { -1, 0 })
    {
        SCOPED_TRACE(track);
        const auto target = service->exportFileFor(0, jobStemName(track, true), ".wav");
        ASSERT_TRUE(target.getParentDirectory().createDirectory());
        ASSERT_TRUE(target.replaceWithText("mine"));
        ASSERT_EQ(::chmod(target.getFullPathName().toRawUTF8(), 0444), 0);
        CapturedOutput quiet;
        const auto result = exportPad(0, track);
        EXPECT_TRUE(result.file.isEmpty());
        EXPECT_EQ(result.failure, "Failed: the file is read-only");
        EXPECT_EQ(target.loadFileAsString(), "mine");
    }
}

TEST_F(OfflineRender, TheOfflineEngineIsMadeByTheFirstRenderNotByTheStart)
{
    // The instance is made, prepared and playing: only the live engine exists yet.
    EXPECT_TRUE(processor.engineHost.liveEngine.hasEngine());
    EXPECT_FALSE(processor.engineHost.offlineEngine->engine.hasEngine());

    fillPad(processor, 0, 0, { 0, 8, 16, 24 }, 0, 0);
    const auto result = exportPad(0, 0);
    ASSERT_TRUE(result.file.isNotEmpty()) << result.failure;
    EXPECT_TRUE(processor.engineHost.offlineEngine->engine.hasEngine());
    const auto wav = readWav(juce::File(result.file));
    EXPECT_EQ(wav.frames, 88200);
    EXPECT_GT(rms(wav.left, 0, 88200), 0.01);
}

TEST_F(OfflineRender, OneBarAt90IsItsLengthAsAStemToo)
{
    processor.tempoValue.store(90.0f);
    fillPad(processor, 1, 2, { 0, 4, 8, 12 }, 3, 3);
    processor.projectState->getBeatSlot(1).tracks[2] = hitsAt({ 48, 52, 56, 60 });
    const auto result = exportPad(1, 2, true);
    ASSERT_TRUE(result.file.isNotEmpty()) << result.failure;
    EXPECT_TRUE(result.file.contains("_90bpm_Snare_"));
    const auto wav = readWav(juce::File(result.file));
    EXPECT_EQ(wav.frames, 117600);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_GT(rms(wav.left, 0, 117600), 0.005);
}

TEST_F(OfflineRender, ADryStemHasNoSendTailWhileTheWetStemRings)
{
    // Snare into the big reverb of send 2, with LFO 3 pushing send 2 as well.
    auto& p = processor.parameters;
    fixture.host.setParameter(*p.send2[2], 1.0f);
    fixture.host.setParameter(*p.lfoTarget[2], 8.0f);
    fixture.host.setParameter(*p.lfoTrack[2], 3.0f);
    fixture.host.setParameter(*p.lfoDepth[2], 1.0f);
    fillPad(processor, 2, 2, { 0 }, 0, 1);

    const auto wet = exportPad(2, 2, true);
    const auto dry = exportPad(2, 2, false);
    ASSERT_TRUE(wet.file.isNotEmpty() && dry.file.isNotEmpty());
    EXPECT_TRUE(dry.file.contains("Snare-Dry"));
    const auto wetWav = readWav(juce::File(wet.file));
    const auto dryWav = readWav(juce::File(dry.file));
    // One second after the hit the dry snare has long died away; the reverb has not.
    const double wetTail = rms(wetWav.left, 44100, 88200), dryTail = rms(dryWav.left, 44100, 88200);
    EXPECT_GT(wetTail, 1.0e-3);
    EXPECT_LT(dryTail, wetTail * 0.05);
    EXPECT_GT(rms(dryWav.left, 0, 4410), 0.01);

    // An LFO on the snare's pitch still moves the dry stem.
    fixture.host.setParameter(*p.lfoTarget[0], 0.0f);
    fixture.host.setParameter(*p.lfoTrack[0], 3.0f);
    fixture.host.setParameter(*p.lfoDepth[0], 1.0f);
    const auto moved = exportPad(2, 2, false);
    ASSERT_TRUE(moved.file.isNotEmpty());
    ASSERT_NE(moved.file, dry.file);
    const auto movedWav = readWav(juce::File(moved.file));
    float difference = 0.0f;
    for (size_t i = 0; i < 8820; ++i)
        difference = std::max(difference, std::abs(movedWav.left[i] - dryWav.left[i]));
    EXPECT_GT(difference, 0.02f);
}

TEST_F(OfflineRender, ASampleTheRenderCannotReadFailsItAndSaysSoWhileOtherTracksStillRender)
{
    fillPad(processor, 0, 0, { 0, 8 });
    fillPad(processor, 0, 2, { 4, 12 });
    const auto notAudio = fixture.userFolder.root().getChildFile("not_audio.wav");
    ASSERT_TRUE(notAudio.replaceWithText("not a sound"));
    const auto forged = fixture.userFolder.root().getChildFile("forged.wav");
    ASSERT_TRUE(makeHostileFile(HostileKind::forgedWav, forged));
    // A real 8-bit mono file one frame past what a whole-file read may take.
    const auto tooLong = fixture.userFolder.root().getChildFile("too_long.wav");
    {
        const auto frames = (juce::uint32) sample::kMaxWholeFileFrames + 1;
        const auto header = forgedWavBytes(44100.0, frames);
        juce::FileOutputStream out(tooLong);
        ASSERT_TRUE(out.openedOk());
        out.write(header.getData(), header.getSize());
        ASSERT_TRUE(out.writeRepeatedByte((juce::uint8) 128, frames));
    }

    struct Case
    {
        juce::String path, reason;
    };
    const Case cases[] = {
        { "/nowhere/snare.wav", "the file is missing" },
        { notAudio.getFullPathName(), "the file cannot be read" },
        { forged.getFullPathName(), "the file cannot be read" },
        { tooLong.getFullPathName(), "the file is too long" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reason.toStdString());
        // The engine still plays the snare it loaded; the file it came from is gone or damaged.
        {
            const std::lock_guard<RecursivePriorityMutex> lock(processor.trackSamples.layerPathLock);
            processor.trackSamples.layerPaths[2][(size_t) processor.trackSamples.trackLayer[2]] = c.path;
        }
        const auto target = service->exportFileFor(0, "Mix", ".wav");
        CapturedOutput captured;
        const auto mix = exportPad(0, -1);
        EXPECT_EQ(mix.failure, "Failed");
        EXPECT_NE(captured.err().find(("Sample of track 3 not usable (" + c.reason + "): " + c.path).toStdString()),
                  std::string::npos)
            << captured.err();
        EXPECT_FALSE(target.exists());
        EXPECT_FALSE(partFileFor(target).exists());

        // The kick's stem does not play the snare.
        const auto kick = exportPad(0, 0);
        ASSERT_TRUE(kick.file.isNotEmpty()) << kick.failure;
        EXPECT_GT(rms(readWav(juce::File(kick.file)).left, 0, 4410), 0.01);
        juce::File(kick.file).deleteFile();
    }
}

TEST_F(OfflineRender, AStopMidRenderMovesNoFile)
{
    for (int t = 0; t < 12; ++t)
        fillPad(processor, 3, t, stepRange(0, 127), 0, 7);
    service->requestExport(3, -1, true);
    const auto target = service->exportFileFor(3, "Mix", ".wav");
    // Csound opens its output when it starts: from then on the render is performing.
    const auto original = service->_beatFolder(3).getChildFile("original.wav");
    // A debug build under a sanitizer on a busy machine takes many seconds to get there.
    for (int i = 0; i < 12000 && ! original.exists(); ++i)
        juce::Thread::sleep(5);
    ASSERT_TRUE(original.exists());
    CapturedOutput captured;
    service.reset(); // asks the render to stop and waits
    EXPECT_EQ(captured.err().find("failed"), std::string::npos); // a stop is no failure of the engine
    EXPECT_FALSE(target.exists());
    EXPECT_FALSE(partFileFor(target).exists());
}

TEST_F(OfflineRender, ABrokenTemplateFailsWithItsLine)
{
    makeService(std::make_unique<OfflineExportRenderer>(processor,
                                                        "<CsoundSynthesizer>\n<CsInstruments>\ninstr 1\n"
                                                        "nonsense opcode\nendin\n</CsInstruments>\n<CsScore>\n"));
    fillPad(processor, 0, 0, { 0 }, 0, 0);
    CapturedOutput captured;
    const auto result = exportPad(0, -1);
    EXPECT_EQ(result.failure, "Failed");
    EXPECT_NE(captured.err().find("Csound compile failed for beat 0\n"), std::string::npos);
    EXPECT_NE(captured.err().find("Rendering beat 0 to "), std::string::npos);
}

TEST_F(OfflineRender, AGeneratedPadExportsItsKickOnItsStepsAtTheLiveLevel)
{
    auto& project = *processor.projectState;
    ASSERT_TRUE(runMessageLoopUntil(
        [&] {
            const std::lock_guard<RecursivePriorityMutex> lock(processor.engineHost.engineReadyLock);
            return processor.engineHost.engineReady;
        },
        20000));
    project.setSelectedBeat(1);
    ASSERT_TRUE(processor.beatGeneration.requestGenerate());
    ASSERT_TRUE(
        runMessageLoopUntil([&] { return ! processor.beatGeneration.generator->isGenerationPending(); }, 10000));
    drainMessages();
    setPadLoopBars(processor, 1, 0, 0);
    processor.sendBeatToEngine(1);

    // Echoes of the kit through the sends would count as onsets: the kick's dry stem has none.
    std::vector<int> steps;
    for (const auto& e : project.getBeatSlot(1).tracks[0])
        if (e.step < 16 && (steps.empty() || e.step - steps.back() >= 2))
            steps.push_back(e.step);
    ASSERT_FALSE(steps.empty()) << "the generated pad has no kick in its first bar";

    const auto kick = exportPad(1, 0, false);
    ASSERT_TRUE(kick.file.isNotEmpty()) << kick.failure;
    const auto wav = readWav(juce::File(kick.file));
    // Every hit starts within one control period (32 frames) of its step.
    const int first = firstSound(wav.left);
    EXPECT_NEAR(first, firstSampleOfStep(steps.front()), 32 + 2);
    for (const int step : steps)
    {
        const int expected = first + firstSampleOfStep(step) - firstSampleOfStep(steps.front());
        EXPECT_NEAR(matchedOnset(wav.left, first, expected), expected, 32 + 2) << "step " << step;
    }

    // The mix against the live engine playing the same bar.
    const auto mix = exportPad(1, -1, true);
    ASSERT_TRUE(mix.file.isNotEmpty()) << mix.failure;
    const auto mixWav = readWav(juce::File(mix.file));
    listeningFolder("export").getChildFile("export_generated_mix.wav").deleteFile();
    juce::File(mix.file).copyFileTo(listeningFolder("export").getChildFile("export_generated_mix.wav"));

    processor.masterBusBypassed.store(false);
    startPlayingPad(fixture, 1);
    fixture.host.render(samplesPerBarAt120);
    const double live = rms(fixture.host.channel(0), 0, samplesPerBarAt120);
    const double exported = rms(mixWav.left, 0, samplesPerBarAt120);
    ASSERT_GT(live, 1.0e-3);
    EXPECT_NEAR(20.0 * std::log10(exported / live), 0.0, 3.0);
}

// The renderer keeps the audio it reads back between renders: a shorter render after a longer one,
// and a stem after a mix, must give the bytes a fresh renderer gives.
TEST_F(OfflineRender, ARendererUsedAgainWritesWhatAFreshOneWrites)
{
    fillPad(processor, 0, 0, { 0, 8, 16, 24 }, 0, 1);
    fillPad(processor, 0, 4, stepRange(0, 31), 0, 1);
    processor.tempoValue.store(90.0f);
    fillPad(processor, 1, 2, { 0, 4, 8, 12 }, 3, 3);
    processor.projectState->getBeatSlot(1).tracks[2] = hitsAt({ 48, 52, 56, 60 });

    const auto bytesOf = [this](int beat, int track) {
        const auto result = exportPad(beat, track);
        EXPECT_TRUE(result.file.isNotEmpty()) << result.failure;
        juce::MemoryBlock data;
        juce::File(result.file).loadFileAsData(data);
        return data;
    };
    const auto longMix = bytesOf(0, -1);
    const auto shortStem = bytesOf(1, 2);
    const auto shortMix = bytesOf(1, -1);
    EXPECT_GT(longMix.getSize(), shortMix.getSize());
    EXPECT_TRUE(bytesOf(0, -1) == longMix);

    makeService();
    EXPECT_TRUE(bytesOf(1, -1) == shortMix);
    makeService();
    EXPECT_TRUE(bytesOf(1, 2) == shortStem);
}

namespace
{
// A service whose render is stuck: its orchestra includes a FIFO, so the engine's compile waits
// in its open for a writer, with the engine taken, whatever a stop request says. `returned`
// turns 1 or 0 when the render returns.
std::unique_ptr<AudioExportService> startStuckRender(QuillonAudioProcessor& processor, const juce::File& fifo,
                                                     std::shared_ptr<std::atomic<int>> returned)
{
    if (! makeHostileFile(HostileKind::fifo, fifo))
        return nullptr;
    const auto head = EngineStarter::makeCsd(OfflineExportRenderer::engineOptions)
                          .replace("<CsInstruments>", "<CsInstruments>\n#include \"" + fifo.getFullPathName() + "\"\n");
    auto service = std::make_unique<AudioExportService>(
        processor, *processor.projectState,
        std::make_unique<ReportingRenderer>(std::make_unique<OfflineExportRenderer>(processor, head),
                                            std::move(returned)));
    service->requestExport(0, -1, true);
    return service;
}

// True once a render holds the offline engine and `alsoDone` says yes, within ten seconds.
bool waitUntilTheRenderHoldsTheEngine(QuillonAudioProcessor& processor, const std::function<bool()>& alsoDone)
{
    auto& engineLock = processor.engineHost.offlineEngine->lock;
    for (int i = 0; i < 2000; ++i)
    {
        const bool taken = ! engineLock.try_lock();
        if (! taken)
            engineLock.unlock();
        else if (alsoDone())
            return true;
        juce::Thread::sleep(5);
    }
    return false;
}

// A processor with a pad to render and an export service whose render is stuck on `orchestra`.
struct OfflineRenderLeftAlone : testing::Test
{
    TemporaryUserFolder userFolder;
    std::unique_ptr<HeadlessHost> host = [] {
        CapturedOutput quiet;
        return std::make_unique<HeadlessHost>();
    }();
    QuillonAudioProcessor& processor = host->processor();
    const juce::File orchestra = userFolder.root().getChildFile("stalled/orchestra.inc");
    const std::shared_ptr<std::atomic<int>> returned = std::make_shared<std::atomic<int>>(-1);
    std::unique_ptr<AudioExportService> service;

    void SetUp() override
    {
        fillPad(processor, 0, 0, { 0 });
        service = startStuckRender(processor, orchestra, returned);
        ASSERT_NE(service, nullptr);
    }
};
} // namespace

// The editor closes while a render is stuck in the offline engine on a stalled read, then the host
// destroys the processor: both waits end at their time-outs. Let go afterwards, the render ends
// alone on what it shares ownership of, never on the destroyed processor.
TEST_F(OfflineRenderLeftAlone, ARenderStuckInTheEngineEndsAloneAfterTheServiceAndTheProcessorHaveGone)
{
    // Once the render holds the engine nothing stops it before the FIFO.
    const std::weak_ptr<OfflineEngine> engine = processor.engineHost.offlineEngine;
    ASSERT_TRUE(waitUntilTheRenderHoldsTheEngine(processor, [] { return true; })) << "the render never took the engine";

    EXPECT_TRUE(returnsWithin(AudioExportService::renderStopTimeoutMs + 2000, [&] { service.reset(); }, { orchestra }))
        << "the service's destruction waited past its time-out";
    EXPECT_TRUE(returnsWithin(DetachedTasks::kDefaultTimeoutMs + 2000, [&] { host.reset(); }, { orchestra }))
        << "the processor's destruction waited past its time-out";
    EXPECT_EQ(returned->load(), -1) << "the render was not stuck";
    EXPECT_FALSE(engine.expired()) << "the stuck render does not share the engine";

    // Let go, the render ends alone on the engine it shares, and the engine goes with it.
    for (int i = 0; i < 1000 && ! engine.expired(); ++i)
    {
        releaseFifoReader(orchestra);
        juce::Thread::sleep(5);
    }
    EXPECT_EQ(returned->load(), 0) << "the render did not end, or wrote a file after its stop";
    EXPECT_TRUE(engine.expired()) << "the ended render still holds the engine";
}

// Two jobs stuck at once: the service's destruction waits for them together, one time-out in all.
TEST_F(OfflineRenderLeftAlone, TheServiceWaitsOneTimeOutInAllForAStuckRenderAndAStuckProcessingRun)
{
    // Besides the render, the processing run's undo copy opens a FIFO and waits for a writer,
    // whatever a stop request says.
    const auto padFolder = userFolder.root().getChildFile("stalled/beat_0");
    ASSERT_TRUE(padFolder.createDirectory());
    const auto undo = padFolder.getChildFile("undo.wav");
    ASSERT_TRUE(makeHostileFile(HostileKind::fifo, undo));
    juce::AudioBuffer<float> audio(2, 4410);
    audio.clear();
    const auto current = padFolder.getChildFile("current.wav");
    ASSERT_TRUE(writeAudioFile(current, audio, 44100.0, 16));
    auto& run = service->getProcessService();
    run.mode = AudioExportProcessService::undo;
    run.beatFolder = padFolder;
    ASSERT_TRUE(run.startThread());

    // Both stuck: the render holds the engine, and the run has removed "current.wav" just before
    // it opens the FIFO.
    const std::weak_ptr<OfflineEngine> engine = processor.engineHost.offlineEngine;
    ASSERT_TRUE(waitUntilTheRenderHoldsTheEngine(processor, [&] { return ! current.exists(); }))
        << "the render never took the engine, or the processing run never reached its copy";
    juce::Thread::sleep(50);

    EXPECT_TRUE(
        returnsWithin(AudioExportService::renderStopTimeoutMs + 2000, [&] { service.reset(); }, { orchestra, undo }))
        << "the service's destruction waited for each stuck job in turn";
    EXPECT_TRUE(returnsWithin(DetachedTasks::kDefaultTimeoutMs + 2000, [&] { host.reset(); }, { orchestra, undo }))
        << "the processor's destruction waited past its time-out";
    EXPECT_EQ(returned->load(), -1) << "the render was not stuck";

    // Let go, both end alone on what they share.
    for (int i = 0; i < 1000 && ! engine.expired(); ++i)
    {
        releaseFifoReader(orchestra);
        juce::Thread::sleep(5);
    }
    for (int i = 0; i < 1000 && releaseFifoReader(undo); ++i)
        juce::Thread::sleep(5);
    EXPECT_TRUE(engine.expired()) << "the render never ended";
}

// A render held in its sample read (where a stalled disk would hold it) past the service's and the
// processor's teardown converts, once let go, only into the conversion folder it shares, which goes
// with it: nothing is left behind in the temporary folder.
TEST(OfflineRenderReadLeftAlone, ARenderLeftReadingItsSamplesLeavesNoConvertedFileBehind)
{
    TemporaryUserFolder userFolder;
    auto host = [] {
        CapturedOutput quiet;
        return std::make_unique<HeadlessHost>();
    }();
    auto& processor = host->processor();
    fillPad(processor, 0, 0, { 0 });
    // A 48 kHz mono kick, which the render converts for the engine.
    const auto mono = userFolder.root().getChildFile("mono.wav");
    {
        juce::AudioBuffer<float> audio(1, 4800);
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample(0, i, 0.5f * std::sin(0.05f * (float) i));
        ASSERT_TRUE(writeAudioFile(mono, audio, 48000.0, 16));
    }
    {
        const std::lock_guard<RecursivePriorityMutex> lock(processor.trackSamples.layerPathLock);
        processor.trackSamples.layerPaths[0][(size_t) processor.trackSamples.trackLayer[0]] = mono.getFullPathName();
    }
    const auto folder = processor.conversionFolder;
    auto gate = std::make_shared<ReadGate>();
    const std::weak_ptr<ReadGate> gateInUse = gate;
    processor.sampleReadGate = [gate] { gate->pass(); };

    const auto returned = std::make_shared<std::atomic<int>>(-1);
    auto service = std::make_unique<AudioExportService>(
        processor, *processor.projectState,
        std::make_unique<ReportingRenderer>(std::make_unique<OfflineExportRenderer>(processor), returned));
    service->requestExport(0, -1, true);
    ASSERT_TRUE(gate->waitUntilReached()) << "the render never reached its read";

    {
        CapturedOutput quiet;
        service.reset();
        host.reset();
        gate->letGo();
        gate.reset();
        for (int i = 0; i < 2000 && ! (gateInUse.expired() && returned->load() != -1 && ! folder.exists()); ++i)
            juce::Thread::sleep(5);
    }
    EXPECT_NE(returned->load(), -1) << "the render never ended";
    EXPECT_FALSE(folder.exists()) << "the render left its conversion behind";
    folder.deleteRecursively();
}
} // namespace quillon::test

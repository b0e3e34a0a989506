/*
 * Runs AudioExportProcessService on short synthetic loops and checks the files and notices it
 * leaves behind. A test writes WAV files into a pad folder under a temporary root, sets the
 * service's public fields, starts its thread and waits for it to end; results are then read back
 * from preview.wav or processed.wav. Listener calls arrive through the message loop, so tests that
 * count them drain it first. The loops have known loud and silent stretches, given in beats, and
 * the RMS helpers compare those stretches between input and output to judge an effect without
 * reference recordings.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/processor/QuillonAudioProcessor.h"
#include "export/AudioExportProcessService.h"
#include "export/RenderedAudio.h"
#include "support/CapturedOutput.h"
#include "support/HeadlessHost.h"
#include "support/HostileFiles.h"
#include "support/ListeningFolder.h"
#include "support/MessageLoop.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

namespace quillon::test
{
namespace
{
constexpr double rate = 44100.0;
constexpr int beatFrames = 22050; // 120 BPM
constexpr int loopBeats = 32;

// Four beats repeated: a kick on beats 0 and 2, a hat a 16th after each, silence between.
juce::AudioBuffer<float> testLoop()
{
    // Both channels get equal samples and the noise seed is fixed, so repeated calls return
    // identical audio. Integer division puts the hat 5512 frames after its kick; the kick lasts
    // 6000 frames and the hat ends at 7012, or 0.318 beat. From there to the next kick the buffer
    // holds exact zeros, which the checks on echoes and tails rely on.
    juce::AudioBuffer<float> loop(2, loopBeats * beatFrames);
    loop.clear();
    juce::Random random(5);
    for (int bar = 0; bar < loopBeats / 4; ++bar)
        for (const int beat : { 0, 2 })
        {
            const int kick = (bar * 4 + beat) * beatFrames;
            for (int i = 0; i < 6000; ++i)
            {
                const float v = 0.5f * std::exp(-i / 1500.0f) * (float) std::sin(2.0 * M_PI * 80.0 * i / rate);
                loop.addSample(0, kick + i, v);
                loop.addSample(1, kick + i, v);
            }
            const int hat = kick + beatFrames / 4;
            for (int i = 0; i < 1500; ++i)
            {
                const float v = 0.2f * std::exp(-i / 300.0f) * (random.nextFloat() * 2.0f - 1.0f);
                loop.addSample(0, hat + i, v);
                loop.addSample(1, hat + i, v);
            }
        }
    return loop;
}

juce::AudioBuffer<float> sineLoop()
{
    juce::AudioBuffer<float> loop(2, 4 * beatFrames);
    for (int i = 0; i < loop.getNumSamples(); ++i)
        for (int ch = 0; ch < 2; ++ch)
            loop.setSample(ch, i, 0.3f * (float) std::sin(2.0 * M_PI * 440.0 * i / rate));
    return loop;
}

struct Span
{
    double from, to; // beats
};

// The span is half-open and clipped to the signal, and an empty one gives 0 instead of dividing by
// zero. For { 0.4, 0.95 } the frames run from 8820 up to, but not including, 20947, since the
// casts drop fractions.
double rmsIn(const std::vector<float>& x, Span s)
{
    const auto a = (size_t) std::max(0.0, s.from * beatFrames), b = std::min(x.size(), (size_t) (s.to * beatFrames));
    double sum = 0.0;
    for (size_t i = a; i < b; ++i)
        sum += (double) x[i] * x[i];
    return b > a ? std::sqrt(sum / (double) (b - a)) : 0.0;
}

// The difference between neighbouring samples grows with frequency, so its RMS weighs the hat's
// noise far above the 80 Hz kick. It is taken over the whole signal before the span is cut, so the
// first sample of a later span still has its true neighbour.
double highRms(const std::vector<float>& x, Span s)
{
    std::vector<float> d(x.size(), 0.0f);
    for (size_t i = 1; i < x.size(); ++i)
        d[i] = x[i] - x[i - 1];
    return rmsIn(d, s);
}

double lowRms(const std::vector<float>& x, Span s)
{
    std::vector<float> low(x.size(), 0.0f);
    float y = 0.0f;
    for (size_t i = 0; i < x.size(); ++i)
        low[i] = y += 0.01f * (x[i] - y); // about 70 Hz
    return rmsIn(low, s);
}

double upwardCrossingsPerSecond(const std::vector<float>& x, Span s)
{
    return zeroCrossingRate(x, (size_t) (s.from * beatFrames), (size_t) (s.to * beatFrames), rate);
}

// Member order matters: root comes first because service and folder take paths from it, and host
// precedes the service that uses its processor. Destruction runs the other way, so the service
// goes before the processor it refers to. quiet exists before host and is finished in the
// constructor body, so it spans the host's construction.
struct ProcessFixture : testing::Test
{
    TemporaryUserFolder root;
    CapturedOutput quiet;
    HeadlessHost host { rate, 512, HeadlessHost::Preparation::none };
    QuillonAudioProcessor& processor = host.processor();
    AudioExportProcessService service { processor, root.root().getChildFile("processed.wav") };
    juce::File folder = root.root().getChildFile("beat_0");

    ProcessFixture()
    {
        folder.createDirectory();
        quiet.finish();
    }

    void writeFile(const char* name, const juce::AudioBuffer<float>& audio)
    {
        ASSERT_TRUE(writeAudioFile(folder.getChildFile(name), audio, rate, 16));
    }

    // Sets the fields before the thread starts, then blocks for up to 60 s until it has ended, so
    // a caller can read the files at once. Listener notices still need drainMessages afterwards. A
    // failed ASSERT returns from this helper, not from the calling test.
    void runMode(int mode, int category = 1, int index = 0, float amount = 0.0f, int length = loopBeats)
    {
        service.mode = mode;
        service.category = category;
        service.processorIndex = index;
        service.amount = amount;
        service.lengthInBeats = length;
        service.beatFolder = folder;
        service.beatSlot = 4;
        ASSERT_TRUE(service.startThread());
        ASSERT_TRUE(service.waitForThreadToExit(60000));
    }

    WavContents preview() { return readWav(folder.getChildFile("preview.wav")); }
};

struct Notified final : AudioExportService::Listener
{
    int finished = 0;
    void onDidFinishExport() override { ++finished; }
};
} // namespace

TEST_F(ProcessFixture, ProcessorsThatDoNotExistAreReportedAndSendNothing)
{
    Notified listener;
    service.listeners.push_back(&listener);
    writeFile("current.wav", sineLoop());
    // { 0, 8 } and { 5, 6 } are one past the last index that the effect table below uses for those
    // categories, and category 1 has no row there.
    for (const auto& [category, index] : { std::pair { 1, 0 }, { 0, 8 }, { 5, 6 } })
    {
        CapturedOutput captured;
        runMode(AudioExportProcessService::process, category, index);
        EXPECT_NE(captured.err().find("AudioExportProcessService: no CSD for selected processor\n"), std::string::npos);
        drainMessages(); // one update per run
    }
    EXPECT_EQ(listener.finished, 3);
    EXPECT_FALSE(folder.getChildFile("preview.wav").exists());
}

TEST_F(ProcessFixture, AModeOutsideTheThreeTriggersNothing)
{
    Notified listener;
    service.listeners.push_back(&listener);
    runMode(3);
    drainMessages();
    EXPECT_EQ(listener.finished, 0);
}

TEST_F(ProcessFixture, UndoWithoutAnUndoFileReadsCurrentAgainAndWritesTheProcessedFile)
{
    juce::AudioBuffer<float> mono(1, 1000);
    for (int i = 0; i < 1000; ++i)
        mono.setSample(0, i, 0.25f);
    // There is no undo.wav in the folder, so current.wav must survive and be what ends up in
    // processed.wav, the path given to the service's constructor. The tolerance of 0.001 leaves
    // room for 16-bit rounding, whose step is 1/32768.
    writeFile("current.wav", mono);
    runMode(AudioExportProcessService::undo);
    const auto processed = readWav(root.root().getChildFile("processed.wav"));
    ASSERT_TRUE(processed.readable);
    EXPECT_EQ(processed.channels, 2); // a mono file comes back as two equal channels
    EXPECT_EQ(processed.frames, 1000);
    EXPECT_NEAR(processed.right[500], 0.25f, 1.0e-3f);
    EXPECT_TRUE(folder.getChildFile("current.wav").existsAsFile());
}

TEST_F(ProcessFixture, DestroyingTheServiceLeavesARunStuckInAReadAfterItsTimeOut)
{
    // The undo copy opens "undo.wav", here a FIFO that waits for a writer whatever the stop says.
    const auto fifo = folder.getChildFile("undo.wav");
    ASSERT_TRUE(makeHostileFile(HostileKind::fifo, fifo));
    writeFile("current.wav", sineLoop());
    auto stuck = std::make_unique<AudioExportProcessService>(processor, root.root().getChildFile("stuck.wav"));
    stuck->mode = AudioExportProcessService::undo;
    stuck->beatFolder = folder;
    ASSERT_TRUE(stuck->startThread());
    // The copy removes "current.wav" just before it opens the FIFO.
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! folder.getChildFile("current.wav").exists(); }, 10000));
    // The removal is seen slightly before the run reaches the FIFO, so this pause gives it time to
    // enter the blocking open.
    juce::Thread::sleep(50);

    // The limit is the service's own stop time-out plus 2 s, so a destructor that waited for the
    // stuck run to end would miss it. waitForAll(0) then returns false because the run is still
    // counted, which shows that it outlived its service.
    const auto destroyed = runWithin(AudioExportProcessService::kStopTimeoutMs + 2000,
                                     [&] {
                                         stuck.reset();
                                         return true;
                                     },
                                     { fifo });
    ASSERT_TRUE(destroyed.has_value()) << "the service's destruction waited past its time-out";
    EXPECT_FALSE(processor.preloadTasks.waitForAll(0)) << "the run was not stuck";

    // Let go, the run ends alone on what it shares; the processor's tasks count it until then.
    for (int i = 0; i < 500 && ! processor.preloadTasks.waitForAll(10); ++i)
        releaseFifoReader(fifo);
    EXPECT_TRUE(processor.preloadTasks.waitForAll(0));
    drainMessages();
}

TEST_F(ProcessFixture, RevertMakesCurrentAndUndoCopiesOfTheOriginal)
{
    writeFile("original.wav", sineLoop());
    writeFile("current.wav", testLoop());
    runMode(AudioExportProcessService::revert);
    const auto original = folder.getChildFile("original.wav");
    EXPECT_TRUE(folder.getChildFile("current.wav").hasIdenticalContentTo(original));
    EXPECT_TRUE(folder.getChildFile("undo.wav").hasIdenticalContentTo(original));
}

TEST_F(ProcessFixture, ProcessingLeavesThePadFilesAndResultIsThePreview)
{
    writeFile("current.wav", testLoop());
    writeFile("original.wav", sineLoop());
    const auto current = folder.getChildFile("current.wav").loadFileAsString();
    runMode(AudioExportProcessService::process, 5, 0, -6.0f);
    EXPECT_EQ(folder.getChildFile("current.wav").loadFileAsString(), current);
    EXPECT_FALSE(folder.getChildFile("undo.wav").exists());
    const auto out = preview();
    ASSERT_TRUE(out.readable);
    EXPECT_EQ(out.bitsPerSample, 16);
    EXPECT_EQ(out.channels, 2);
}

// Every processor on the test loop, each checked in the direction its name promises.
TEST_F(ProcessFixture, EachEffectDoesWhatItsNameSays)
{
    const auto loop = testLoop();
    const auto in = [&] {
        WavContents w;
        w.left.assign(loop.getReadPointer(0), loop.getReadPointer(0) + loop.getNumSamples());
        w.right.assign(loop.getReadPointer(1), loop.getReadPointer(1) + loop.getNumSamples());
        return w;
    }();
    // Beats 28 to 32 are the last of the eight bars, where the sweeps are judged. The other span
    // covers frames 8820 to 20947, past the hat's end at 7012, so sound there must come from a
    // tail the effect added.
    const Span lastBar { 28, 32 }, quietAfterKick { 0.4, 0.95 };

    // One row per processor: category and index pick it, amount is handed on as it stands, and
    // sine chooses the four-beat tone over the 32-beat loop. name labels failures and also forms
    // the listening file's name, so it must be unique.
    struct Case
    {
        const char* name;
        int category, index;
        float amount;
        bool sine;
        std::function<void(const WavContents& out)> check;
    };
    const auto lowered = [&](const WavContents& out) {
        EXPECT_LT(highRms(out.left, lastBar), 0.3 * highRms(in.left, lastBar));
    };
    const auto thinned = [&](const WavContents& out) {
        EXPECT_LT(lowRms(out.left, lastBar), 0.3 * lowRms(in.left, lastBar));
    };
    const auto reversed = [&](const WavContents& out) {
        // The kick of beat 0 now sits at the very end, rising towards it.
        EXPECT_GT(rmsIn(out.left, { 31.8, 32 }), 3.0 * rmsIn(out.left, { 31.0, 31.2 }));
        EXPECT_LT(rmsIn(out.left, { 0, 0.1 }), 0.2 * rmsIn(in.left, { 0, 0.1 }));
    };
    const auto wetter = [&](const WavContents& out) {
        EXPECT_GT(rmsIn(out.left, quietAfterKick), 3.0 * rmsIn(in.left, quietAfterKick));
    };
    // Builds a check for an echo of the kick on beat 4. For 0.75 it listens from 4.75 to 4.85,
    // where the dry loop is silent since the hat ended at 4.318. beat is captured by value because
    // the returned check runs after this call has ended.
    const auto echoAt = [&](double beat) {
        return [&, beat](const WavContents& out) {
            EXPECT_GT(rmsIn(out.left, { 4 + beat, 4 + beat + 0.1 }),
                      3.0 * rmsIn(in.left, { 4 + beat, 4 + beat + 0.1 }));
        };
    };
    const auto pitchedUp = [&](const WavContents& out) {
        EXPECT_NEAR(upwardCrossingsPerSecond(out.left, { 1, 3 }), 880.0, 30.0);
    };
    const auto repeatsBeatStarts = [&](const WavContents& out) {
        // A repeat of the kick where the loop itself is quiet.
        EXPECT_GT(rmsIn(out.left, { 8.5, 8.6 }), 3.0 * rmsIn(in.left, { 8.5, 8.6 }));
    };
    const auto keepsItsSlices = [&](const WavContents& out) {
        // Every kick lands in one quarter-beat slice of its own, wherever the slice now plays.
        int loud = 0;
        // A quarter-beat slice holding a kick has an RMS near 0.13 and one holding just a hat near
        // 0.02, so 0.05 separates them. The 32 beats give 128 slices and 16 kicks, and a lost or
        // doubled kick changes the count.
        for (int s = 0; s < 4 * loopBeats; ++s)
            loud += rmsIn(out.left, { s * 0.25, s * 0.25 + 0.25 }) > 0.05 ? 1 : 0;
        EXPECT_EQ(loud, loopBeats / 2);
    };
    const auto bouncesAtTheEnd = [&](const WavContents& out) {
        EXPECT_NEAR(rmsIn(out.left, { 0, 15.9 }), rmsIn(in.left, { 0, 15.9 }), 0.1 * rmsIn(in.left, { 0, 15.9 }));
        EXPECT_GT(rmsIn(out.left, { 30, 32 }), 3.0 * rmsIn(in.left, { 29.5, 29.9 }));
    };
    const auto crushed = [&](const WavContents& out) {
        // Counts distinct 16-bit values in the first second, which is two beats. Coarse quantising
        // leaves few of them, but so would silence, which has just one; the RMS check that follows
        // rules that out.
        std::set<int> levels;
        for (size_t i = 0; i < 44100; ++i)
            levels.insert((int) std::lround(out.left[i] * 32768.0f));
        EXPECT_LT(levels.size(), 40u);
        EXPECT_GT(rmsIn(out.left, { 0, 4 }), 0.3 * rmsIn(in.left, { 0, 4 }));
    };

    const Case cases[] = {
        { "lpsweep", 0, 0, 1.0f, false, lowered },
        { "hpsweep", 0, 1, 1.0f, false, thinned },
        { "stutter", 0, 2, 4.0f, false, repeatsBeatStarts },
        { "reverse", 0, 3, 0.0f, false, reversed },
        { "pitch", 0, 4, 12.0f, true, pitchedUp },
        { "rearranger", 0, 5, 3.0f, false, keepsItsSlices },
        { "bounce", 0, 6, 0.0f, false, bouncesAtTheEnd },
        { "bitcrush", 0, 7, 1.0f, false, crushed },
        { "reverb", 2, 0, 1.0f, false, wetter },
        { "delay", 2, 1, 1.0f, false, echoAt(0.75) },
        { "pan", 2, 2, 1.0f, false,
          [&](const WavContents& out) {
              double side = 0.0, mid = 0.0;
              for (size_t i = 0; i < out.left.size(); ++i)
              {
                  side += std::pow(out.left[i] - out.right[i], 2.0);
                  mid += std::pow(out.left[i] + out.right[i], 2.0);
              }
              EXPECT_GT(side, 0.2 * mid);
          } },
        { "filter", 2, 3, 1.0f, false,
          [&](const WavContents& out) {
              EXPECT_LT(highRms(out.left, { 0, 32 }), 0.6 * highRms(in.left, { 0, 32 }));
          } },
        { "reverb_2", 2, 4, 1.0f, false, wetter },
        { "delay_lp", 2, 5, 1.0f, false, echoAt(1.0) },
        { "delay_hp", 2, 6, 1.0f, false, echoAt(1.0) },
        { "delay_lp8", 2, 7, 1.0f, false, echoAt(0.5) },
        { "delay_hp8", 2, 8, 1.0f, false, echoAt(0.5) },
        { "buildup", 3, 0, 0.0f, false,
          [&](const WavContents& out) {
              // By 28.125, 2756 frames after its start, the kick of beat 28 has decayed to
              // exp(-1.84), about 0.16. Three times the input's level there takes a fresh hit
              // between the loop's own. The next row does the same with the kick on beat 30.
              EXPECT_GT(rmsIn(out.left, { 28.125, 28.2 }), 3.0 * rmsIn(in.left, { 28.125, 28.2 }));
          } },
        { "combo", 3, 1, 0.0f, false,
          [&](const WavContents& out) {
              EXPECT_GT(rmsIn(out.left, { 30.125, 30.18 }), 3.0 * rmsIn(in.left, { 30.125, 30.18 }));
          } },
        { "hpsweep transition", 3, 2, 1.0f, false, thinned },
        { "lpsweep transition", 3, 3, 1.0f, false, lowered },
        { "bitcrush fx", 4, 0, 1.0f, false, crushed },
        { "bounce fx", 4, 1, 0.0f, false, bouncesAtTheEnd },
        { "reverse bounce", 4, 2, 0.0f, false,
          [&](const WavContents& out) {
              EXPECT_NEAR(rmsIn(out.left, { 16.1, 32 }), rmsIn(in.left, { 16.1, 32 }),
                          0.1 * rmsIn(in.left, { 16.1, 32 }));
              EXPECT_GT(rmsIn(out.left, { 0.3, 0.9 }), 3.0 * rmsIn(in.left, { 0.3, 0.9 }));
          } },
        { "rearranger fx", 4, 3, 3.0f, false, keepsItsSlices },
        { "shifted", 4, 4, 3.0f, false, keepsItsSlices },
        { "marked", 4, 5, 3.0f, false, keepsItsSlices },
        { "stutter fx", 4, 6, 4.0f, false, repeatsBeatStarts },
        { "volume", 5, 0, -6.0f, false,
          [&](const WavContents& out) {
              // -6 dB is a factor of 10^(-6/20), about 0.501.
              EXPECT_NEAR(rmsIn(out.left, { 0, 32 }) / rmsIn(in.left, { 0, 32 }), 0.501, 0.02);
          } },
        { "pitch fx", 5, 1, 12.0f, true, pitchedUp },
        { "reverse fx", 5, 2, 0.0f, false, reversed },
        { "fade in", 5, 3, 0.5f, false,
          [&](const WavContents& out) {
              EXPECT_LT(rmsIn(out.left, { 0, 4 }), 0.1 * rmsIn(in.left, { 0, 4 }));
              EXPECT_NEAR(rmsIn(out.left, lastBar), rmsIn(in.left, lastBar), 0.05 * rmsIn(in.left, lastBar));
          } },
        { "fade out", 5, 4, 0.5f, false,
          [&](const WavContents& out) {
              EXPECT_LT(rmsIn(out.left, lastBar), 0.1 * rmsIn(in.left, lastBar));
              EXPECT_NEAR(rmsIn(out.left, { 0, 4 }), rmsIn(in.left, { 0, 4 }), 0.05 * rmsIn(in.left, { 0, 4 }));
          } },
        { "normalise", 5, 5, 0.0f, false,
          [&](const WavContents& out) {
              // The loop peaks at about 0.46, since the 0.5 kick has already decayed a little at
              // its first crest, so a peak near 1 shows that gain was applied.
              float peak = 0.0f;
              for (const float v : out.left)
                  peak = std::max(peak, std::abs(v));
              EXPECT_NEAR(peak, 1.0f, 0.02f);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        writeFile("current.wav", c.sine ? sineLoop() : loop);
        // Without this, a run that wrote nothing would be judged on the preview of the previous
        // row.
        folder.getChildFile("preview.wav").deleteFile();
        runMode(AudioExportProcessService::process, c.category, c.index, c.amount, c.sine ? 4 : loopBeats);
        const auto out = preview();
        ASSERT_TRUE(out.readable);
        ASSERT_GE(out.frames, (c.sine ? 4 : loopBeats) * beatFrames - 64);
        for (const float v : out.left)
            ASSERT_TRUE(std::isfinite(v) && std::abs(v) < 1.5f);
        c.check(out);
        folder.getChildFile("preview.wav")
            .copyFileTo(
                listeningFolder("export").getChildFile("effect_" + juce::String(c.name).replace(" ", "_") + ".wav"));
    }
}
} // namespace quillon::test

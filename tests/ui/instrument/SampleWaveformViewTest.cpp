/*
 * Runs the waveform view with real audio files and synthetic mouse and drop events. A file is read
 * in the background, and its summary arrives through the message loop, so a test has to pump
 * messages before it relies on a shown sample. The summary holds one zero side per frame for
 * snapping, or none when the file is too long for it. Drags then change the view's region and are
 * reported through onRegionChanged, with flags for the first and the last report of a gesture. The
 * rig collects these reports, the accepted drops and the refusals.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/ImageProbes.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/ScopedTheme.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"
#include "ui/instrument/SampleWaveformView.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::test
{
namespace
{
struct Report
{
    sample::Region region;
    bool startsGesture, isFinal;
};

// A waveform view 208 x 88 (positions map to x = 4 + p * 200) that records what it reports.
struct WaveformRig
{
    // The callbacks capture this, so a rig has to stay where it was built: in a copy they would
    // still write to the old object.
    WaveformRig()
    {
        view.setSize(208, 88);
        view.onRegionChanged = [this](const sample::Region& r, bool starts, bool final) {
            reports.push_back({ r, starts, final });
        };
        view.onFileDropped = [this](juce::File f) { dropped.push_back(f); };
        view.onFileRejected = [this] { ++rejected; };
    }

    juce::File write(const juce::String& name, double rate, int channels, int frames)
    {
        const auto file = temp.root().getChildFile(name);
        EXPECT_TRUE(writeSineWav(file, rate, channels, frames, 441.0, 16)) << name;
        return file;
    }

    // Shows the file and lets its summary arrive from the reader.
    void load(const juce::String& path)
    {
        view.loadFile(path);
        // The wait is bounded at 10 seconds, so a reader that hangs fails the test instead of
        // stopping the run. Draining afterwards delivers messages that are still queued.
        EXPECT_TRUE(runMessageLoopUntil([this] { return ! view.isReadingFile(); }, 10000)) << path;
        drainMessages();
    }
    void load(const juce::File& file) { load(file.getFullPathName()); }
    // Gives 0 both when no sample is shown and when the sample is too long to snap, so tests that
    // expect 0 also look at isSampleShown().
    long long snapFrames() const { return view.shownSummary() != nullptr ? view.shownSummary()->zeroSides.count() : 0; }

    // The handlers are called directly at a fixed height, so just x matters. 104 is position 0.5,
    // for example.
    void press(float x) { view.mouseDown(mouseEventAt(view, { x, 40.0f })); }
    void drag(float x) { view.mouseDrag(mouseEventAt(view, { x, 40.0f })); }
    void release(float x) { view.mouseUp(mouseEventAt(view, { x, 40.0f })); }

    // Declared before the view and therefore destroyed after it, so the folder object outlives the
    // view that reads files from it.
    TemporaryUserFolder temp;
    SampleWaveformView view;
    std::vector<Report> reports;
    std::vector<juce::File> dropped;
    int rejected = 0;
};
} // namespace

TEST(SampleWaveformView, AGestureReportsStartFirstAndFinalLastAndPlainClicksReportNothing)
{
    WaveformRig rig;
    rig.load(rig.write("tone.wav", 44100.0, 1, 44100));
    ASSERT_TRUE(rig.view.isSampleShown());

    rig.press(104.0f); // sweep from 0.5
    rig.release(104.0f);
    // A move of 0.5 units is 0.5 / 200 = 0.0025 of the sample, half of the shortest sweep.
    rig.press(60.0f);
    rig.drag(60.5f); // under 0.005 of the width: ignored
    rig.release(60.5f);
    EXPECT_TRUE(rig.reports.empty()) << "a press and release without movement changes nothing";

    rig.press(104.0f);
    rig.drag(124.0f);
    rig.drag(144.0f);
    rig.release(144.0f);
    // The press reports nothing by itself: the two drags and the release make three. The start
    // flag therefore travels with the first real change.
    ASSERT_EQ(rig.reports.size(), 3u);
    EXPECT_TRUE(rig.reports[0].startsGesture && ! rig.reports[0].isFinal);
    EXPECT_FLOAT_EQ(rig.reports[0].region.start, 0.5f);
    EXPECT_FLOAT_EQ(rig.reports[0].region.end, 0.6f);
    EXPECT_TRUE(! rig.reports[1].startsGesture && ! rig.reports[1].isFinal);
    EXPECT_FLOAT_EQ(rig.reports[1].region.end, 0.7f);
    EXPECT_TRUE(! rig.reports[2].startsGesture && rig.reports[2].isFinal);
    // A 441 Hz sine crosses zero every 50 samples: both ends land on crossings within 5 ms.
    const auto& final = rig.reports[2].region;
    EXPECT_NEAR(final.start, 0.5f, 0.005f);
    EXPECT_NEAR(final.end, 0.7f, 0.005f);
    // A value of 0 counts as negative, so a crossing where the wave rises lies one frame after the
    // zero. The remainder may thus be 1, which the tolerance of 1.01 admits.
    EXPECT_NEAR(std::fmod(final.start * 44100.0f, 50.0f), 0.0f, 1.01f);
    EXPECT_EQ(rig.view.region, final);
    EXPECT_EQ(rig.view.dragMode, 0);

    // The end handle now sits at 4 + 0.7 * 200; dragging it left of the start stops 0.005 after it.
    rig.reports.clear();
    rig.press(4.0f + final.end * 200.0f);
    // Mode 2 is the end handle and 0 is no drag.
    EXPECT_EQ(rig.view.dragMode, 2);
    rig.drag(10.0f);
    ASSERT_EQ(rig.reports.size(), 1u);
    EXPECT_NEAR(rig.reports[0].region.end, final.start + 0.005f, 1e-6f);
}

TEST(SampleWaveformView, ADoubleClickGivesTheWholeSampleKeepingTheFlagsEvenWithoutASample)
{
    WaveformRig rig;
    rig.view.region = { 0.2f, 0.4f, true, true };
    rig.press(100.0f);
    rig.drag(150.0f);
    EXPECT_TRUE(rig.reports.empty()) << "without a sample the handles do nothing";

    // One double click is a whole gesture, so its single report carries both flags. gestureStarted
    // must be false afterwards, or the next drag would go out without its start flag.
    rig.view.mouseDoubleClick(mouseEventAt(rig.view, { 100.0f, 40.0f }, juce::ModifierKeys::leftButtonModifier, 2));
    ASSERT_EQ(rig.reports.size(), 1u);
    EXPECT_EQ(rig.reports[0].region, (sample::Region { 0.0f, 1.0f, true, true }));
    EXPECT_TRUE(rig.reports[0].startsGesture && rig.reports[0].isFinal);
    EXPECT_FALSE(rig.view.gestureStarted);
}

TEST(SampleWaveformView, StereoSnapsOnTheSumOfItsChannelsAndLongFilesNeverSnap)
{
    WaveformRig rig;
    // Left +0.5 throughout, right -0.5 up to frame 22100 and 0 after it: the sum is 0 (the
    // negative side) and then 0.5, so its only crossing is at frame 22100.
    juce::AudioBuffer<float> audio(2, 44100);
    audio.clear();
    for (int i = 0; i < 44100; ++i)
    {
        // Neither channel has a crossing of its own: the left stays positive, and the right goes
        // from -0.5 to 0, both on the negative side. A snap at 22100 can only come from the sum.
        audio.setSample(0, i, 0.5f);
        audio.setSample(1, i, i < 22100 ? -0.5f : 0.0f);
    }
    const auto stereo = rig.temp.root().getChildFile("cancelling.wav");
    ASSERT_TRUE(writeAudioFile(stereo, audio, 44100.0, 24));
    rig.load(stereo);
    ASSERT_EQ(rig.snapFrames(), 44100);
    EXPECT_EQ(rig.view.shownSummary()->sampleRate, 44100.0);

    rig.press(4.0f + 200.0f);
    rig.drag(104.0f); // the end handle to 0.5 = frame 22050, 50 frames before the crossing
    rig.release(104.0f);
    ASSERT_EQ(rig.reports.size(), 2u);
    // The search reaches 5 ms, about 220 frames at 44.1 kHz, so a crossing 50 frames away is well
    // within it.
    EXPECT_FLOAT_EQ(rig.reports[1].region.end, 22100.0f / 44100.0f);

    // One frame over the limit: drawn, never snapped.
    rig.load(rig.write("long.wav", 44100.0, 1, 4194305));
    EXPECT_TRUE(rig.view.isSampleShown());
    EXPECT_EQ(rig.snapFrames(), 0);
    rig.reports.clear();
    // The drag before left the end near 0.5. Without this reset the press at 204 would find no
    // handle there and begin a sweep.
    rig.view.region = {};
    rig.press(4.0f + 200.0f);
    rig.drag(104.0f);
    rig.release(104.0f);
    ASSERT_EQ(rig.reports.size(), 2u);
    EXPECT_FLOAT_EQ(rig.reports[1].region.end, 0.5f);
}

TEST(SampleWaveformView, DropsPassTheTrackSampleRuleAndKeepWhatWasShownWhenRefused)
{
    WaveformRig rig;
    // The upper-case extension is deliberate input: it has to be accepted like ".wav".
    const auto kick = rig.write("KICK.WAV", 44100.0, 1, 4410);
    // Each file to be refused differs from the kick in its own way: a rate of 22050, three
    // channels, 31 seconds, or a format other than WAV. The slow one also lasts 0.1 seconds, so
    // its length cannot be the cause.
    const auto slow = rig.write("slow.wav", 22050.0, 1, 2205);
    const auto three = rig.write("three.wav", 44100.0, 3, 4410);
    const auto longOne = rig.write("long.wav", 44100.0, 1, 31 * 44100);
    const auto mp3 = rig.temp.root().getChildFile("loop.mp3");
    ASSERT_TRUE(mp3.replaceWithText("ID3"));

    EXPECT_FALSE(rig.view.isInterestedInFileDrag({ mp3.getFullPathName() }));
    EXPECT_FALSE(rig.view.isInterestedInFileDrag({ kick.getFullPathName(), slow.getFullPathName() }));
    rig.view.fileDragEnter({ kick.getFullPathName(), slow.getFullPathName() }, 10, 10);
    EXPECT_FALSE(rig.view.isFileDragOver) << "two files show no outline";
    rig.view.fileDragEnter({ mp3.getFullPathName() }, 10, 10);
    EXPECT_FALSE(rig.view.isFileDragOver);

    ASSERT_TRUE(rig.view.isInterestedInFileDrag({ kick.getFullPathName() }));
    rig.view.fileDragEnter({ kick.getFullPathName() }, 10, 10);
    EXPECT_TRUE(rig.view.isFileDragOver);
    rig.view.filesDropped({ kick.getFullPathName() }, 10, 10);
    EXPECT_FALSE(rig.view.isFileDragOver);
    // The accepted file is read in the background, so its frame count can be checked only once the
    // reader is done.
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! rig.view.isReadingFile(); }, 10000));
    drainMessages();
    ASSERT_EQ(rig.dropped.size(), 1u);
    EXPECT_EQ(rig.dropped[0], kick);
    EXPECT_TRUE(rig.view.isSampleShown());
    EXPECT_EQ(rig.snapFrames(), 4410);

    for (const auto& refused : { slow, three, longOne, mp3 })
        rig.view.filesDropped({ refused.getFullPathName() }, 10, 10);
    // No messages are pumped between the drops and this line, so each refusal has to be reported
    // before filesDropped() returns.
    EXPECT_EQ(rig.rejected, 4);
    EXPECT_EQ(rig.dropped.size(), 1u);
    EXPECT_EQ(rig.snapFrames(), 4410) << "a refused drop leaves the kick shown";

    // An empty drop is neither accepted nor refused, and the count stays at 4.
    rig.view.filesDropped({}, 10, 10);
    EXPECT_EQ(rig.rejected, 4);
}

TEST(SampleWaveformView, PathsThatAreNoSampleShowTheMessageAndNeverBlock)
{
    ScopedTheme theme(0);
    WaveformRig rig;
    const auto folder = rig.temp.root();
    const auto good = rig.write("good.wav", 44100.0, 1, 4410);
    const auto truncated = folder.getChildFile("truncated.wav");
    juce::MemoryBlock goodBytes;
    ASSERT_TRUE(good.loadFileAsData(goodBytes));
    ASSERT_TRUE(truncated.replaceWithData(goodBytes.getData(), 20)); // the header's first 20 bytes
    const auto fifo = folder.getChildFile("pipe.wav");
    // Opening a pipe for reading normally blocks until a writer appears, and none does here. A
    // view that simply opened the path would hang, and load() would run into its time limit.
    ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto subfolder = folder.getChildFile("folder.wav");
    ASSERT_TRUE(subfolder.createDirectory());

    rig.view.message = "good.wav not found";
    for (const auto& path : { folder.getChildFile("missing.wav").getFullPathName(), subfolder.getFullPathName(),
                              truncated.getFullPathName(), fifo.getFullPathName(), juce::String() })
    {
        // Loading the good file again in each pass gives the bad path something to replace.
        // Otherwise the checks would pass on the empty state left by the pass before.
        rig.load(good);
        ASSERT_TRUE(rig.view.isSampleShown());
        rig.load(path);
        EXPECT_FALSE(rig.view.isSampleShown()) << path;
        EXPECT_EQ(rig.view.shownSummary(), nullptr) << path;
        const auto image = paintImage(208, 88, [&](juce::Graphics& g) { rig.view.paintEntireComponent(g, false); });
        // More than 20 matching pixels are asked for, so a few stray ones do not pass for text.
        EXPECT_GT(countPixels(image, theme::Palette::textMuted, 40), 20) << "the message is drawn for " << path;
        EXPECT_EQ(countPixels(image, theme::Palette::accent, 20), 0) << "no waveform for " << path;
    }
}

TEST(SampleWaveformView, PaintsTheRegionHandlesAndTheDropOutline)
{
    ScopedTheme theme(0);
    WaveformRig rig;
    rig.load(rig.write("tone.wav", 44100.0, 2, 44100));
    // The handles fall on whole units: 4 + 0.25 * 200 = 54 and 4 + 0.75 * 200 = 154.
    rig.view.region = { 0.25f, 0.75f, false, true };
    rig.view.isFileDragOver = true;
    const auto image = paintImage(208, 88, [&](juce::Graphics& g) { rig.view.paintEntireComponent(g, false); });

    EXPECT_TRUE(pixelIs(image, 54, 30, theme::Palette::textPrimary)) << "start handle at x 54";
    EXPECT_TRUE(pixelIs(image, 154, 30, theme::Palette::textPrimary)) << "end handle at x 154";
    EXPECT_TRUE(pixelIs(image, 54, 5, theme::Palette::textPrimary)) << "the handle's knob";
    EXPECT_TRUE(pixelIs(image, 0, 44, theme::Palette::accent, 30)) << "drag-over outline";
    // The play mark points right from the start: filled just after sx + 4, near y = H - 4.
    EXPECT_TRUE(pixelIs(image, 60, 76, theme::Palette::textPrimary, 30));
    // The waveform (accent) shows inside the region, and is veiled outside it.
    int inside = 0, outside = 0;
    // Counts down whole columns because the wave's height at a given x is not fixed by the test.
    // Column 100 lies between the handles and column 20 left of the start.
    for (int y = 4; y < 84; ++y)
    {
        inside += pixelIs(image, 100, y, theme::Palette::accent, 40) ? 1 : 0;
        outside += pixelIs(image, 20, y, theme::Palette::accent, 40) ? 1 : 0;
    }
    EXPECT_GT(inside, 5);
    EXPECT_EQ(outside, 0);
}
} // namespace quillon::test

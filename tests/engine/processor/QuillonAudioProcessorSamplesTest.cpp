/*
 * Follows track samples from a file or the program's own bytes into one of a track's eight engine
 * layers, including busy layers, bad files, a stopped engine and a processor that goes away during
 * a read. HostFixture supplies a temporary user folder and a headless host, which must exist
 * before processor() is used. A load moves the track to its next layer; if that one is still held,
 * the load waits in pendingSamples until a timer tick has it read on a worker and a later tick
 * hands it over. The tests call timerCallback in the message thread's place and render to run the
 * audio side. Pad audio and preview clips are tested across the same thread boundary.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/samples/SampleTablePaths.h"
#include "kits/FactorySampleBytes.h"
#include "kits/FactorySampleInstaller.h"
#include "model/Paths.h"
#include "support/CapturedOutput.h"
#include "support/DeletionWatch.h"
#include "support/FileAccessCounter.h"
#include "support/HeadlessHost.h"
#include "support/HostileFiles.h"
#include "support/ReadGate.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

namespace quillon::test
{
namespace
{
// Counts line ends, so a last line without one is not counted. A result of 1 therefore means one
// finished line.
int lineCount(const std::string& text) { return (int) std::count(text.begin(), text.end(), '\n'); }

// A retried load is read on a worker and handed to the engine at a later tick.
void tickUntilRetriesSettle(QuillonAudioProcessor& p)
{
    // One tick starts the read, the wait lets the worker finish, and the next tick can hand the
    // result over. The third round is spare, and each wait is limited to ten seconds.
    for (int i = 0; i < 3; ++i)
    {
        p.timerCallback();
        p.preloadTasks.waitForAll(10000);
    }
}

// The bytes the calling thread has read from files (and pipes) so far.
juce::int64 bytesReadOnThisThread()
{
    // On Linux this file belongs to the calling thread, and its rchar line counts bytes passed
    // through read calls even when they come from the page cache. Reading it adds a little to the
    // count itself. The result is -1 if the line cannot be found.
    std::ifstream io("/proc/thread-self/io");
    for (std::string line; std::getline(io, line);)
        if (line.rfind("rchar:", 0) == 0)
            return juce::String(line).fromFirstOccurrenceOf(":", false, false).trim().getLargeIntValue();
    return -1;
}

// Empties the engine's queue of score strings, so a second call returns only what was queued
// since. Tests also call it once beforehand to throw away older strings.
std::vector<juce::String> takeScoreStrings(Csound& engine)
{
    std::vector<juce::String> out;
    Csound::ScoreString s;
    while (engine.takeScoreString(s))
        out.push_back(juce::String::fromUTF8(s.text));
    return out;
}

// Appends fifteen zero fields. The expected notes below spell out the first ten, which makes the
// twenty-five fields of a full note.
juce::String withNoLocks(juce::String text)
{
    for (int i = 0; i < 15; ++i)
        text << " 0";
    return text;
}

// A processor run by a host without hardware, its start-up lines kept out of the test output.
struct HostFixture : testing::Test
{
    // Declared before the host, so the folder exists before a processor is made and, as members
    // are destroyed in reverse order, is removed only after the processor has gone.
    TemporaryUserFolder root;
    std::unique_ptr<HeadlessHost> host;

    // With Preparation::none the processor exists but its engine has not been started, which lets
    // a test set up kits or work the queues by hand before calling prepare.
    void start(HeadlessHost::Preparation preparation = HeadlessHost::Preparation::prepared)
    {
        CapturedOutput quiet;
        host = std::make_unique<HeadlessHost>(44100.0, 256, preparation);
    }

    // Every track's kit option beyond its factory samples: every track starts empty.
    void startWithEmptyTracks()
    {
        // The options must be set between making and preparing the instance, because the engine
        // start is what loads each track's sample into layer 0.
        start(HeadlessHost::Preparation::none);
        for (int t = 0; t < kNumTracks; ++t)
            processor().trackSamples.setKitOption(t, 1000);
        CapturedOutput quiet;
        host->prepare(44100.0, 256);
    }

    QuillonAudioProcessor& processor() { return host->processor(); }

    juce::File sample(const juce::String& name, int frames = 4410, double rate = 44100.0, int channels = 2)
    {
        const auto file = root.root().getChildFile("samples").getChildFile(name);
        // EXPECT is used because the ASSERT macros return without a value and cannot be used in a
        // function that returns a file.
        EXPECT_TRUE(file.getParentDirectory().createDirectory());
        EXPECT_TRUE(writeSineWav(file, rate, channels, frames, 441.0));
        return file;
    }

    // Renders quietly; what the engine printed is nobody's business here.
    void render(int frames)
    {
        // Clearing first makes a later peak() describe this render alone.
        host->clearOutput();
        host->render(frames);
    }

    std::string loadCapturingErrors(int track, const juce::String& path)
    {
        CapturedOutput captured;
        processor().loadTrackSample(track, path);
        return captured.err();
    }
};
} // namespace

// The host's thread writes nothing while it makes and prepares an instance in an empty home: the
// factory files are written later, on a worker.
TEST_F(HostFixture, MakingAndPreparingAnInstanceInAnEmptyHomeWritesNothingOnTheHostsThread)
{
    // Starts at -1 so that a count that was never taken cannot pass for zero writes. The count is
    // read inside the scope, while the counter is still alive, and checked after the captured
    // output has been let go.
    int writes = -1;
    {
        CapturedOutput quiet;
        ScopedFileOpenCount counted;
        host = std::make_unique<HeadlessHost>(44100.0, 256);
        writes = counted.writes();
    }
    EXPECT_EQ(writes, 0);
    EXPECT_GT(processor().engineHost.liveEngine.tableFrames[0][0], 0) << "the start kit is loaded";
}

// The start kit plays from the program's own copy of the factory samples, so it plays on a machine
// whose factory folder cannot be written at all.
TEST_F(HostFixture, TheStartKitPlaysWhereNoFactoryFileCanBeWritten)
{
    const auto factory = paths::factorySamplesFolder();
    ASSERT_TRUE(factory.getParentDirectory().createDirectory());
    // A plain file at the folder's place keeps the folder from being created, whatever rights the
    // test runs with.
    ASSERT_TRUE(factory.replaceWithText("in the way"));
    start();
    auto& p = processor();
    for (int t = 0; t < kNumTracks; ++t)
    {
        EXPECT_FALSE(p.trackSamples.factorySampleList(t).isEmpty()) << t;
        EXPECT_GT(p.engineHost.liveEngine.tableFrames[t][0], 0) << t;
    }
    render(256);
    p.auditionTrack(0);
    render(22050);
    EXPECT_GT(host->peak(), 0.1f);
    EXPECT_EQ(factory.loadFileAsString(), "in the way");
}

// Instances of a process play one copy of each factory sample, the program's own bytes: the second
// instance inflates none again, and the tables it shares outlive the first instance.
TEST_F(HostFixture, TwoInstancesShareTheFactoryTablesAndTheyOutliveTheFirst)
{
    // No background install, whose inflations would mix with the instances' own.
    const auto factory = paths::factorySamplesFolder();
    ASSERT_TRUE(factory.getParentDirectory().createDirectory());
    ASSERT_TRUE(factory.replaceWithText("in the way"));
    start();
    // Taken after the first instance has loaded its kit, so any rise from here on would come from
    // the second.
    const int inflated = FactorySampleBytes::inflations();
    std::unique_ptr<HeadlessHost> second;
    {
        CapturedOutput quiet;
        second = std::make_unique<HeadlessHost>(44100.0, 256);
    }
    EXPECT_EQ(FactorySampleBytes::inflations(), inflated);
    // The engines take their queued tables in their first blocks.
    render(256);
    second->render(256);

    auto& secondEngine = second->processor().engineHost.liveEngine;
    std::vector<long> holders;
    for (int t = 0; t < kNumTracks; ++t)
    {
        SCOPED_TRACE(t);
        const auto* mine = processor().engineHost.liveEngine.sampleTables().find(sampleTableNumber(t, 0));
        const auto* theirs = secondEngine.sampleTables().find(sampleTableNumber(t, 0));
        ASSERT_NE(mine, nullptr);
        ASSERT_NE(theirs, nullptr);
        // Equal addresses prove that both engines read the same memory, not two equal copies; the
        // storage compared below is the shared owner of that memory.
        EXPECT_EQ(mine->data, theirs->data);
        EXPECT_EQ(theirs->format, SampleFormat::int16);
        EXPECT_EQ(mine->storage, theirs->storage);
        // Noted while both instances live. Other holders may exist, so the check after the first
        // one's end asks for a smaller count and not for an exact one.
        holders.push_back(theirs->storage.use_count());
    }

    {
        CapturedOutput quiet;
        host.reset();
    }
    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto* theirs = secondEngine.sampleTables().find(sampleTableNumber(t, 0));
        ASSERT_NE(theirs, nullptr);
        EXPECT_LT(theirs->storage.use_count(), holders[(size_t) t]) << t << ": the first instance let go";
    }
    second->render(256);
    second->clearOutput();
    second->processor().auditionTrack(0);
    second->render(22050);
    EXPECT_GT(second->peak(), 0.1f);
}

// The files the start kit did not need are put right after the start: a missing or damaged one is
// written again by the background install.
TEST_F(HostFixture, AMissingOrDamagedFactoryFileIsWrittenAgainInTheBackground)
{
    const auto folder = paths::factorySamplesFolder();
    // A complete install comes first, so the two files spoiled below are the only difference the
    // background install has to find.
    ASSERT_EQ(FactorySampleInstaller::install(folder).failed, 0);
    const auto& paths = FactorySampleBytes::relativePaths();
    const auto damaged = folder.getChildFile(paths[0]);
    const auto missing = folder.getChildFile(paths[1]);
    ASSERT_TRUE(damaged.replaceWithText("not a sample"));
    ASSERT_TRUE(missing.deleteFile());

    start();
    ASSERT_TRUE(FactorySampleInstaller::waitForBackgroundInstall(30000));
    for (int i = 0; i < 2; ++i)
    {
        juce::MemoryBlock onDisk;
        EXPECT_TRUE(folder.getChildFile(paths[i]).loadFileAsData(onDisk)) << paths[i];
        // The whole content is compared with the program's own bytes, since a file that merely
        // exists could still be the damaged one.
        EXPECT_EQ(onDisk, *FactorySampleBytes::of(paths[i])) << paths[i];
    }
}

TEST_F(HostFixture, EightQuickLoadsFillLayersOneToSevenAndTheEighthWaitsForLayerZerosHold)
{
    start();
    auto& p = processor();
    render(256);
    // Nothing is rendered during the loads below, so the engine's frame count stands still and no
    // layer's hold can run out between them.
    const auto startFrames = p.engineHost.liveEngine.framesPerformed.load();

    std::vector<juce::File> files;
    // Every file has its own length, 441 to 3528 frames, so the frame count of a table tells which
    // file it holds.
    for (int i = 0; i < 8; ++i)
        files.push_back(sample("hit" + juce::String(i) + ".wav", 441 * (i + 1)));

    for (int i = 0; i < 7; ++i)
    {
        p.loadTrackSample(3, files[(size_t) i].getFullPathName());
        EXPECT_EQ(p.trackSamples.trackLayer[3], i + 1);
        EXPECT_EQ(p.engineHost.liveEngine.tableFrames[3][i + 1], 441 * (i + 1));
        EXPECT_EQ(p.trackSamples.layerPaths[3][(size_t) i + 1], files[(size_t) i].getFullPathName());
        EXPECT_FALSE(p.trackSamples.pendingSamples[3].has_value());
    }

    // After layer 7 the rotation returns to layer 0, which is still held. The track keeps sounding
    // from layer 7 and the path is remembered for the timer.
    p.loadTrackSample(3, files[7].getFullPathName());
    EXPECT_EQ(p.trackSamples.trackLayer[3], 7);
    ASSERT_TRUE(p.trackSamples.pendingSamples[3].has_value());
    EXPECT_EQ(*p.trackSamples.pendingSamples[3], files[7].getFullPathName());

    // Layer 0 was left at the first load and stays held for 11,026 engine frames.
    p.timerCallback();
    EXPECT_EQ(p.trackSamples.trackLayer[3], 7);
    render(8192);
    // The hold is a quarter second at 44.1 kHz, 11025 frames, plus one. The first 8192 frames fall
    // short of it, and the next 4096 bring the total to 12288 and pass it.
    ASSERT_LT(p.engineHost.liveEngine.framesPerformed.load(), startFrames + 11026);
    p.timerCallback();
    EXPECT_EQ(p.trackSamples.trackLayer[3], 7);
    EXPECT_TRUE(p.trackSamples.pendingSamples[3].has_value());

    render(4096);
    ASSERT_GE(p.engineHost.liveEngine.framesPerformed.load(), startFrames + 11026);
    tickUntilRetriesSettle(p);
    EXPECT_EQ(p.trackSamples.trackLayer[3], 0);
    EXPECT_FALSE(p.trackSamples.pendingSamples[3].has_value());
    EXPECT_EQ(p.engineHost.liveEngine.tableFrames[3][0], 441 * 8);
    EXPECT_EQ(p.trackSamples.layerPaths[3][0], files[7].getFullPathName());
    EXPECT_EQ(p.trackSamples.trackLayer[2], 0) << "other tracks keep their layer";
}

TEST_F(HostFixture, TheTimerHandsOverARetriedLoadReadOnAWorkerAndNeverReadsTheFileItself)
{
    start();
    auto& p = processor();
    render(256);
    const auto big = sample("ten seconds.wav", 441000); // 1.7 MB
    // Reading a pipe that nobody writes to can block for good, so a tick that touched the file
    // itself would hang here. The load has to end as an empty table.
    const auto fifo = root.root().getChildFile("samples/stuck.wav");
    ASSERT_TRUE(makeHostileFile(HostileKind::fifo, fifo));

    struct Case
    {
        juce::File file;
        int frames;
    };
    const Case cases[] = { { big, 441000 }, { fifo, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file.getFileName().toStdString());
        // Every other layer still sounds: the load waits for the timer.
        const int current = p.trackSamples.trackLayer[5];
        // All layers but the current one are marked busy until a frame far in the future, which
        // forces the load to wait. Setting them to 0 afterwards lets the next tick take it up.
        for (int layer = 0; layer < kNumSampleLayers; ++layer)
            p.engineHost.liveEngine.layerFreeAt[5][layer].store(layer == current ? 0 : (1 << 30));
        p.loadTrackSample(5, c.file.getFullPathName());
        ASSERT_TRUE(p.trackSamples.pendingSamples[5].has_value());
        for (int layer = 0; layer < kNumSampleLayers; ++layer)
            p.engineHost.liveEngine.layerFreeAt[5][layer].store(0);

        // The ticks run on a thread of their own, standing for the message thread.
        CapturedOutput quiet;
        juce::int64 readByTicks = -1;
        const auto settled =
            runWithin(10000,
                      [&] {
                          // Both readings are taken on the thread that runs the ticks, because the
                          // count belongs to a thread and would miss its reads if taken from the
                          // test's own.
                          const auto before = bytesReadOnThisThread();
                          // Ticks come 2 ms apart and stop as soon as nothing is waiting or after
                          // 1000 tries, so a load that never settles ends in a failed check and
                          // not in an endless loop.
                          for (int i = 0; i < 1000 && p.trackSamples.pendingSamples[5].has_value(); ++i)
                          {
                              p.timerCallback();
                              juce::Thread::sleep(2);
                          }
                          readByTicks = bytesReadOnThisThread() - before;
                          return ! p.trackSamples.pendingSamples[5].has_value();
                      },
                      { c.file });
        ASSERT_TRUE(settled.has_value()) << "a timer tick waited on the file";
        EXPECT_TRUE(*settled);
        EXPECT_GE(readByTicks, 0);
        // The limit leaves room for small reads such as the counter file itself, yet is far below
        // the 1.7 MB of the long sample.
        EXPECT_LT(readByTicks, 64 * 1024) << "the timer's thread read the file";
        EXPECT_EQ(p.engineHost.liveEngine.tableFrames[5][p.trackSamples.trackLayer[5]], c.frames);
        EXPECT_EQ(p.trackSamples.layerPaths[5][(size_t) p.trackSamples.trackLayer[5]],
                  c.frames > 0 ? c.file.getFullPathName() : juce::String());
    }
}

TEST_F(HostFixture, WhileTheEngineIsStoppedHeldLayersStayHeldUntilTheNextStartClearsThem)
{
    start(HeadlessHost::Preparation::none);
    auto& p = processor();
    const auto file = sample("hit.wav");

    // Seven loads fill layers 1 to 7 and the eighth finds layer 0 held. Holds are measured in
    // performed frames, and a stopped engine performs none, so the ticks below cannot free it.
    for (int i = 0; i < 8; ++i)
        p.loadTrackSample(0, file.getFullPathName());
    ASSERT_TRUE(p.trackSamples.pendingSamples[0].has_value());

    for (int i = 0; i < 3; ++i)
        p.timerCallback();
    EXPECT_TRUE(p.trackSamples.pendingSamples[0].has_value());
    EXPECT_EQ(p.trackSamples.trackLayer[0], 7);

    {
        CapturedOutput quiet;
        host->prepare(44100.0, 256);
    }
    EXPECT_FALSE(p.trackSamples.pendingSamples[0].has_value()) << "a start drops waiting loads";
    EXPECT_EQ(p.trackSamples.trackLayer[0], 0);
    for (int layer = 0; layer < kNumSampleLayers; ++layer)
        EXPECT_EQ(p.engineHost.liveEngine.layerFreeAt[0][layer].load(), 0);
}

TEST_F(HostFixture, TheAuditionSilencesTheTrackAndPlaysItsLayerOnceWithTwentyFiveFields)
{
    start(HeadlessHost::Preparation::none);
    auto& p = processor();
    // Option 0 selects the track's custom path, which the reload puts into layer 0.
    p.trackSamples.customKitOption[1] = 0;
    p.trackSamples.customKitPath[1] = sample("half second.wav", 22050).getFullPathName();
    p.reloadTrackSamples();
    ASSERT_EQ(p.engineHost.liveEngine.tableFrames[1][0], 22050);
    // Discards whatever the set-up queued, so that only the audition's own string is counted.
    takeScoreStrings(p.engineHost.liveEngine);

    p.auditionTrack(1);

    const auto strings = takeScoreStrings(p.engineHost.liveEngine);
    ASSERT_EQ(strings.size(), 1u) << "the note cuts its track itself";
    // The length is 22050 / 44100 = 0.5 seconds. Track 1 gives instrument 3 and fifth field 9, and
    // track 6 in the next test gives 8 and 49, which fits track + 2 and 8 * track + 1.
    EXPECT_EQ(strings[0], withNoLocks("i 3 0 0.500000 1.0 9 0 0 0 0 0.000000"));
    // 22050 frames at an eighth of the speed last 176400, and a quarter second adds 11025, which
    // makes 187425. One more frame is added to the engine's current count of 0.
    EXPECT_EQ(p.engineHost.liveEngine.layerFreeAt[1][0].load(), 187425 + 1)
        << "held for the sound at its slowest and a quarter second";
}

TEST_F(HostFixture, AnEmptyTableIsAuditionedForOneSecondInSilence)
{
    startWithEmptyTracks();
    auto& p = processor();
    render(256);
    takeScoreStrings(p.engineHost.liveEngine);
    const auto now = p.engineHost.liveEngine.framesPerformed.load();

    p.auditionTrack(6);
    const auto strings = takeScoreStrings(p.engineHost.liveEngine);
    ASSERT_EQ(strings.size(), 1u);
    EXPECT_EQ(strings[0], withNoLocks("i 8 0 1.000000 1.0 49 0 0 0 0 0.000000"));
    // An empty table counts as one second, so the hold is 44100 * 8 + 11025 = 363825 frames, plus
    // one, from the frame count noted before the audition.
    EXPECT_EQ(p.engineHost.liveEngine.layerFreeAt[6][0].load(), now + 363825 + 1);

    // The engine itself gets it too and plays nothing from the empty table.
    for (const auto& s : strings)
        ASSERT_TRUE(p.engineHost.liveEngine.queueScoreEvent(s.toRawUTF8()));
    // One second for the note and a tenth more, so that a late sound would be noticed too.
    render(44100 + 4410);
    EXPECT_TRUE(p.engineHost.liveEngine.running.load());
    EXPECT_EQ(host->peak(), 0.0f);
}

TEST_F(HostFixture, AGoodSampleAtAnUnsafePathSoundsAndABadOneLeavesTheTrackSilentWithOneLine)
{
    start();
    auto& p = processor();
    render(256);

    // Quotes and a line break in the name would break up a score line if the path were written
    // into it as it stands.
    const auto good = sample("good \"one\"\n(take 2).wav", 8820);
    const auto in = root.root().getChildFile("samples");
    ASSERT_TRUE(in.getChildFile("a folder.wav").createDirectory());
    ASSERT_TRUE(in.getChildFile("text.wav").replaceWithText("no audio here"));
    ASSERT_TRUE(in.getChildFile("empty.wav").create().wasOk());
    // This one is a proper WAV file without a single frame, unlike the empty file above, which has
    // no header either.
    ASSERT_TRUE(writeSineWav(in.getChildFile("no frames.wav"), 44100.0, 2, 0));
    ASSERT_TRUE(in.getChildFile("quote\".wav").replaceWithText("no audio here"));
    ASSERT_TRUE(in.getChildFile("new\nline.wav").replaceWithText("no audio here"));

    const juce::File bad[] = {
        in.getChildFile("missing.wav"),   in.getChildFile("a folder.wav"),  in.getChildFile("text.wav"),
        in.getChildFile("empty.wav"),     in.getChildFile("no frames.wav"), in.getChildFile("quote\".wav"),
        in.getChildFile("new\nline.wav"), in.getChildFile("gone\".wav"),
    };

    // Every layer first holds the good sample, so a bad load always lands on a layer that held one.
    for (int i = 0; i < kNumSampleLayers; ++i)
    {
        EXPECT_EQ(loadCapturingErrors(2, good.getFullPathName()), "");
        // 14700 frames are more than the 11026 a layer stays held after it is left, so each load
        // finds the next layer free and the eight loads reach all eight layers.
        render(44100 / 3);
    }
    for (int layer = 0; layer < kNumSampleLayers; ++layer)
        ASSERT_EQ(p.engineHost.liveEngine.tableFrames[2][layer], 8820);

    for (const auto& file : bad)
    {
        SCOPED_TRACE(file.getFileName().toStdString());

        EXPECT_EQ(loadCapturingErrors(2, good.getFullPathName()), "");
        p.auditionTrack(2);
        render(8820 + 6615);
        EXPECT_GT(host->peak(), 0.05f) << "the good sample plays through its stand-in";

        const auto errors = loadCapturingErrors(2, file.getFullPathName());
        // One line is expected even for the file whose name contains a line break, so the name
        // must not split the message.
        EXPECT_EQ(lineCount(errors), 1) << errors;
        EXPECT_FALSE(p.trackSamples.pendingSamples[2].has_value());
        EXPECT_EQ(p.engineHost.liveEngine.tableFrames[2][p.trackSamples.trackLayer[2]], 0);
        EXPECT_EQ(p.trackSamples.layerPaths[2][(size_t) p.trackSamples.trackLayer[2]], "");

        p.auditionTrack(2);
        // Half a second is longer than the 0.2 seconds of the good sample, so any remains of it in
        // the layer would be heard.
        render(44100 / 2);
        EXPECT_EQ(host->peak(), 0.0f) << "the track is silent, not playing what the layer held before";
        EXPECT_TRUE(p.engineHost.liveEngine.running.load());
    }

    // A line break inside a score string would begin a new statement, so none may appear in
    // whatever is still queued.
    const auto waiting = takeScoreStrings(p.engineHost.liveEngine);
    for (const auto& s : waiting)
        EXPECT_FALSE(s.containsAnyOf("\r\n")) << s;
}

TEST_F(HostFixture, TheEngineStartPutsEachTracksSampleBackIntoLayerZero)
{
    start(HeadlessHost::Preparation::none);
    auto& p = processor();
    const auto own = sample("own.wav", 1000);
    const auto factoryA = sample("factory a.wav", 2000);
    const auto factoryB = sample("factory b.wav", 3000);
    const auto folder = root.root().getChildFile("samples/a folder");
    ASSERT_TRUE(folder.createDirectory());

    struct Case
    {
        int option;
        juce::String path;
        juce::Array<juce::File> factory;
        int count;
        int frames;
    };
    // Option 0 takes the custom path, and higher options count the factory list from 1, so option
    // 2 of two files gives factory b with 3000 frames. A result of 123 means the start left the
    // table alone: for a missing file, a folder, an empty path, an option past the count or a
    // negative one.
    const Case cases[] = {
        { 0, own.getFullPathName(), {}, 0, 1000 },
        { 0, root.root().getChildFile("samples/missing.wav").getFullPathName(), {}, 0, 123 },
        { 0, folder.getFullPathName(), {}, 0, 123 },
        { 0, {}, {}, 0, 123 },
        { 2, {}, { factoryA, factoryB }, 2, 3000 },
        { 1, {}, { factoryA, factoryB }, 2, 2000 },
        { 3, {}, { factoryA, factoryB }, 2, 123 },
        { 2, {}, { factoryA }, 2, 0 }, // the list is short of the counted entry: an empty path
        { -1, own.getFullPathName(), { factoryA }, 1, 123 },
    };

    for (int t = 0; t < kNumTracks; ++t)
    {
        // Every track first gets leftovers that a start has to clear: a layer other than 0, a
        // waiting load and a held layer. The 123 frames are a mark that survives only where
        // nothing is loaded.
        p.trackSamples.trackLayer[(size_t) t] = 5;
        p.trackSamples.pendingSamples[(size_t) t] = "/waiting.wav";
        p.engineHost.liveEngine.layerFreeAt[t][2].store(1 << 30);
        p.engineHost.liveEngine.tableFrames[t][0] = 123;
        p.trackSamples.customKitOption[(size_t) t] = -1;
    }
    for (size_t t = 0; t < std::size(cases); ++t)
    {
        p.trackSamples.customKitOption[t] = cases[t].option;
        p.trackSamples.customKitPath[t] = cases[t].path;
        p.trackSamples.factorySamples[t] = cases[t].factory;
        // The count is set apart from the list, so the case with one file and a count of 2 passes
        // the range check and then finds no file, which empties the table.
        p.trackSamples.factorySampleCount[t] = cases[t].count;
    }

    {
        CapturedOutput quiet;
        host->prepare(44100.0, 256);
    }

    for (size_t t = 0; t < std::size(cases); ++t)
    {
        SCOPED_TRACE("track " + std::to_string(t));
        EXPECT_EQ(p.trackSamples.trackLayer[t], 0);
        EXPECT_FALSE(p.trackSamples.pendingSamples[t].has_value());
        EXPECT_EQ(p.engineHost.liveEngine.layerFreeAt[t][2].load(), 0);
        EXPECT_EQ(p.engineHost.liveEngine.tableFrames[t][0], cases[t].frames);
    }
    EXPECT_TRUE(p.channelsDirty.load());
}

TEST_F(HostFixture, CustomKitSamplesThatWaitedForTheEngineAreAppliedOnceItIsReady)
{
    start(HeadlessHost::Preparation::none);
    auto& p = processor();
    const auto own = sample("own.wav", 1000);
    const auto later = sample("later.wav", 2000);
    p.trackSamples.customKitOption[0] = 0;
    p.trackSamples.customKitPath[0] = own.getFullPathName();

    {
        CapturedOutput quiet;
        host->prepare(44100.0, 256);
    }
    EXPECT_EQ(p.trackSamples.trackLayer[0], 0) << "nothing was waiting";

    // A state load while the engine is down leaves the kit waiting.
    p.releaseResources();
    p.trackSamples.customKitPath[0] = later.getFullPathName();
    {
        // The flag is set under the lock that guards engineReady, so the engine cannot become
        // ready between the check and the change.
        const std::lock_guard<RecursivePriorityMutex> lock(p.engineHost.engineReadyLock);
        ASSERT_FALSE(p.engineHost.engineReady);
        p.customKitPending = true;
    }
    {
        CapturedOutput quiet;
        host->prepare(44100.0, 256);
    }

    EXPECT_TRUE(p.engineHost.engineReady);
    EXPECT_FALSE(p.customKitPending);
    // The start reads the new path into layer 0, and applying the waiting kit loads it again into
    // the next layer. That is why layer 1 is current, while the first start above stayed on layer
    // 0.
    EXPECT_EQ(p.trackSamples.trackLayer[0], 1) << "reloaded into layer 0, then the kit through the rotation";
    EXPECT_EQ(p.engineHost.liveEngine.tableFrames[0][1], 2000);
    EXPECT_EQ(p.trackSamples.layerPaths[0][1], later.getFullPathName());
}

TEST_F(HostFixture, ConvertedSamplesGoToThePrivateFolderWhichGoesWithTheProcessorLinksAndAll)
{
    start();
    // The path is copied now because it is still needed after the processor has been destroyed.
    const auto folder = processor().conversionFolder;
    EXPECT_FALSE(folder.exists()) << "created by its first use";

    EXPECT_EQ(loadCapturingErrors(4, sample("mono.wav", 4800, 48000.0, 1).getFullPathName()), "");
    struct stat info
    {};
    // lstat does not follow links, so this shows that the name itself is a directory and not a
    // link to one. The mode must give rights to the owner alone.
    ASSERT_EQ(::lstat(folder.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_TRUE(folder.getChildFile("t4_s1_mono_conv.wav").existsAsFile());
    // 4800 frames at 48 kHz last a tenth of a second, which is 4410 frames at the engine's 44.1
    // kHz.
    EXPECT_EQ(processor().engineHost.liveEngine.tableFrames[4][1], 4410);

    const auto precious = root.root().getChildFile("precious.wav");
    ASSERT_TRUE(precious.replaceWithText("keep me"));
    // The link leads to the folder that holds the precious file. Deleting the conversion folder
    // must remove the link itself, because following it would take that file along.
    ASSERT_EQ(
        ::symlink(root.root().getFullPathName().toRawUTF8(), folder.getChildFile("link").getFullPathName().toRawUTF8()),
        0);

    {
        CapturedOutput quiet;
        host.reset();
    }
    EXPECT_FALSE(folder.exists());
    EXPECT_EQ(precious.loadFileAsString(), "keep me");
}

// A track sample read still running when the processor goes (held here where a stalled disk would
// hold it) converts, once let go, only into the folder it shares, which goes with it: nothing is
// left behind in the temporary folder, however the read was started.
TEST_F(HostFixture, AReadLeftRunningAfterTheProcessorWentLeavesNoConvertedFileBehind)
{
    enum class Start
    {
        retriedLoad,
        engineReload,
    };
    for (const auto how : { Start::retriedLoad, Start::engineReload })
    {
        SCOPED_TRACE(how == Start::retriedLoad ? "a retried load" : "an engine reload");
        start();
        auto& p = processor();
        const auto mono = sample("mono.wav", 4800, 48000.0, 1).getFullPathName();
        const auto folder = p.conversionFolder;
        auto gate = std::make_shared<ReadGate>();
        // The weak pointer does not keep the gate alive. It expires when the processor's callback
        // and any copy held by the running read are gone, which is how the test learns that the
        // read has ended.
        const std::weak_ptr<ReadGate> gateInUse = gate;
        p.sampleReadGate = [gate] { gate->pass(); };

        if (how == Start::retriedLoad)
        {
            // Every layer but the playing one is held: the load waits for the timer's retry.
            const int current = p.trackSamples.trackLayer[4];
            for (int layer = 0; layer < kNumSampleLayers; ++layer)
                p.engineHost.liveEngine.layerFreeAt[4][layer].store(layer == current ? 0 : (1 << 30));
            p.loadTrackSample(4, mono);
            ASSERT_TRUE(p.trackSamples.pendingSamples[4].has_value());
            for (int layer = 0; layer < kNumSampleLayers; ++layer)
                p.engineHost.liveEngine.layerFreeAt[4][layer].store(0);
            // A single tick is enough to start the read on a worker, where it stops at the gate.
            p.timerCallback();
        }
        else
        {
            p.trackSamples.customKitOption[4] = 0;
            p.trackSamples.customKitPath[4] = mono;
            ASSERT_TRUE(p.engineHost.reloadMachineEngine());
        }
        ASSERT_TRUE(gate->waitUntilReached()) << "the read never started";

        {
            CapturedOutput quiet;
            // The order matters: the processor goes while the read is held at the gate, and only
            // then may the read continue. Opened earlier, the read could finish before the
            // processor went and the case would not be tested.
            host.reset();
            gate->letGo();
            // The test's own reference must go as well, or the weak pointer could never expire.
            // The loop below then allows up to 2000 * 5 ms, ten seconds, for the read to end and
            // the folder to vanish.
            gate.reset();
            for (int i = 0; i < 2000 && ! (gateInUse.expired() && ! folder.exists()); ++i)
                juce::Thread::sleep(5);
        }
        EXPECT_TRUE(gateInUse.expired()) << "the read never ended";
        EXPECT_FALSE(folder.exists()) << "the read left its conversion behind";
        // Clears up after a failed check, so that nothing stays behind in the temporary folder.
        folder.deleteRecursively();
    }
}

TEST_F(HostFixture, SomethingForeignAtTheFoldersNameIsRefusedAndKept)
{
    start();
    auto& p = processor();
    const auto folder = p.conversionFolder;
    ASSERT_TRUE(folder.replaceWithText("not yours"));
    // A mark other than 0, so that the check below shows the failed load really emptied the table.
    p.engineHost.liveEngine.tableFrames[4][1] = 999;

    const auto errors = loadCapturingErrors(4, sample("mono.wav", 4800, 48000.0, 1).getFullPathName());
    EXPECT_EQ(lineCount(errors), 1) << errors;
    // The track moves on to the new layer although the conversion failed, so it falls silent and
    // does not go on playing the sample before.
    EXPECT_EQ(p.trackSamples.trackLayer[4], 1);
    EXPECT_EQ(p.engineHost.liveEngine.tableFrames[4][1], 0);

    {
        CapturedOutput quiet;
        host.reset();
    }
    EXPECT_EQ(folder.loadFileAsString(), "not yours");
    // The processor has left the file in place, so the test removes it itself.
    folder.deleteFile();
}

TEST_F(HostFixture, APadsRenderedAudioIsReadOnAWorkerAndInstalledByTheAudioThread)
{
    start();
    auto& p = processor();
    const auto rendered = sample("pad.wav", 4800, 48000.0, 2);
    const auto mono = sample("pad mono.wav", 2205, 22050.0, 1);

    struct Case
    {
        int slot;
        juce::File file;
        int samples;
        double rate;
    };
    const Case cases[] = {
        { 3, rendered, 4800, 48000.0 },
        { 15, mono, 2205, 22050.0 },
    };
    for (const auto& c : cases)
    {
        p.preloadAudioBufferForSlot(c.slot, c.file);
        // Once the worker is done the slot is still empty: the buffer only waits for the next
        // callback, which the render supplies.
        p.preloadTasks.waitForAll();
        EXPECT_EQ(p.padAudio.slotAudio[(size_t) c.slot], nullptr) << "only the audio thread installs it";
        render(256);

        const auto& buffer = p.padAudio.slotAudio[(size_t) c.slot];
        ASSERT_NE(buffer, nullptr);
        // Two channels are expected for the mono file too. Length and rate stay those of the file,
        // 2205 samples at 22050 Hz, so nothing is resampled at this point.
        EXPECT_EQ(buffer->getNumChannels(), 2);
        EXPECT_EQ(buffer->getNumSamples(), c.samples);
        EXPECT_EQ(p.padAudio.slotAudioRate[(size_t) c.slot], c.rate);
        const auto expected = readWav(c.file);
        for (int i = 0; i < c.samples; i += 97)
        {
            EXPECT_EQ(buffer->getSample(0, i), expected.left[(size_t) i]);
            EXPECT_EQ(buffer->getSample(1, i), expected.right[(size_t) i]);
        }
    }

    // Nothing happens for a slot outside the pads or a file that cannot be read.
    auto* before = p.padAudio.slotAudio[3].get();
    p.preloadAudioBufferForSlot(16, rendered);
    p.preloadAudioBufferForSlot(-1, rendered);
    p.preloadAudioBufferForSlot(3, root.root().getChildFile("missing.wav"));
    p.preloadAudioBufferForSlot(3, root.root());
    p.preloadTasks.waitForAll();
    render(256);
    EXPECT_EQ(p.padAudio.slotAudio[3].get(), before);
    EXPECT_EQ(p.engineHost.commandQueue.sizeApprox(), 0u);
}

TEST_F(HostFixture, APreviewClipChangesHandsOnlyWhenItCanBePlayed)
{
    start(HeadlessHost::Preparation::none);
    auto& p = processor();
    auto makeClip = [](size_t left, size_t right) {
        auto clip = std::make_unique<preview::Clip>();
        clip->left.assign(left, 0.25f);
        clip->right.assign(right, 0.25f);
        return clip;
    };

    std::unique_ptr<preview::Clip> none;
    p.playPreviewClip(none);
    EXPECT_FALSE(p.previewPlayer.previewActive.load());

    struct Case
    {
        size_t left, right;
    };
    // Both channels must have samples; one empty channel is enough for the clip to be refused and
    // left with the caller.
    for (const auto& c : { Case { 0, 100 }, Case { 100, 0 }, Case { 0, 0 } })
    {
        auto clip = makeClip(c.left, c.right);
        p.playPreviewClip(clip);
        EXPECT_NE(clip, nullptr) << "an empty clip stays with its sender";
    }
    EXPECT_FALSE(p.previewPlayer.previewActive.load());

    auto clip = makeClip(100, 100);
    auto* sent = clip.get();
    p.playPreviewClip(clip);
    EXPECT_EQ(clip, nullptr);
    // The flag is already set when the clip is queued, before any audio has run.
    EXPECT_TRUE(p.previewPlayer.previewActive.load());

    // The audio thread's side: take it, play it, hand it back.
    preview::Clip* received = nullptr;
    // The host is not prepared, so no callback competes for the queue and the test can do the
    // audio thread's part by hand.
    ASSERT_TRUE(p.previewPlayer.previewClipQueue.tryDequeue(received));
    EXPECT_EQ(received, sent);
    ASSERT_TRUE(p.previewPlayer.retiredClipQueue.tryEnqueue(received));
    // The watch has to be set before the tick that frees the clip. The checks below then show that
    // the deletion happens on the thread that runs the timer.
    quillon::test::watchDeletion(received);
    p.timerCallback();
    EXPECT_TRUE(quillon::test::watchedObjectDeleted());
    EXPECT_EQ(quillon::test::watchedObjectDeleter(), juce::Thread::getCurrentThreadId());
}

TEST_F(HostFixture, AFullPreviewQueueLeavesTheClipWithItsSenderAndQueuedClipsGoWithTheProcessor)
{
    start(HeadlessHost::Preparation::none);
    auto& p = processor();
    std::vector<preview::Clip*> sent;
    for (;;)
    {
        auto clip = std::make_unique<preview::Clip>();
        clip->left.assign(10, 0.1f);
        clip->right.assign(10, 0.1f);
        auto* raw = clip.get();
        p.playPreviewClip(clip);
        // The first clip that is not taken ends the loop. It still belongs to the local pointer
        // and is freed there, so sent holds only clips that the queue owns.
        if (clip != nullptr)
            break;
        sent.push_back(raw);
    }
    EXPECT_EQ(sent.size(), 15u) << "sixteen slots hold fifteen clips";

    // The last queued clip was never taken out, so only the end of the processor can free it.
    quillon::test::watchDeletion(sent.back());
    {
        CapturedOutput quiet;
        host.reset();
    }
    EXPECT_TRUE(quillon::test::watchedObjectDeleted());
}

TEST_F(HostFixture, TrackSlotAndLayerNumbersOutsideTheTablesAreRefused)
{
    start(HeadlessHost::Preparation::none);
    auto& p = processor();
    const auto file = sample("hit.wav");

    // Tracks run from 0 to 11, so 12 is the first number past the end. Layers run from 0 to 7, and
    // 8 and -1 are tried below.
    for (const int track : { -1, 12, 1000 })
    {
        p.loadTrackSample(track, file.getFullPathName());
        p.auditionTrack(track);
        EXPECT_FALSE(p._loadSampleIntoEngine(track, 0, file.getFullPathName()));
    }
    EXPECT_FALSE(p._loadSampleIntoEngine(0, 8, file.getFullPathName()));
    EXPECT_FALSE(p._loadSampleIntoEngine(0, -1, file.getFullPathName()));
    // No score string may be waiting, which shows that the refused auditions queued no note. The
    // layers checked next show that the refused loads moved no track.
    EXPECT_EQ(p.engineHost.liveEngine.waitingScoreStrings(), 0u);
    for (const auto& layer : p.trackSamples.trackLayer)
        EXPECT_EQ(layer, 0);
}
} // namespace quillon::test

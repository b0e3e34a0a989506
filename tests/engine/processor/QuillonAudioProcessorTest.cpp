/*
 * Drives one audio processor through its whole life, from construction through prepare, block
 * rendering and release to destruction, and checks its internal fields after each step. Tests of
 * construction and destruction hold a bare processor; those that need sound go through
 * HeadlessHost, which feeds blocks and collects the output. The engine compiles on a worker
 * started by the constructor and is handed to the audio thread through a command queue, so a test
 * that looks at a started engine first prepares or polls with a time limit. Each test creates its
 * TemporaryUserFolder first, so that the folder outlives the processor that uses it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <thread>

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/samples/FactorySamples.h"
#include "kits/FactorySampleInstaller.h"
#include "model/EmbeddedResources.h"
#include "model/Paths.h"
#include "support/CapturedOutput.h"
#include "support/DeletionWatch.h"
#include "support/GTestPrinters.h"
#include "support/HeadlessHost.h"
#include "support/ProcessorPlayback.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
namespace
{
// Reads the two channels the host has collected; a NaN and an infinity both fail. With nothing
// collected the result is true, so a caller that expects sound has to check the number of samples
// as well.
bool allFinite(const HeadlessHost& host)
{
    for (int ch = 0; ch < 2; ++ch)
        for (const auto s : host.channel(ch))
            if (! std::isfinite(s))
                return false;
    return true;
}

// Linux shows one directory per thread under this path, the main thread included, so the tests
// compare counts taken at different moments instead of relying on an absolute number.
int threadsOfThisProcess() { return juce::File("/proc/self/task").getNumberOfChildFiles(juce::File::findDirectories); }

// The kernel still lists a thread for a moment after it has been joined, and threads that
// earlier tests stopped may still be winding down: the count once it has held still for a
// while (within a few seconds).
int settledThreadsOfThisProcess()
{
    int last = threadsOfThisProcess();
    // Ten equal readings in a row, 2 ms apart, end the loop, so the count has to hold for about 20
    // ms; one different reading sets the run back to zero. After 2000 tries, about 4 seconds, the
    // latest reading is returned even if the count was still moving.
    for (int unchanged = 0, tries = 0; unchanged < 10 && tries < 2000; ++tries)
    {
        juce::Thread::sleep(2);
        const int now = threadsOfThisProcess();
        unchanged = now == last ? unchanged + 1 : 0;
        last = now;
    }
    return last;
}

// Whether the count comes to `expected` within a few seconds.
bool threadsComeTo(int expected)
{
    // The first look comes before any sleep, so a count that already fits returns at once. One
    // matching reading is enough here, unlike in settledThreadsOfThisProcess, which wants the
    // number to hold.
    for (int tries = 0; tries < 2000; ++tries, juce::Thread::sleep(2))
        if (threadsOfThisProcess() == expected)
            return true;
    return false;
}

// Creates the missing parent folders first, which lets callers pass nested names such as
// "sub/e.wav". The fatal assertions need a function that returns void, and a failure leaves only
// this helper: the calling test is marked as failed but goes on.
void writeFile(const juce::File& file, const juce::String& text)
{
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    ASSERT_TRUE(file.replaceWithText(text));
}

// The capture covers construction alone. The processor is complete before the local capture is
// destroyed, so the constructor's start line is swallowed, while whatever a later prepareToPlay
// prints needs a capture of its own.
std::unique_ptr<QuillonAudioProcessor> makeQuietly()
{
    CapturedOutput quiet;
    return std::make_unique<QuillonAudioProcessor>();
}
} // namespace

TEST(QuillonAudioProcessor, AcceptsOnlyOneStereoOutputAndNoInput)
{
    TemporaryUserFolder userFolder;
    QuillonAudioProcessor processor;
    using Set = juce::AudioChannelSet;

    struct Case
    {
        juce::Array<Set> inputs, outputs;
        bool supported;
    };
    const Case cases[] = {
        { {}, { Set::stereo() }, true },
        { {}, { Set::mono() }, false },
        { {}, { Set::create5point1() }, false },
        { { Set::stereo() }, { Set::stereo() }, false },
        { {}, { Set::stereo(), Set::stereo() }, false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = c.inputs;
        layout.outputBuses = c.outputs;
        // This call compares the number of buses with the processor's own before it asks about
        // channel sets. A stereo input beside a stereo output is therefore refused here, although
        // isBusesLayoutSupported accepts the same layout in the next test.
        EXPECT_EQ(processor.checkBusesLayoutSupported(layout), c.supported);
    }

    EXPECT_EQ(processor.getBusCount(true), 0);
    ASSERT_EQ(processor.getBusCount(false), 1);
    EXPECT_EQ(processor.getBus(false, 0)->getName(), "Output");
    EXPECT_TRUE(processor.acceptsMidi());
    EXPECT_TRUE(processor.producesMidi());
    EXPECT_EQ(processor.getNumPrograms(), 1);
    EXPECT_EQ(processor.getTailLengthSeconds(), 0.0);
}

TEST(QuillonAudioProcessor, OnlyTheMainOutputDecidesTheLayout)
{
    TemporaryUserFolder userFolder;
    QuillonAudioProcessor processor;
    using Set = juce::AudioChannelSet;

    struct Case
    {
        juce::Array<Set> inputs;
        Set output;
        bool supported;
    };
    const Case cases[] = {
        { {}, Set::stereo(), true },
        { { Set::mono() }, Set::stereo(), true },
        { { Set::stereo() }, Set::stereo(), true },
        { {}, Set::mono(), false },
        { { Set::stereo() }, Set::mono(), false },
        { {}, Set::create5point1(), false },
        { {}, Set::disabled(), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = c.inputs;
        layout.outputBuses.add(c.output);
        // Asks the processor's own rule directly, without the comparison of bus counts. Mono or
        // stereo inputs make no difference to the answer; the main output has to be stereo, and a
        // disabled one is refused like mono or 5.1.
        EXPECT_EQ(processor.isBusesLayoutSupported(layout), c.supported) << c.output.getDescription();
    }
}

TEST(QuillonAudioProcessor, ConstructionAnnouncesItselfAndLeavesTheEngineStopped)
{
    TemporaryUserFolder userFolder;
    // Has to exist before the processor, since the line it checks is printed by the constructor.
    CapturedOutput capture;
    QuillonAudioProcessor processor;
    EXPECT_EQ(capture.err(), "Starting Quillon\n");
    EXPECT_EQ(capture.out(), "");

    EXPECT_EQ(processor.getName(), "Korvanta");
    EXPECT_EQ(processor.getLatencySamples(), 0);
    // The engine compiles on a worker meanwhile; the audio thread gets it from prepareToPlay.
    EXPECT_FALSE(processor.engineHost.liveEngine.running.load());
    EXPECT_FALSE(processor.engineHost.offlineEngine->engine.isStarted());
    EXPECT_FALSE(processor.engineHost.engineReady);
    EXPECT_EQ(processor.engineHost.commandQueue.sizeApprox(), 0u);
    EXPECT_TRUE(processor.engineHost.memoryFreeThread->isThreadRunning());
    EXPECT_TRUE(processor.ticker->isTicking());
    // At 33 ms the ticker fires about 30 times a second.
    EXPECT_EQ(quillon::InstanceTicker::intervalMs, 33);
}

TEST(QuillonAudioProcessor, StartsWithTheProjectDefaultsOfPadsAndTracks)
{
    TemporaryUserFolder userFolder;
    auto processor = makeQuietly();

    // One pitch per track, in track order and not consecutive: track 3 has 39 and track 4 has 42.
    // The loop indexes this array up to kNumTracks, so a larger track count needs more entries
    // here.
    const int trackPitches[] = { 36, 37, 38, 39, 42, 46, 41, 47, 43, 51, 49, 69 };
    for (int t = 0; t < kNumTracks; ++t)
    {
        EXPECT_EQ(processor->engineMirror.trackPitch[(size_t) t].load(), trackPitches[t]) << t;
        EXPECT_EQ(processor->engineMirror.trackMidiRouting[(size_t) t].load(), 0);
        EXPECT_EQ(processor->engineMirror.trackMidiChannel[(size_t) t].load(), 1);
        EXPECT_EQ(processor->trackSamples.customKitOption[(size_t) t], 1);
    }
    const auto notes = processor->getBeatMidiPitches();
    // Pads, unlike tracks, take consecutive notes from 36 upwards: pad 0 answers to 36, pad 4 to
    // 40.
    for (int p = 0; p < kNumPads; ++p)
        EXPECT_EQ(notes[(size_t) p], 36 + p);
    EXPECT_TRUE(processor->syncEnabled.load());
    EXPECT_FALSE(processor->isPlaying.load());
}

TEST(QuillonAudioProcessor, ReadsTheBeatLibraryFromTheProgramsResourcesOnFirstUse)
{
    TemporaryUserFolder userFolder;
    // The counter belongs to the whole process and may already have been raised by an earlier
    // test, so only the difference from this reading means something.
    const auto parses = EventGeneratorService::embeddedLibraryParses();
    auto processor = makeQuietly();
    auto other = makeQuietly();
    // Making an instance parses nothing: the library waits for a generation or a variation.
    EXPECT_EQ(EventGeneratorService::embeddedLibraryParses(), parses);

    // What the program carries is what the processor's generator parsed.
    BeatLibrary expected;
    // The expected library is parsed straight from the embedded resource, without the service, so
    // it does not touch the counter. The length is passed with the pointer, so nothing depends on
    // a terminating zero.
    const auto text = readEmbeddedResource("beat_library_txt_sealed");
    expected.parse(std::string_view(static_cast<const char*>(text.getData()), text.getSize()));
    // This first getLibrary call is what triggers the parse, so it has to stay below the check
    // that construction parsed nothing.
    const auto& library = processor->beatGeneration.generator->getLibrary();
    EXPECT_EQ(library.patterns.size(), expected.patterns.size());
    EXPECT_EQ(library.loops.size(), expected.loops.size());
    EXPECT_EQ(library.fills.size(), expected.fills.size());
    // Equal sizes would also hold if both parses had come out empty, so one list must have
    // content.
    EXPECT_FALSE(library.patterns.empty());
    // The instances of the process share one parsed copy.
    EXPECT_EQ(&other->beatGeneration.generator->getLibrary(), &library);
    EXPECT_EQ(EventGeneratorService::embeddedLibraryParses(), parses + 1);
}

TEST(QuillonAudioProcessor, PrepareWritesTheSampleRateLineFirst)
{
    TemporaryUserFolder userFolder;
    auto processor = makeQuietly();

    struct Case
    {
        double rate;
        const char* line;
    };
    const Case cases[] = {
        { 44100.0, "The sample rate is 44100.000000\n" },
        { 88200.5, "The sample rate is 88200.500000\n" },
        { 0.0, "The sample rate is 0.000000\n" },
    };
    for (const auto& c : cases)
    {
        // A fresh capture per case; with a shared one, the second case would still find the first
        // case's line at the start.
        CapturedOutput capture;
        processor->prepareToPlay(c.rate, 128);
        // Searching backwards from position 0 can match only at the very beginning, so the result
        // is 0 exactly when the output starts with the line. Whatever prepare prints after it is
        // left open.
        EXPECT_EQ(capture.err().rfind(c.line, 0), 0u) << capture.err();
    }
}

TEST(QuillonAudioProcessor, PrepareReportsLatencyAndKeepsTheGivenRate)
{
    TemporaryUserFolder userFolder;
    auto processor = makeQuietly();
    EXPECT_EQ(processor->getLatencySamples(), 0);

    struct Case
    {
        double rate;
        double slotRate;
        double engineRate;
        double step;
    };
    // The step is the number of engine frames per host sample: at 48000 it is 44100 / 48000 =
    // 0.91875, at 44100 exactly 1. A host rate of 0 is stored unchanged in slotHostRate, while
    // hostSampleRate() falls back to 44100, which keeps the step at 1.0 instead of dividing by
    // zero.
    const Case cases[] = {
        { 48000.0, 48000.0, 48000.0, 44100.0 / 48000.0 },
        { 44100.0, 44100.0, 44100.0, 1.0 },
        { 0.0, 0.0, 44100.0, 1.0 },
    };
    for (const auto& c : cases)
    {
        {
            CapturedOutput quiet;
            processor->prepareToPlay(c.rate, 256);
        }
        // The same 63 samples are reported at each of the three rates, whereas an unprepared
        // processor reports 0.
        EXPECT_EQ(processor->getLatencySamples(), 63);
        EXPECT_EQ(processor->padAudio.slotHostRate, c.slotRate);
        EXPECT_EQ(processor->hostSampleRate(), c.engineRate);
        EXPECT_DOUBLE_EQ(processor->engineHost.liveEngine.resampler.step, c.step);
        for (const float gain : processor->padAudio.slotGain)
            EXPECT_EQ(gain, 1.0f);
    }
}

TEST(QuillonAudioProcessor, PrepareStartsTheEngineAndTheFirstBlockUsesIt)
{
    TemporaryUserFolder userFolder;
    CapturedOutput capture;
    // Without Preparation::none the host also prepares the processor, so construction and engine
    // start both happen inside the capture.
    HeadlessHost host(44100.0, 512);
    capture.finish();

    EXPECT_EQ(capture.out().rfind("The score is <CsoundSynthesizer>", 0), 0u);
    EXPECT_NE(capture.out().find("i230 0 1000000\ne\n</CsScore>\n</CsoundSynthesizer>\n"), std::string::npos);
    // Compared as a whole, so the order of the four lines counts as well as their text.
    EXPECT_EQ(capture.err(), "Starting Quillon\nThe sample rate is 44100.000000\n"
                             "Csound compiled successfully\nCsound samples per control cycle: 32\n");

    auto& processor = host.processor();
    EXPECT_TRUE(processor.engineHost.liveEngine.isStarted());
    EXPECT_TRUE(processor.engineHost.engineReady);
    EXPECT_TRUE(processor.channelsDirty.load());
    // Prepare does not set the engine running itself. It leaves an EngineStarted command in the
    // queue, and the audio thread takes the engine over when it reads that command. The pointer is
    // checked first because peek gives null for an empty queue.
    ASSERT_NE(processor.engineHost.commandQueue.peek(), nullptr);
    EXPECT_EQ(processor.engineHost.commandQueue.peek()->kind, EngineCommand::EngineStarted);
    EXPECT_FALSE(processor.engineHost.liveEngine.running.load());

    // Ten samples are fewer than one control cycle of 32, which shows that even such a short block
    // empties the queue, starts the engine and clears the dirty flag.
    host.processBlock(10);
    EXPECT_TRUE(processor.engineHost.liveEngine.running.load());
    EXPECT_EQ(processor.engineHost.commandQueue.sizeApprox(), 0u);
    EXPECT_FALSE(processor.channelsDirty.load());
}

TEST(QuillonAudioProcessor, BlocksBeforeAndAfterPrepareGiveFiniteOutput)
{
    TemporaryUserFolder userFolder;

    // One engine frame per output sample, in control periods of 32 frames.
    struct Case
    {
        int blockSize;
        int samples;
        int64_t framesPerformed;
        int frameInPeriod;
    };
    // The engine performs whole periods, so the frames are the samples rounded up to a multiple of
    // 32. For 1000 samples, 31 periods give 992, a 32nd brings the count to 1024, and 8 of its
    // frames are used. For 70 it is 96 with 6 used, for 64 exactly two periods with 0 left over.
    // The 8 also shows that the last block is cut short: two full blocks of 512 would end on a
    // period boundary.
    const Case cases[] = {
        { 512, 1000, 1024, 8 },
        { 1, 70, 96, 6 },
        { 100, 64, 64, 0 },
    };
    for (const auto& c : cases)
    {
        CapturedOutput quiet;
        HeadlessHost host(44100.0, c.blockSize, HeadlessHost::Preparation::none);
        auto& engine = host.processor().engineHost.liveEngine;

        // A host may send blocks before it prepares; they have to come out silent and leave the
        // engine's frame count at zero.
        host.render(c.blockSize);
        EXPECT_TRUE(allFinite(host));
        EXPECT_EQ(host.peak(), 0.0f);
        EXPECT_EQ(engine.framesPerformed.load(), 0);

        host.prepare(44100.0, c.blockSize);
        // Drops the silent block from above, so that numCollected counts only what was rendered
        // after prepare.
        host.clearOutput();
        host.render(c.samples);
        EXPECT_EQ(host.numCollected(), c.samples);
        EXPECT_TRUE(allFinite(host)) << c.blockSize;
        EXPECT_EQ(engine.framesPerformed.load(), c.framesPerformed) << c.blockSize;
        EXPECT_EQ(engine.frameInPeriod.load(), c.frameInPeriod) << c.blockSize;
    }
}

TEST(QuillonAudioProcessor, ReleaseStopsTheEngineUntilTheNextPrepare)
{
    TemporaryUserFolder userFolder;
    CapturedOutput quiet;
    HeadlessHost host(44100.0, 64);
    auto& processor = host.processor();
    // The queued start is taken up by a block, not by prepare, so one has to be rendered before
    // there is a running engine to release.
    host.render(64);
    ASSERT_TRUE(processor.engineHost.liveEngine.running.load());

    processor.releaseResources();
    EXPECT_FALSE(processor.engineHost.liveEngine.running.load());
    EXPECT_FALSE(processor.engineHost.engineReady);
    // Kept compiled, with its samples, for the next prepare.
    EXPECT_TRUE(processor.engineHost.liveEngine.isStarted());

    // Remembered so that the ten blocks after release can be shown to perform no engine frames at
    // all.
    const auto performed = processor.engineHost.liveEngine.framesPerformed.load();
    host.render(640);
    EXPECT_EQ(processor.engineHost.liveEngine.framesPerformed.load(), performed);
    EXPECT_TRUE(allFinite(host));

    host.prepare(44100.0, 64);
    host.render(64);
    EXPECT_TRUE(processor.engineHost.liveEngine.running.load());
    EXPECT_TRUE(processor.engineHost.engineReady);
    // The count goes on from where release left it, not from zero. 64 samples are two whole
    // control periods, so it grows by exactly the number of samples rendered.
    EXPECT_EQ(processor.engineHost.liveEngine.framesPerformed.load(), performed + 64);
}

// The engine compiles once per instance, on a worker the constructor starts: however often and at
// whatever rate and block size the host prepares (and releases) it, it never compiles again, and
// the samples the first start put in stay.
TEST(QuillonAudioProcessor, TheEngineCompilesOnceOnAWorkerWhateverTheHostPrepares)
{
    TemporaryUserFolder userFolder;
    CapturedOutput quiet;
    HeadlessHost host(44100.0, 512, HeadlessHost::Preparation::none);
    auto& processor = host.processor();
    auto& engine = processor.engineHost.liveEngine;

    // Compiled without any call of the host's.
    for (int waited = 0; ! engine.isStarted() && waited < 10000; ++waited)
        juce::Thread::sleep(1);
    EXPECT_TRUE(engine.isStarted());
    // The worker has compiled before the host prepared anything; the count stays at this one
    // compile through the preparations below.
    EXPECT_EQ(engine.compiles.load(), 1);
    EXPECT_FALSE(engine.running.load());

    struct Preparation
    {
        double rate;
        int blockSize;
        bool releaseFirst;
    };
    // Three of the four prepare again without a release in between, as hosts may do, and the last
    // one goes down to blocks of a single sample.
    const Preparation preparations[] = {
        { 44100.0, 512, false }, { 48000.0, 128, false }, { 96000.0, 64, true }, { 44100.0, 1, false }
    };
    for (const auto& p : preparations)
    {
        SCOPED_TRACE(p.rate);
        if (p.releaseFirst)
            processor.releaseResources();
        host.prepare(p.rate, p.blockSize);
        // The engine is taken over inside a block, so it counts as running only after something
        // has been rendered.
        host.render(p.blockSize * 4);
        EXPECT_EQ(engine.compiles.load(), 1);
        EXPECT_TRUE(engine.running.load());
        EXPECT_DOUBLE_EQ(engine.resampler.step, Csound::engineRate / p.rate);
        EXPECT_TRUE(factorySoundsLoaded(processor));
        // Table numbers start at 1 and each track takes kNumSampleLayers of them, so this looks up
        // the first layer of each track: table 1 for track 0, kNumSampleLayers + 1 for track 1.
        for (int t = 0; t < kNumTracks; ++t)
            EXPECT_NE(engine.sampleTables().find(t * kNumSampleLayers + 1), nullptr) << t;
        EXPECT_TRUE(allFinite(host));
    }
}

TEST(QuillonAudioProcessor, AnEngineReloadWhileBlocksArePlayedKeepsThemGoing)
{
    TemporaryUserFolder userFolder;
    CapturedOutput quiet;
    HeadlessHost host(44100.0, 64);
    auto& processor = host.processor();

    // Both are shared between the test's thread and the audio thread below, hence atomic.
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    // Stands in for the host's audio thread: from here until the join, it alone processes blocks,
    // while the test's thread asks for the reloads.
    std::thread audio([&] {
        while (! stop.load())
        {
            host.processBlock(64);
            ++blocks;
            juce::Thread::sleep(1);
        }
    });

    for (int reload = 0; reload < 3; ++reload)
    {
        // A reload is requested here and finishes in the background, so each one is waited for
        // before the next is asked for.
        ASSERT_TRUE(processor.engineHost.reloadMachineEngine());
        for (int waited = 0; processor.engineHost.isReloading() && waited < 10000; ++waited)
            juce::Thread::sleep(1);
        EXPECT_FALSE(processor.engineHost.isReloading());
    }
    // Two more blocks are needed, not one. The block that raises the count first may have begun
    // before the last reload ended; the second has run entirely after it.
    const int blocksBefore = blocks.load();
    for (int waited = 0; blocks.load() < blocksBefore + 2 && waited < 10000; ++waited)
        juce::Thread::sleep(1);
    stop.store(true);
    // Has to come before the checks below, which read output that the thread was still appending
    // to.
    audio.join();

    EXPECT_TRUE(allFinite(host));
    EXPECT_TRUE(processor.engineHost.liveEngine.running.load());
    EXPECT_TRUE(processor.engineHost.engineReady);
}

TEST(QuillonAudioProcessor, EachInstanceNamesItsOwnConversionFolderWithoutCreatingIt)
{
    TemporaryUserFolder userFolder;
    auto first = makeQuietly();
    auto second = makeQuietly();
    const auto temp = juce::File::getSpecialLocation(juce::File::tempDirectory);

    for (const auto* processor : { first.get(), second.get() })
    {
        const auto& folder = processor->conversionFolder;
        EXPECT_EQ(folder.getParentDirectory(), temp);
        // A fixed prefix and 32 hexadecimal digits; that part is what keeps two instances in one
        // temporary folder from sharing a conversion folder.
        EXPECT_TRUE(
            std::regex_match(folder.getFileName().toStdString(), std::regex("QuillonMachine_conv_[0-9a-f]{32}")))
            << folder.getFileName();
        EXPECT_FALSE(folder.exists());
    }
    EXPECT_NE(first->conversionFolder, second->conversionFolder);
    // The engine is the start worker's until it has started: asked for earlier, the pointer would
    // be made a second time under it.
    for (const auto* processor : { first.get(), second.get() })
        for (int waited = 0; ! processor->engineHost.liveEngine.isStarted() && waited < 20000; ++waited)
            juce::Thread::sleep(1);
    EXPECT_NE(first->engineHost.liveEngine.instance(), second->engineHost.liveEngine.instance());
}

TEST(QuillonAudioProcessor, DestroyingWithoutAConversionFolderLeavesTheTemporaryFolderAlone)
{
    TemporaryUserFolder userFolder;
    // Lies in the same temporary folder as the conversion folder would, so a clean-up that reached
    // the parent would take it along.
    juce::TemporaryFile sentinel(".sentinel");
    ASSERT_TRUE(sentinel.getFile().replaceWithText("kept"));

    auto processor = makeQuietly();
    // A copy, because the field is gone once the processor has been reset.
    const auto folder = processor->conversionFolder;
    processor.reset();

    EXPECT_FALSE(folder.exists());
    EXPECT_TRUE(juce::File::getSpecialLocation(juce::File::tempDirectory).isDirectory());
    EXPECT_EQ(sentinel.getFile().loadFileAsString(), "kept");
}

TEST(QuillonAudioProcessor, DestroyingRemovesTheConversionFolderButNotWhatItsLinksPointAt)
{
    TemporaryUserFolder userFolder;
    const auto outside = userFolder.root().getChildFile("outside");
    writeFile(outside.getChildFile("user.wav"), "user data");

    auto processor = makeQuietly();
    const auto folder = processor->conversionFolder;
    // The processor only names its folder, so writing this file is also what creates it.
    writeFile(folder.getChildFile("kick_44100.wav"), "converted");
    // A recursive delete that followed the link would empty the folder outside and take user.wav
    // with it; only the link itself may go.
    ASSERT_TRUE(outside.createSymbolicLink(folder.getChildFile("link"), true));
    processor.reset();

    EXPECT_FALSE(folder.exists());
    EXPECT_EQ(outside.getChildFile("user.wav").loadFileAsString(), "user data");
}

// Every track lists the factory samples the program ships, before any is written out, and the
// user's own files of the track's folder among them.
TEST(QuillonAudioProcessor, ListsEachTracksFactorySamplesAndTheFilesOfItsFolderAtConstruction)
{
    TemporaryUserFolder userFolder;
    const auto samples = paths::factorySamplesFolder();
    // The names mix upper and lower case, one foreign type and one file in a sub-folder, to
    // exercise sorting, the extension filter and the depth of the listing together.
    for (const auto* name : { "b.wav", "A.wav", "c.WAV", "d.aif", "sub/e.wav" })
        writeFile(samples.getChildFile("KICK").getChildFile(name), "x");
    // Puts a plain file where a folder might be expected; construction has to cope, and each track
    // must still list its shipped sounds.
    writeFile(samples.getChildFile("SNARE"), "a file, not a folder");

    auto processor = makeQuietly();
    EXPECT_EQ(processor->trackSamples.factorySamplesFolder, samples);

    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto& list = processor->trackSamples.factorySamples[(size_t) t];
        EXPECT_EQ(processor->trackSamples.factorySampleCount[(size_t) t], list.size()) << t;
        // Track 0 has the three .wav files written above on top of at least four shipped sounds,
        // so 3 + 4 = 7; the other tracks need their four.
        EXPECT_GE(list.size(), t == 0 ? 7 : 4) << "the factory sounds of track " << t;
        for (const auto& file : list)
            EXPECT_EQ(file.getParentDirectory(), samples.getChildFile(factoryTrackFolderName(t))) << t;
    }

    // The user's own files join the shipped ones in case-blind order; other types and
    // sub-folders stay out.
    juce::StringArray kicks;
    for (const auto& file : processor->trackSamples.factorySamples[0])
        kicks.add(file.getFileName());
    ASSERT_GE(kicks.size(), 3);
    // These three expectations also require the shipped names of this track to sort behind
    // "c.WAV".
    EXPECT_EQ(kicks[0], "A.wav");
    EXPECT_EQ(kicks[1], "b.wav");
    EXPECT_EQ(kicks[2], "c.WAV");
    EXPECT_FALSE(kicks.contains("d.aif"));
    EXPECT_FALSE(kicks.contains("e.wav"));
}

TEST(QuillonAudioProcessor, TheDestructorStopsTheFreeingThreadAfterALastPass)
{
    TemporaryUserFolder userFolder;
    {
        // The framework's own threads start with the first instance, and the factory samples'
        // background install, done once, leaves the later ones no worker.
        auto first = makeQuietly();
        ASSERT_TRUE(FactorySampleInstaller::waitForBackgroundInstall(30000));
    }
    // Taken after the first instance is gone and the count has settled, so that it holds only
    // threads that outlive an instance.
    const int threadsBefore = settledThreadsOfThisProcess();

    auto processor = makeQuietly();
    // The engine's start runs on a worker of its own, which ends with it (after its warm-up).
    for (int waited = 0; processor->engineHost.isBuildingInBackground() && waited < 10000; ++waited)
        juce::Thread::sleep(1);
    ASSERT_TRUE(processor->engineHost.liveEngine.isStarted());
    // With the start worker finished, the one thread an idle instance adds is the freeing thread.
    EXPECT_EQ(settledThreadsOfThisProcess(), threadsBefore + 1);
    // Read now, since the thread object goes away with the processor.
    const auto freeingThread = processor->engineHost.memoryFreeThread->getThreadId();

    // The record carries a raw pointer, and whoever takes it from the queue has to delete the
    // buffer.
    auto record = EngineCommand::retiring();
    record.slotAudio = new juce::AudioBuffer<float>(2, 16);
    quillon::test::watchDeletion(record.slotAudio);
    // Freed by the thread's last pass (or a pass just before it), never by this thread, and gone
    // once the destructor returns.
    ASSERT_TRUE(processor->engineHost.resourceOutMessageQueue.tryEnqueue(record));
    processor.reset();

    EXPECT_TRUE(quillon::test::watchedObjectDeleted());
    EXPECT_EQ(quillon::test::watchedObjectDeleter(), freeingThread);
    EXPECT_TRUE(threadsComeTo(threadsBefore)) << threadsOfThisProcess() << " threads, " << threadsBefore << " before";
}

TEST(QuillonAudioProcessor, CommandsLeftForTheAudioThreadAreFreedWithTheProcessor)
{
    TemporaryUserFolder userFolder;
    auto processor = makeQuietly();

    // No block is played here, so nobody takes the command from the queue. The buffer it owns
    // would leak unless the processor's destruction empties the queue and frees it.
    auto command = EngineCommand::make(EngineCommand::SetSlotAudio);
    command.slot = 3;
    command.slotAudio = new juce::AudioBuffer<float>(2, 16);
    quillon::test::watchDeletion(command.slotAudio);
    processor->pushCommand(command);
    processor.reset();

    EXPECT_TRUE(quillon::test::watchedObjectDeleted());
}
} // namespace quillon::test

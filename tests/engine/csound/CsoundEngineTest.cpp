#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include <juce_audio_formats/juce_audio_formats.h>

#include "engine/csound/Csound.h"
#include "engine/csound/CsoundPluginFolder.h"
#include "engine/csound/EngineCommandDispatcher.h"
#include "engine/commands/EngineCommandSender.h"
#include "engine/csound/EngineStarter.h"
#include "engine/csound/EqTap.h"
#include "engine/commands/ResourceRetirer.h"
#include "support/CapturedOutput.h"

namespace
{
// Stands in for the processor around the starter: records each step it is asked for.
struct RecordingClient : quillon::EngineStarter::Client
{
    double rate = 44100.0;
    std::vector<std::string> steps;
    quillon::SpscQueue<quillon::EngineCommand> commands { 4, 512 };
    quillon::EngineCommandSender sender { commands };
    std::function<void()> onStopping;

    double hostSampleRate() const override { return rate; }
    void engineStopping() override
    {
        steps.push_back("stopping");
        if (onStopping)
            onStopping();
    }
    void reloadTrackSamples() override { steps.push_back("samples"); }
    void pushEngineCommand(quillon::EngineCommand& c) override
    {
        steps.push_back("push " + std::to_string(c.kind));
        sender.push(c);
    }
    void onEngineReady() override { steps.push_back("ready"); }
};

struct NoTarget : quillon::EngineCommandDispatcher::Target
{
    void setTrackAudible(int, bool) override {}
    void resetStepStates() override {}
    void cueBeat(int) override {}
    void setBeatLength(int, int) override {}
    void setBeatFX(quillon::EngineCommand&) override {}
    void setTrackEvents(quillon::EngineCommand&) override {}
    void setStepEntry(const quillon::EngineCommand&) override {}
    void replaceSnapshot(quillon::EngineCommand&) override {}
    void setPreparedBeat(quillon::EngineCommand&) override {}
    void setSlotAudio(quillon::EngineCommand&) override {}
};

struct EngineFixture : testing::Test
{
    Csound engine;
    RecordingClient client;
    quillon::SpscQueue<quillon::EngineCommand> resourceOut { 4, 512 };
    quillon::ResourceRetirer retirer { resourceOut };
    NoTarget target;
    quillon::EngineCommandDispatcher dispatcher { engine, retirer, target };
    juce::MidiBuffer midi;

    // The audio thread's first step of a block.
    void drainCommands() { dispatcher.drain(client.commands, midi); }

    bool startQuietly(quillon::EngineStarter& starter)
    {
        quillon::test::CapturedOutput quiet;
        return starter.startEngine();
    }

    // Starts the engine and loads `sample` into the first track's table, in place for the next note.
    bool startWithTrackOneTable(quillon::EngineStarter& starter, const juce::File& sample)
    {
        if (! startQuietly(starter))
            return false;
        drainCommands();
        const auto table = juce::String::formatted("f %d 0 0 1 \"%s\" 0 0 0", 1, sample.getFullPathName().toRawUTF8());
        if (! engine.queueScoreEvent(table.toRawUTF8()))
            return false;
        for (int c = 0; c < 2; ++c)
            if (engine.performControlCycle() != 0)
                return false;
        return true;
    }

    // Performs control periods and collects the stereo output.
    void render(int cycles, std::vector<float>& left, std::vector<float>& right)
    {
        for (int c = 0; c < cycles; ++c)
        {
            ASSERT_EQ(engine.performControlCycle(), 0);
            for (int f = 0; f < engine.ksmps; ++f)
            {
                left.push_back(engine.outputSample(f, 0));
                right.push_back(engine.outputSample(f, 1));
            }
        }
    }
};

juce::File writeTestSample(int frames)
{
    // A 441 Hz sine, louder in its first half: the halves tell regions apart.
    auto file = juce::File::createTempFile(".wav");
    juce::AudioBuffer<float> buffer(2, frames);
    for (int i = 0; i < frames; ++i)
    {
        const float amplitude = i < frames / 2 ? 0.8f : 0.4f;
        const float v = amplitude * (float) std::sin(2.0 * juce::MathConstants<double>::pi * 441.0 * i / 44100.0);
        buffer.setSample(0, i, v);
        buffer.setSample(1, i, v);
    }
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(new juce::FileOutputStream(file), 44100.0, 2, 24, {}, 0));
    writer->writeFromAudioSampleBuffer(buffer, 0, frames);
    return file;
}

float peakOf(const std::vector<float>& v, std::size_t from, std::size_t to)
{
    float peak = 0.0f;
    for (auto i = from; i < std::min(to, v.size()); ++i)
        peak = std::max(peak, std::abs(v[i]));
    return peak;
}

double frequencyOf(const std::vector<float>& v, std::size_t from, std::size_t to)
{
    int rising = 0;
    for (auto i = from + 1; i < std::min(to, v.size()); ++i)
        rising += v[i - 1] < 0.0f && v[i] >= 0.0f;
    return rising * 44100.0 / (double) (to - from);
}
} // namespace

// One compile per engine: the first start compiles, announces itself and puts the samples back;
// a later one (a host preparing again at another rate) only resets the resampler and hands the
// engine back.
TEST_F(EngineFixture, OnlyTheFirstStartCompilesAndEveryStartSetsTheResampler)
{
    quillon::EngineStarter starter(engine, client);

    struct Case
    {
        double hostRate, step;
        bool resampling;
    };
    const Case cases[] = {
        { 44100.0, 1.0, false }, { 48000.0, 0.91875, true }, { 0.0, 1.0, false }, { 96000.0, 0.459375, true }
    };

    bool first = true;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.hostRate);
        client.rate = c.hostRate;
        client.steps.clear();
        engine.resampler.frac = 0.5;
        engine.frameInPeriod.store(7);

        quillon::test::CapturedOutput output;
        const bool started = starter.startEngine();
        output.finish();

        ASSERT_TRUE(started) << output.err();
        const auto document = starter.buildDocument();
        if (first)
        {
            EXPECT_EQ(output.out(), ("The score is " + document + "\n").toStdString());
            EXPECT_EQ(output.err(), "Csound compiled successfully\nCsound samples per control cycle: 32\n");
            EXPECT_EQ(client.steps, (std::vector<std::string> { "stopping", "samples", "push 19", "ready" }));
        }
        else
        {
            EXPECT_EQ(output.out(), "");
            EXPECT_EQ(output.err(), "");
            EXPECT_EQ(client.steps, (std::vector<std::string> { "stopping", "push 19", "ready" }));
        }
        first = false;
        EXPECT_EQ(engine.compiles.load(), 1);
        EXPECT_TRUE(document.startsWith("<CsoundSynthesizer>"));
        EXPECT_TRUE(document.contains("-odac -+rtaudio=null -+rtmidi=null -b128 -B128 --ksmps=32"));
        EXPECT_FALSE(document.contains("{{CSOPTIONS}}"));
        EXPECT_TRUE(document.endsWith("i225 0 1000000\ni230 0 1000000\ne\n</CsScore>\n</CsoundSynthesizer>\n"));

        EXPECT_EQ(engine.ksmps, 32);
        EXPECT_DOUBLE_EQ(engine.resampler.step, c.step);
        EXPECT_EQ(engine.resampler.resampling, c.resampling);
        EXPECT_EQ(engine.resampler.frac, 0.0);
        EXPECT_EQ(engine.frameInPeriod.load(), 0);

        // The audio thread stays off the engine until it drains EngineStarted.
        EXPECT_FALSE(engine.running.load());
        const auto before = engine.framesPerformed.load();
        EXPECT_EQ(engine.performControlCycle(), 0);
        EXPECT_EQ(engine.framesPerformed.load(), before);

        drainCommands();
        EXPECT_TRUE(engine.running.load());
        EXPECT_EQ(engine.performControlCycle(), 0);
        EXPECT_EQ(engine.framesPerformed.load(), before + 32);

        // A host's release between two prepares takes the engine away and keeps it compiled.
        EXPECT_TRUE(starter.stopEngine());
        EXPECT_FALSE(engine.running.load());
        EXPECT_TRUE(engine.isStarted());
    }
}

// A start whose engine the worker still compiles reads the samples meanwhile, and after the compile
// only hands them over: the template's read below waits until they were read.
TEST_F(EngineFixture, AStartReadsTheSamplesWhileTheWorkerStillCompiles)
{
    struct ReadingClient : RecordingClient
    {
        juce::WaitableEvent read { true };
        SampleRead collectTrackSamples() override
        {
            steps.push_back("collect");
            return [this] {
                steps.push_back("read");
                read.signal();
                return SampleHandOver([this] { steps.push_back("hand over"); });
            };
        }
    } reader;
    std::atomic<bool> readBeforeCompile { false };
    quillon::EngineStarter starter(engine, reader, [&] {
        readBeforeCompile.store(reader.read.wait(10000));
        return quillon::EngineStarter::loadEmbeddedTemplate();
    });

    ASSERT_TRUE(starter.startInBackground());
    ASSERT_TRUE(startQuietly(starter));
    EXPECT_TRUE(readBeforeCompile.load());
    EXPECT_EQ(reader.steps,
              (std::vector<std::string> { "collect", "read", "stopping", "hand over", "push 19", "ready" }));
    EXPECT_EQ(engine.compiles.load(), 1);

    // A later start has nothing to read.
    reader.steps.clear();
    ASSERT_TRUE(startQuietly(starter));
    EXPECT_EQ(reader.steps, (std::vector<std::string> { "stopping", "push 19", "ready" }));
}

// The orchestra needs only Csound's built-in opcodes and the engine's own: a start loads none of the
// plug-in libraries of the system's Csound folder (drivers and modules that cost most of a start).
TEST_F(EngineFixture, AStartedEngineLoadsNoCsoundPluginLibrary)
{
    quillon::EngineStarter starter(engine, client);
    quillon::test::CapturedOutput output;
    ASSERT_TRUE(starter.startEngine());
    output.finish();

    const auto maps = juce::File("/proc/self/maps").loadFileAsString();
    ASSERT_TRUE(maps.contains("libcsound64"));
    juce::StringArray libraries;
    for (const auto& line : juce::StringArray::fromLines(maps))
        if (line.contains("/csound/plugins"))
            libraries.addIfNotAlreadyThere(line.fromLastOccurrenceOf(" ", false, false));
    EXPECT_TRUE(libraries.isEmpty()) << libraries.joinIntoString(" ");
}

// The plug-in folder is one setting of the whole process: another user of the same Csound library
// in the host (another plug-in) still loads its plug-in libraries after an engine is made or reset.
TEST(CsoundPluginFolder, AnotherCsoundUserOfTheProcessStillLoadsItsPluginLibraries)
{
    const juce::File systemLibrary(juce::String(quillon::usualCsoundPluginFolder()) + "/liburandom.so");
    ASSERT_TRUE(systemLibrary.existsAsFile()) << systemLibrary.getFullPathName();
    const juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE(folder.createDirectory());
    const auto library = folder.getChildFile("liburandom.so");
    ASSERT_TRUE(systemLibrary.copyFileTo(library));

    const char* previous = std::getenv("OPCODE6DIR64");
    const std::string previousFolder = previous != nullptr ? previous : "";
    setenv("OPCODE6DIR64", folder.getFullPathName().toRawUTF8(), 1);
    const auto mapped = [&library] {
        return juce::File("/proc/self/maps").loadFileAsString().contains(library.getFullPathName());
    };
    {
        Csound engine;
        EXPECT_FALSE(mapped());
        engine.reset();
        EXPECT_FALSE(mapped());

        auto* other = csoundCreate(nullptr);
        ASSERT_NE(other, nullptr);
        EXPECT_TRUE(mapped());
        csoundDestroy(other);
    }
    if (previous != nullptr)
        setenv("OPCODE6DIR64", previousFolder.c_str(), 1);
    else
        unsetenv("OPCODE6DIR64");
    folder.deleteRecursively();
}

// Csound's default message callback is one for the whole process as well: a callback of this
// library left there would be called by the next Csound made in the host (the plug-in's other
// format, loaded after the host unloaded this one), so another user keeps Csound's own.
TEST(CsoundPluginFolder, AnotherCsoundUserOfTheProcessKeepsCsoundsOwnMessages)
{
    Csound engine;
    engine.reset();
    quillon::test::CapturedOutput output;
    auto* other = csoundCreate(nullptr);
    ASSERT_NE(other, nullptr);
    csoundMessage(other, "%s\n", "a message of another Csound user");
    csoundDestroy(other);
    output.finish();
    EXPECT_NE((output.out() + output.err()).find("a message of another Csound user"), std::string::npos);
}

TEST_F(EngineFixture, AnEmptyTemplateFailsToCompileAndLaterPerformCallsAreSkipped)
{
    quillon::EngineStarter starter(engine, client, [] { return juce::String(); });

    quillon::test::CapturedOutput output;
    const bool started = starter.startEngine();
    output.finish();

    EXPECT_FALSE(started);
    EXPECT_EQ(output.err(), "Fatal: Csound compilation failed\n");
    EXPECT_EQ(client.steps, std::vector<std::string> { "stopping" });
    EXPECT_EQ(client.commands.sizeApprox(), 0u);

    // Even a stray running flag must not reach the engine.
    ASSERT_TRUE(engine.queueScoreEvent("i 1 0 0.01 2"));
    engine.running = true;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(engine.performControlCycle(), 0);
    EXPECT_EQ(engine.framesPerformed.load(), 0);
    EXPECT_EQ(engine.waitingScoreStrings(), 1u);
    EXPECT_EQ(engine.outputSample(0, 0), 0.0f);
}

TEST_F(EngineFixture, ATemplateWithoutThePlaceholderCompilesWithItsOwnOptions)
{
    const juce::String ownTemplate =
        "<CsoundSynthesizer>\n<CsOptions>\n-n\n</CsOptions>\n<CsInstruments>\n"
        "sr = 44100\nksmps = 16\nnchnls = 2\n0dbfs = 1\n"
        "instr 20, 99, 100, 201, 202, 203, 211, 212, 213, 214, 221, 222, 223, 224, 225, 230\nendin\n"
        "</CsInstruments>\n<CsScore>\n";
    quillon::EngineStarter starter(engine, client, [ownTemplate] { return ownTemplate; });

    quillon::test::CapturedOutput output;
    EXPECT_TRUE(starter.startEngine());
    output.finish();
    EXPECT_EQ(output.err(), "Csound compiled successfully\nCsound samples per control cycle: 16\n");
}

TEST(EngineStarter, FillsEveryPlaceholder)
{
    struct Case
    {
        const char* templateText;
        const char* expected;
    };
    const Case cases[] = {
        { "a {{CSOPTIONS}} b {{CSOPTIONS}}", "a -X b -X" },
        { "no placeholder", "no placeholder" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(quillon::EngineStarter::fillTemplate(c.templateText, "-X"), c.expected);

    EXPECT_EQ(quillon::EngineStarter::alwaysOnScore(),
              "i20 0 1000000\ni99 0 1000000\ni100 0 1000000\ni201 0 1000000\ni202 0 1000000\ni203 0 1000000\n"
              "i211 0 1000000\ni212 0 1000000\ni213 0 1000000\ni214 0 1000000\ni221 0 1000000\ni222 0 1000000\n"
              "i223 0 1000000\ni224 0 1000000\ni225 0 1000000\ni230 0 1000000\ne\n");
    EXPECT_TRUE(quillon::EngineStarter::makeCsd("-Y").contains("<CsOptions>\n-Y\n</CsOptions>"));
}

TEST_F(EngineFixture, ScoreStringsAreCutAt511AndThe512thWaitingStringIsRefused)
{
    const std::string longText(600, 'x');
    ASSERT_TRUE(engine.queueScoreEvent(longText.c_str()));
    Csound::ScoreString taken;
    ASSERT_TRUE(engine.takeScoreString(taken));
    EXPECT_EQ(std::string(taken.text), std::string(511, 'x'));

    quillon::EngineStarter starter(engine, client);
    ASSERT_TRUE(startQuietly(starter));
    drainCommands();

    for (int i = 0; i < 511; ++i)
        ASSERT_TRUE(engine.queueScoreEvent("i 1 0 0.01 2")) << i;
    EXPECT_FALSE(engine.queueScoreEvent("i 1 0 0.01 3"));
    EXPECT_EQ(engine.waitingScoreStrings(), 511u);

    // One control period sends at most sixteen.
    EXPECT_EQ(engine.performControlCycle(), 0);
    EXPECT_EQ(engine.waitingScoreStrings(), 495u);
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(engine.queueScoreEvent("i 1 0 0.01 4"));
    EXPECT_FALSE(engine.queueScoreEvent("i 1 0 0.01 5"));
}

TEST_F(EngineFixture, ATrackNotePlaysItsSampleAtTheRightPitchVelocityAndRegion)
{
    constexpr int frames = 11000; // whole periods, and the halves meet at a zero crossing
    const auto sample = writeTestSample(frames);
    quillon::EngineStarter starter(engine, client);
    ASSERT_TRUE(startWithTrackOneTable(starter, sample));
    std::vector<float> left, right;

    struct Case
    {
        const char* name;
        double pitch;
        const char* fields;
        double frequency;
        float peak;
    };
    const Case cases[] = {
        { "whole sample", 0.0, "0.8 1 0 0 0 0 0", 441.0, 0.8f },
        { "octave up", 1.0, "0.4 1 0 0 0 0 0", 882.0, 0.4f },
        { "octave down", -1.0, "1.0 1 0 0 0 0 0", 220.5, 1.0f },
        { "quiet second half", 0.0, "1.0 1 5500 11000 0 0 0", 441.0, 0.5f },
        { "loud first half reversed", 0.0, "0.6 1 0 5500 1 0 0", 441.0, 0.6f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine.setControlChannel("macroC1", c.pitch);
        juce::String note = juce::String("i 2 0 ") + juce::String(frames / 44100.0, 6) + " " + c.fields;
        for (int i = 0; i < 15; ++i)
            note << " 0";
        ASSERT_TRUE(engine.queueScoreEvent(note.toRawUTF8()));

        left.clear();
        right.clear();
        render(44100 * 7 / 10 / 32, left, right);

        std::size_t nonFinite = 0;
        float largestStep = 0.0f;
        for (std::size_t i = 0; i < left.size(); ++i)
        {
            nonFinite += ! std::isfinite(left[i]) || ! std::isfinite(right[i]);
            if (i > 0)
                largestStep = std::max(largestStep, std::abs(left[i] - left[i - 1]));
        }
        EXPECT_EQ(nonFinite, 0u);

        const auto played = peakOf(left, 0, 4410);
        EXPECT_NEAR(played, c.peak, 0.02f);
        EXPECT_NEAR(peakOf(right, 0, 4410), played, 1e-6f);
        EXPECT_NEAR(frequencyOf(left, 210, 2410), c.frequency, c.frequency * 0.03);
        // No clicks: beyond the sine's own slope only the short fades may add a little.
        const auto sineSlope =
            c.peak * 2.0f * (float) std::sin(juce::MathConstants<double>::pi * c.frequency / 44100.0);
        EXPECT_LT(largestStep, 2.0f * sineSlope + 0.03f);
        // The note has ended and nothing rings on.
        EXPECT_LT(peakOf(left, left.size() - 2205, left.size()), 1e-4f);
    }
    sample.deleteFile();
}

// The analyser's buffer is made by the first tap, not with the engine: a tapped track's sound
// still reaches the EQ editor, and an engine never tapped holds no buffer to read.
TEST_F(EngineFixture, ATappedTrackFeedsTheAnalyserAndAnUntappedEngineReadsNothing)
{
    constexpr int frames = 11000;
    const auto sample = writeTestSample(frames);
    quillon::EngineStarter starter(engine, client);
    ASSERT_TRUE(startWithTrackOneTable(starter, sample));
    std::vector<float> left, right;

    juce::String note = juce::String("i 2 0 ") + juce::String(frames / 44100.0, 6) + " 0.8 1 0 0 0 0 0";
    for (int i = 0; i < 15; ++i)
        note << " 0";
    const auto playAndRead = [&] {
        EXPECT_TRUE(engine.queueScoreEvent(note.toRawUTF8()));
        render(100, left, right);
        std::vector<float> tapped(Csound::eqTapCapacity, 0.0f);
        tapped.resize((std::size_t) engine.readEqTap(tapped.data(), Csound::eqTapCapacity));
        return tapped;
    };

    EXPECT_TRUE(playAndRead().empty());

    quillon::EqTap tap(engine);
    tap.setTapTrack(0);
    // As the audio thread hands the tapped track to the engine every block.
    engine.setControlChannel("eqtap", tap.tapTrack() + 1);
    const auto tapped = playAndRead();
    EXPECT_EQ(tapped.size(), 100u * (std::size_t) engine.ksmps);
    EXPECT_GT(peakOf(tapped, 0, tapped.size()), 0.3f);
    sample.deleteFile();
}

TEST_F(EngineFixture, AReloadThatThrowsOnItsThreadSaysSoAndLetsTheNextReloadRun)
{
    quillon::EngineStarter starter(engine, client);
    // Out of memory on the reload's own thread, while the engine goes down for the start.
    client.onStopping = [] { throw std::bad_alloc(); };
    {
        quillon::test::CapturedOutput captured;
        ASSERT_TRUE(starter.reloadMachineEngine());
        for (int i = 0; i < 10000 && starter.isReloading(); ++i)
            juce::Thread::sleep(1);
        EXPECT_NE(captured.err().find("Fatal: Csound could not be reloaded\n"), std::string::npos);
    }
    ASSERT_FALSE(starter.isReloading()) << "the failed reload never ended";
    EXPECT_FALSE(engine.isStarted());

    client.onStopping = nullptr;
    {
        quillon::test::CapturedOutput quiet;
        ASSERT_TRUE(starter.reloadMachineEngine());
        for (int i = 0; i < 10000 && starter.isReloading(); ++i)
            juce::Thread::sleep(1);
    }
    EXPECT_FALSE(starter.isReloading());
    EXPECT_TRUE(engine.isStarted());
}

TEST_F(EngineFixture, TwoQuickReloadsStartOneReload)
{
    quillon::EngineStarter starter(engine, client);
    juce::WaitableEvent release;
    client.onStopping = [&release] { release.wait(10000); };

    EXPECT_TRUE(starter.reloadMachineEngine());
    EXPECT_FALSE(starter.reloadMachineEngine());
    EXPECT_TRUE(starter.isReloading());

    {
        quillon::test::CapturedOutput quiet;
        release.signal();
        for (int i = 0; i < 10000 && starter.isReloading(); ++i)
            juce::Thread::sleep(1);
    }
    ASSERT_FALSE(starter.isReloading());
    EXPECT_EQ(client.steps, (std::vector<std::string> { "stopping", "samples", "push 19", "ready" }));

    client.onStopping = nullptr;
    {
        quillon::test::CapturedOutput quiet;
        EXPECT_TRUE(starter.reloadMachineEngine());
        for (int i = 0; i < 10000 && starter.isReloading(); ++i)
            juce::Thread::sleep(1);
    }
    EXPECT_EQ(std::count(client.steps.begin(), client.steps.end(), "stopping"), 2);
    EXPECT_EQ(client.commands.sizeApprox(), 2u);
}

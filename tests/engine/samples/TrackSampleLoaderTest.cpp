#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/csound/Csound.h"
#include "engine/samples/TrackSampleLoader.h"
#include "support/CapturedOutput.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

namespace quillon::test
{
namespace
{
    struct LoaderFixture : testing::Test
    {
        TemporaryUserFolder root;
        Csound live, offline;
        juce::AudioFormatManager formats;
        juce::File folder = root.root().getChildFile("QuillonMachine_conv_fixture");
        std::string errors;

        LoaderFixture() { formats.registerBasicFormats(); }

        TrackSampleLoader::Outcome load(int track, int layer, const juce::String& path)
        {
            CapturedOutput captured;
            TrackSampleLoader loader(live, offline, formats, folder);
            const auto outcome = loader.load(track, layer, path);
            errors = captured.err();
            return outcome;
        }

        // Every statement waiting for the engine, oldest first.
        std::vector<juce::String> takeStatements()
        {
            std::vector<juce::String> out;
            Csound::ScoreString s;
            while (live.takeScoreString(s))
                out.push_back(juce::String::fromUTF8(s.text));
            return out;
        }

        juce::File sample(const juce::String& name, double rate = 44100.0, int channels = 2, int frames = 441)
        {
            const auto file = root.root().getChildFile("in").getChildFile(name);
            EXPECT_TRUE(file.getParentDirectory().createDirectory());
            EXPECT_TRUE(writeSineWav(file, rate, channels, frames));
            return file;
        }
    };

    // The path between the statement's quotes.
    juce::String quotedPath(const juce::String& statement)
    {
        return statement.fromFirstOccurrenceOf("\"", false, false).upToLastOccurrenceOf("\"", false, false);
    }

    int lineCount(const std::string& text) { return (int) std::count(text.begin(), text.end(), '\n'); }
} // namespace

TEST_F(LoaderFixture, A48kMonoFileBecomesA44kStereoCopyNamedForItsTrackAndLayer)
{
    const auto source = sample("Kick 48k.wav", 48000.0, 1, 48000);
    live.tableFrames[2][1] = 7;

    ASSERT_EQ(load(2, 1, source.getFullPathName()), TrackSampleLoader::Outcome::loaded);

    const auto statements = takeStatements();
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_TRUE(statements[0].startsWith("f 18 0 0 1 \"")) << statements[0];
    EXPECT_TRUE(statements[0].endsWith("\" 0 0 0"));

    const juce::File converted(quotedPath(statements[0]));
    EXPECT_EQ(converted.getParentDirectory(), folder);
    EXPECT_EQ(converted.getFileName(), "t2_s1_Kick_48k_conv.wav");
    const auto contents = readWav(converted);
    EXPECT_EQ(contents.sampleRate, 44100.0);
    EXPECT_EQ(contents.channels, 2);
    EXPECT_EQ(contents.frames, 44100);
    EXPECT_EQ(live.tableFrames[2][1], 44100);
    EXPECT_EQ(offline.tableFrames[2][1], 44100);
    EXPECT_EQ(errors, "");
}

TEST_F(LoaderFixture, AnEngineReadyFileAtASafePathIsNamedAsItIs)
{
    struct Case { const char* name; int channels; };
    const Case cases[] = { { "snare.wav", 2 }, { "kick 1.wav", 2 }, { "Four channels.wav", 4 } };
    for (const auto& c : cases)
    {
        const auto source = sample(c.name, 44100.0, c.channels, 882);
        ASSERT_EQ(load(0, 3, source.getFullPathName()), TrackSampleLoader::Outcome::loaded) << c.name;
        const auto statements = takeStatements();
        ASSERT_EQ(statements.size(), 1u);
        EXPECT_EQ(statements[0], "f 4 0 0 1 \"" + source.getFullPathName() + "\" 0 0 0");
        EXPECT_EQ(live.tableFrames[0][3], 882);
    }
    EXPECT_FALSE(folder.exists()) << "nothing needed the conversion folder";
}

TEST_F(LoaderFixture, AnUnsafePathReachesTheScoreOnlyThroughAStandInLink)
{
    struct Case { const char* name; const char* alias; double rate; };
    const Case cases[] = {
        { "say \"hi\".wav", "t5_s2_say__hi__src.wav", 44100.0 },
        { "line\nfeed.wav", "t5_s2_line_feed_src.wav", 44100.0 },
        { "carriage\rreturn.aiff", "t5_s2_carriage_return_src.aif", 44100.0 },
        { "kick (1).wav", "t5_s2_kick__1__src.wav", 44100.0 },
        { "two  spaces.wav", "t5_s2_two__spaces_src.wav", 44100.0 },
        { "drum 1.wav", "t5_s2_drum_1_src.wav", 44100.0 },
        { "caf\xc3\xa9.wav", "t5_s2_caf__src.wav", 44100.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto name = juce::String::fromUTF8(c.name);
        const auto source = sample(name, c.rate);
        ASSERT_EQ(load(5, 2, source.getFullPathName()), TrackSampleLoader::Outcome::loaded);
        const auto statements = takeStatements();
        ASSERT_EQ(statements.size(), 1u);
        const auto path = quotedPath(statements[0]);

        EXPECT_EQ(path, folder.getChildFile(c.alias).getFullPathName());
        EXPECT_FALSE(path.containsAnyOf("\"\r\n()")) << statements[0];
        EXPECT_FALSE(statements[0].contains(name));
        EXPECT_TRUE(statements[0].startsWith("f 43 0 0 1 \""));
        EXPECT_EQ(statements[0].retainCharacters("\"").length(), 2);
        EXPECT_TRUE(juce::File(path).isSymbolicLink());
        EXPECT_EQ(readWav(juce::File(path)).frames, 441);
        EXPECT_EQ(live.tableFrames[5][2], 441);
        EXPECT_EQ(errors, "");
    }
}

TEST_F(LoaderFixture, WithoutAUsablePrivateFolderAnUnsafePathIsNotLoadedAndTheOldSampleIsNotKept)
{
    const auto source = sample("say \"hi\".wav");
    const auto needsConversion = sample("mono.wav", 44100.0, 1, 441);
    ASSERT_TRUE(folder.replaceWithText("someone else's file"));

    struct Case { juce::File file; const char* reason; };
    const Case cases[] = {
        { source, "the conversion folder cannot be used" },
        { needsConversion, "the conversion folder cannot be used" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file.getFileName());
        live.tableFrames[1][6] = offline.tableFrames[1][6] = 12345; // what the layer held before

        EXPECT_EQ(load(1, 6, c.file.getFullPathName()), TrackSampleLoader::Outcome::emptied);
        EXPECT_EQ(takeStatements(), std::vector<juce::String> { "f -15 0" }) << "the engine's table is removed";
        EXPECT_EQ(live.tableFrames[1][6], 0);
        EXPECT_EQ(offline.tableFrames[1][6], 0);
        EXPECT_EQ(lineCount(errors), 1) << errors;
        EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
    }
    EXPECT_EQ(folder.loadFileAsString(), "someone else's file");
}

TEST_F(LoaderFixture, AConversionFolderAtAnUnsafePathCannotServeAsAStandIn)
{
    folder = root.root().getChildFile("conv \"quoted\"");
    const auto source = sample("mono.wav", 44100.0, 1, 441);
    live.tableFrames[0][1] = 99;

    EXPECT_EQ(load(0, 1, source.getFullPathName()), TrackSampleLoader::Outcome::emptied);
    EXPECT_EQ(takeStatements(), std::vector<juce::String> { "f -2 0" });
    EXPECT_EQ(live.tableFrames[0][1], 0);
    EXPECT_EQ(lineCount(errors), 1) << errors;
    EXPECT_NE(errors.find("no safe path"), std::string::npos) << errors;
}

TEST_F(LoaderFixture, APathTooLongForOneScoreStringGoesThroughAStandIn)
{
    auto deep = root.root().getChildFile("in");
    for (int i = 0; i < 4; ++i)
        deep = deep.getChildFile(juce::String::repeatedString("d", 120));
    ASSERT_TRUE(deep.createDirectory());
    const auto source = deep.getChildFile("long.wav");
    ASSERT_TRUE(writeSineWav(source, 44100.0, 2, 441));
    ASSERT_GT(source.getFullPathName().length(), 480);

    ASSERT_EQ(load(3, 0, source.getFullPathName()), TrackSampleLoader::Outcome::loaded);
    const auto statements = takeStatements();
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(quotedPath(statements[0]), folder.getChildFile("t3_s0_long_src.wav").getFullPathName());
    EXPECT_TRUE(statements[0].endsWith("\" 0 0 0"));
}

TEST_F(LoaderFixture, AFileWithoutUsableAudioEmptiesTheLayerWithOneLineOnStandardError)
{
    const auto in = root.root().getChildFile("in");
    ASSERT_TRUE(in.getChildFile("folder.wav").createDirectory());
    ASSERT_TRUE(in.getChildFile("notes.wav").replaceWithText("not audio at all"));
    ASSERT_TRUE(in.getChildFile("zero bytes.wav").create().wasOk());
    ASSERT_TRUE(writeSineWav(in.getChildFile("no frames.wav"), 44100.0, 2, 0));
    ASSERT_TRUE(writeSineWav(in.getChildFile("no frames 48k.wav"), 48000.0, 1, 0));
    ASSERT_TRUE(in.getChildFile("quote\" text.wav").replaceWithText("not audio"));
    ASSERT_TRUE(in.getChildFile("new\nline.wav").replaceWithText("not audio"));

    struct Case { juce::String path; const char* reason; const char* printed; };
    const Case cases[] = {
        { in.getChildFile("missing.wav").getFullPathName(), "cannot read the file", "missing.wav" },
        { in.getChildFile("folder.wav").getFullPathName(), "cannot read the file", "folder.wav" },
        { in.getChildFile("notes.wav").getFullPathName(), "cannot read the file", "notes.wav" },
        { in.getChildFile("zero bytes.wav").getFullPathName(), "cannot read the file", "zero bytes.wav" },
        { in.getChildFile("no frames.wav").getFullPathName(), "the file holds no audio", "no frames.wav" },
        { in.getChildFile("no frames 48k.wav").getFullPathName(), "the file holds no audio", "no frames 48k.wav" },
        { in.getChildFile("quote\" text.wav").getFullPathName(), "cannot read the file", "quote\" text.wav" },
        { in.getChildFile("new\nline.wav").getFullPathName(), "cannot read the file", "new\\nline.wav" },
        { in.getChildFile("gone\r\n.wav").getFullPathName(), "cannot read the file", "gone\\r\\n.wav" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.printed);
        live.tableFrames[8][4] = offline.tableFrames[8][4] = 500;

        EXPECT_EQ(load(8, 4, c.path), TrackSampleLoader::Outcome::emptied);
        EXPECT_EQ(takeStatements(), std::vector<juce::String> { "f -69 0" });
        EXPECT_EQ(live.tableFrames[8][4], 0);
        EXPECT_EQ(offline.tableFrames[8][4], 0);
        EXPECT_EQ(lineCount(errors), 1) << errors;
        EXPECT_EQ(errors, std::string("Sample not loaded on track 9 (") + c.reason + "): "
                              + in.getFullPathName().toStdString() + "/" + c.printed + "\n");
    }
}

TEST_F(LoaderFixture, AnEmptyPathEmptiesTheLayerQuietly)
{
    live.tableFrames[0][0] = offline.tableFrames[0][0] = 300;
    EXPECT_EQ(load(0, 0, {}), TrackSampleLoader::Outcome::emptied);
    EXPECT_EQ(live.tableFrames[0][0], 0);
    EXPECT_EQ(offline.tableFrames[0][0], 0);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(takeStatements(), std::vector<juce::String> { "f -1 0" });
}

TEST_F(LoaderFixture, AFullScoreQueueChangesNothingAndSaysNothingUntilTheRetryGetsThrough)
{
    struct Case { juce::String path; TrackSampleLoader::Outcome then; int frames; int lines; };
    const Case cases[] = {
        { sample("snare.wav").getFullPathName(), TrackSampleLoader::Outcome::loaded, 441, 0 },
        { root.root().getChildFile("missing.wav").getFullPathName(), TrackSampleLoader::Outcome::emptied, 0, 1 },
        { {}, TrackSampleLoader::Outcome::emptied, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        while (live.queueScoreEvent("i 1 0 0.01 2")) {}
        ASSERT_EQ(live.waitingScoreStrings(), 511u);
        live.tableFrames[4][5] = offline.tableFrames[4][5] = 77;

        EXPECT_EQ(load(4, 5, c.path), TrackSampleLoader::Outcome::queueFull);
        EXPECT_EQ(live.tableFrames[4][5], 77);
        EXPECT_EQ(offline.tableFrames[4][5], 77);
        EXPECT_EQ(errors, "");

        Csound::ScoreString s;
        ASSERT_TRUE(live.takeScoreString(s));
        EXPECT_EQ(load(4, 5, c.path), c.then);
        EXPECT_EQ(live.tableFrames[4][5], c.frames);
        EXPECT_EQ(offline.tableFrames[4][5], c.frames);
        EXPECT_EQ(lineCount(errors), c.lines) << errors;
        takeStatements();
    }
}
} // namespace quillon::test

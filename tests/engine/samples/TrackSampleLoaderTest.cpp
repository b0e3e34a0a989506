/*
 * Drives the sample loader from a path to the table that waits in the live engine's queue. Each
 * test writes a file, calls load through the fixture, then takes the queued table and compares its
 * number, frames and values with the file. The loader also keeps a frame count per track and layer
 * in both the live and the offline instance, and prints a line when a named file cannot be used.
 * Later tests cover sharing of samples between tables, refused input, and a full queue, where a
 * load must leave things as they were.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/csound/Csound.h"
#include "engine/samples/TrackSampleLoader.h"
#include "support/CapturedOutput.h"
#include "support/FileAccessCounter.h"
#include "support/HostileFiles.h"
#include "support/SoundFormats.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

namespace quillon::test
{
namespace
{
// Holds what a load needs and what it leaves behind. The two engine instances outlive the single
// loads, so queued tables and frame counts carry over from one load to the next within a test.
struct LoaderFixture : testing::Test
{
    TemporaryUserFolder root;
    Csound live, offline;
    juce::AudioFormatManager formats;
    // Just a path at first: nothing creates the folder here, so a test can tell from its existence
    // whether a conversion took place. It is built from root, which must therefore stay declared
    // before it.
    juce::File folder = root.root().getChildFile("QuillonMachine_conv_fixture");
    // What the latest load printed on standard error; the next load overwrites it.
    std::string errors;

    LoaderFixture() { quillon::sample::registerSoundFormats(formats); }

    // Builds a new loader for each call, so whatever a later load remembers of an earlier one does
    // not live in the loader object. The capture starts first, so output from the loader's
    // construction is included too.
    TrackSampleLoader::Outcome load(int track, int layer, const juce::String& path)
    {
        CapturedOutput captured;
        TrackSampleLoader loader(live, offline, formats, folder);
        const auto outcome = loader.load(track, layer, path);
        errors = captured.err();
        return outcome;
    }

    // A table handed to the engine, by its slot number.
    struct Handed
    {
        int number = 0;
        std::unique_ptr<SampleTable> table;
    };

    // Every table waiting for the engine, oldest first; nothing else may wait.
    std::vector<Handed> takeTables()
    {
        std::vector<Handed> out;
        Csound::ScoreString s;
        while (live.takeScoreString(s))
        {
            // A table number of 0 marks an ordinary score string, which would mean that the loader
            // queued text as well as tables.
            EXPECT_NE(s.tableNumber, 0) << "a score string: " << s.text;
            // The queue hands over a raw pointer, and the unique_ptr takes ownership here, so the
            // table lives as long as the returned vector.
            out.push_back({ s.tableNumber, std::unique_ptr<SampleTable>(s.table) });
        }
        return out;
    }

    // The one table handed, which must be empty, by its number (0 when it was not so).
    int emptiedTable()
    {
        // A null table does not count as empty: the engine must be handed a real table with no
        // frames and no data. Returning 0 for a mismatch works because real numbers start at 1.
        auto handed = takeTables();
        if (handed.size() != 1 || handed[0].table == nullptr || handed[0].table->frames != 0
            || handed[0].table->data != nullptr)
            return 0;
        return handed[0].number;
    }

    // Writes a sine file into "in", a folder apart from the conversion folder. It uses EXPECT
    // because the ASSERT macros cannot be used in a function that returns a value.
    juce::File sample(const juce::String& name, double rate = 44100.0, int channels = 2, int frames = 441)
    {
        const auto file = root.root().getChildFile("in").getChildFile(name);
        EXPECT_TRUE(file.getParentDirectory().createDirectory());
        EXPECT_TRUE(writeSineWav(file, rate, channels, frames));
        return file;
    }
};

// Counts line ends, so a message without its final newline would count as 0.
int lineCount(const std::string& text) { return (int) std::count(text.begin(), text.end(), '\n'); }
} // namespace

TEST_F(LoaderFixture, A48kMonoFileBecomesA44kStereoCopyNamedForItsTrackAndLayerAndIsReadFromIt)
{
    // One second of audio: 48000 frames at 48 kHz must come out as 44100 at 44.1 kHz.
    const auto source = sample("Kick 48k.wav", 48000.0, 1, 48000);
    // A wrong count set beforehand, so the check at the end proves that the load replaced it.
    live.tableFrames[2][1] = 7;

    ASSERT_EQ(load(2, 1, source.getFullPathName()), TrackSampleLoader::Outcome::loaded);

    const auto handed = takeTables();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].number, 18);
    ASSERT_NE(handed[0].table, nullptr);
    EXPECT_EQ(handed[0].table->channels, 2);
    EXPECT_EQ(handed[0].table->frames, 44100);
    EXPECT_EQ(handed[0].table->valueCount(), 88200u);

    const auto converted = folder.getChildFile("t2_s1_Kick_48k_conv.wav");
    const auto contents = readWav(converted);
    EXPECT_EQ(contents.sampleRate, 44100.0);
    EXPECT_EQ(contents.channels, 2);
    EXPECT_EQ(contents.frames, 44100);
    // The values are interleaved, left at 2f and right at 2f + 1. The first, an inner and the last
    // frame are compared; frame 44099 reaches index 88199, the last of the 88200 values.
    for (int f : { 0, 1000, 44099 })
    {
        EXPECT_FLOAT_EQ((float) handed[0].table->valueAt((size_t) f * 2), contents.left[(size_t) f]) << f;
        EXPECT_FLOAT_EQ((float) handed[0].table->valueAt((size_t) f * 2 + 1), contents.right[(size_t) f]) << f;
    }
    EXPECT_EQ(live.tableFrames[2][1], 44100);
    EXPECT_EQ(offline.tableFrames[2][1], 44100);
    EXPECT_EQ(errors, "");
}

TEST_F(LoaderFixture, AnEngineReadyFileIsReadAsItIsWithItsFirstTwoChannels)
{
    // Each channel holds its own level, so a table of the wrong channels or frame count shows.
    for (const int channels : { 2, 4 })
    {
        SCOPED_TRACE(channels);
        juce::AudioBuffer<float> audio(channels, 882);
        // Channel c holds 0.125 * (c + 1), so the first two channels hold 0.125 and 0.25. With
        // four channels, a table that took or mixed in the others at 0.375 and 0.5 would show.
        for (int c = 0; c < channels; ++c)
            for (int f = 0; f < 882; ++f)
                audio.setSample(c, f, 0.125f * (float) (c + 1));
        const auto source = root.root().getChildFile("in").getChildFile(juce::String(channels) + " channels.wav");
        ASSERT_TRUE(source.getParentDirectory().createDirectory());
        ASSERT_TRUE(writeAudioFile(source, audio, 44100.0));

        ASSERT_EQ(load(0, 3, source.getFullPathName()), TrackSampleLoader::Outcome::loaded);
        const auto handed = takeTables();
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_EQ(handed[0].number, 4);
        // These two are ASSERTs because the indexes read below, up to 881 * 2 + 1 = 1763, exist
        // only when the table has this shape.
        ASSERT_EQ(handed[0].table->frames, 882);
        ASSERT_EQ(handed[0].table->channels, 2);
        for (int f : { 0, 881 })
        {
            EXPECT_NEAR(handed[0].table->valueAt((size_t) f * 2), 0.125, 1e-6);
            EXPECT_NEAR(handed[0].table->valueAt((size_t) f * 2 + 1), 0.25, 1e-6);
        }
        EXPECT_EQ(live.tableFrames[0][3], 882);
    }
    EXPECT_FALSE(folder.exists()) << "nothing needed the conversion folder";
}

// A table keeps the reader's values in the smallest form that holds each of them exactly: a file of
// 16 bits as 16-bit values, a deeper one as floats.
TEST_F(LoaderFixture, A16BitFileIsKeptAs16BitValuesAndADeeperOneAsFloatsWithTheReadersValues)
{
    struct Case
    {
        int bits;
        SampleFormat format;
    };
    // A float has 24 significant bits, so it holds a 24-bit sample exactly; 16 bits would not.
    const Case cases[] = { { 16, SampleFormat::int16 }, { 24, SampleFormat::float32 }, { 32, SampleFormat::float32 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bits);
        const auto file = root.root().getChildFile("in").getChildFile(juce::String(c.bits) + " bits.wav");
        ASSERT_TRUE(file.getParentDirectory().createDirectory());
        ASSERT_TRUE(writeSineWav(file, 44100.0, 2, 441, 1000.0, c.bits));
        ASSERT_EQ(load(0, 1, file.getFullPathName()), TrackSampleLoader::Outcome::loaded);
        const auto handed = takeTables();
        ASSERT_EQ(handed.size(), 1u);
        const auto& table = *handed[0].table;
        EXPECT_EQ(table.format, c.format);
        const auto contents = readWav(file);
        ASSERT_EQ(table.frames, 441);
        // Mismatched frames are counted and checked once, so a wrong table gives one failure
        // instead of hundreds. The comparison is exact on purpose, since the chosen form must not
        // round.
        int differing = 0;
        for (size_t f = 0; f < 441; ++f)
            differing += table.valueAt(2 * f) != (double) contents.left[f]
                         || table.valueAt(2 * f + 1) != (double) contents.right[f];
        EXPECT_EQ(differing, 0);
    }
}

// A file is read once while a table uses it: another layer or instance loading it gets the same
// samples without opening it, and a file rewritten since is read afresh.
TEST_F(LoaderFixture, AnUnchangedFileLoadedAgainSharesTheSamplesOfTheTableThatHoldsThem)
{
    const auto source = sample("shared kick.wav", 44100.0, 2, 441);
    ASSERT_EQ(load(1, 0, source.getFullPathName()), TrackSampleLoader::Outcome::loaded);
    // These tables must stay alive to the end of the test: samples are shared only while a table
    // uses them.
    const auto first = takeTables();
    ASSERT_EQ(first.size(), 1u);

    // Separate engine instances, to show that the sharing reaches beyond the one that loaded the
    // file first.
    Csound otherLive, otherOffline;
    // Starts at a value that no count gives, so the check for 0 cannot pass unless the count was
    // taken.
    int opens = -1;
    {
        // The scope limits the count to building the loader and its one load; the test's own file
        // access stays outside.
        ScopedFileOpenCount counted;
        TrackSampleLoader other(otherLive, otherOffline, formats, folder);
        ASSERT_EQ(other.load(1, 2, source.getFullPathName()), TrackSampleLoader::Outcome::loaded);
        opens = counted.count();
    }
    Csound::ScoreString s;
    ASSERT_TRUE(otherLive.takeScoreString(s));
    // Takes ownership of the raw pointer, as takeTables does for the fixture's own engine.
    const std::unique_ptr<SampleTable> second(s.table);
    EXPECT_EQ(opens, 0);
    EXPECT_EQ(s.tableNumber, 11);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->frames, 441);
    EXPECT_EQ(second->channels, 2);
    // The same address, not merely equal values: the second table refers to the first one's
    // samples.
    EXPECT_EQ(second->data, first[0].table->data);
    EXPECT_EQ(otherLive.tableFrames[1][2], 441);

    // The new content differs in both length (300 frames against 441) and level, so stale samples
    // would show either way.
    juce::AudioBuffer<float> louder(2, 300);
    for (int c = 0; c < 2; ++c)
        for (int f = 0; f < 300; ++f)
            louder.setSample(c, f, 0.5f);
    ASSERT_TRUE(source.deleteFile());
    ASSERT_TRUE(writeAudioFile(source, louder, 44100.0));
    ASSERT_EQ(load(1, 1, source.getFullPathName()), TrackSampleLoader::Outcome::loaded);
    const auto rewritten = takeTables();
    ASSERT_EQ(rewritten.size(), 1u);
    EXPECT_EQ(rewritten[0].table->frames, 300);
    // The first table still holds its samples, so their address cannot have been reused and a
    // different pointer does mean separate data.
    EXPECT_NE(rewritten[0].table->data, first[0].table->data);
    // Index 599 is the right channel of the last frame, 299 * 2 + 1.
    EXPECT_NEAR(rewritten[0].table->valueAt(599), 0.5, 1e-6);
}

// A file overwritten in place keeps its path, inode and size; even with its modification time set
// back (as a copy that keeps times does), it is read afresh and never takes the kept samples.
TEST_F(LoaderFixture, AFileOverwrittenInPlaceWithItsOldModificationTimeIsReadAfresh)
{
    // Makes 300 stereo frames at one constant level, so two files made this way differ in their
    // sample values but not in size.
    const auto level = [](float value) {
        juce::AudioBuffer<float> audio(2, 300);
        for (int c = 0; c < 2; ++c)
            for (int f = 0; f < 300; ++f)
                audio.setSample(c, f, value);
        return audio;
    };
    const auto source = root.root().getChildFile("in").getChildFile("snare.wav");
    const auto louder = root.root().getChildFile("louder.wav");
    ASSERT_TRUE(source.getParentDirectory().createDirectory());
    ASSERT_TRUE(writeAudioFile(source, level(0.25f), 44100.0));
    ASSERT_TRUE(writeAudioFile(louder, level(0.5f), 44100.0));
    ASSERT_EQ(source.getSize(), louder.getSize());
    const auto path = source.getFullPathName().toStdString();

    ASSERT_EQ(load(1, 0, source.getFullPathName()), TrackSampleLoader::Outcome::loaded);
    const auto first = takeTables();
    ASSERT_EQ(first.size(), 1u);

    // Records the inode, size and times before the overwrite, to restore the times and to compare
    // the rest afterwards.
    struct stat before
    {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    juce::MemoryBlock bytes;
    ASSERT_TRUE(louder.loadFileAsData(bytes));
    // Mode r+b writes over the existing bytes and keeps the same inode, where deleting and writing
    // anew could give another one. The sizes are equal, so no old bytes remain at the end.
    std::FILE* out = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(out, nullptr);
    const auto written = std::fwrite(bytes.getData(), 1, bytes.getSize(), out);
    // Closing flushes the buffered bytes, so it must come before the times are set back; a later
    // flush would move the modification time again.
    std::fclose(out);
    ASSERT_EQ(written, bytes.getSize());
    const timespec times[2] = { before.st_atim, before.st_mtim };
    // Puts back the access and modification times to the nanosecond. The file's change time cannot
    // be set this way; the system updates it on this very call.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    struct stat after
    {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // These checks guard the setup: if the inode, size or modification time differed, a fresh read
    // below would prove nothing.
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    ASSERT_EQ(load(1, 1, source.getFullPathName()), TrackSampleLoader::Outcome::loaded);
    const auto again = takeTables();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NE(again[0].table->data, first[0].table->data);
    EXPECT_NEAR(again[0].table->valueAt(599), 0.5, 1e-6);
    // The older table keeps its own samples: rereading the file must not alter a table that was
    // already handed over.
    EXPECT_NEAR(first[0].table->valueAt(599), 0.25, 1e-6);
}

TEST_F(LoaderFixture, AnyPathIsReadStraightIntoTheTableWithoutAStandIn)
{
    // Four folder names of 120 characters, each well within the usual limit for one name, make a
    // path of at least 496 characters with "in" and the file name. That is more than the 495 that
    // no longer fit in a score statement.
    auto deep = root.root().getChildFile("in");
    for (int i = 0; i < 4; ++i)
        deep = deep.getChildFile(juce::String::repeatedString("d", 120));
    ASSERT_TRUE(deep.createDirectory());
    const auto longPath = deep.getChildFile("long.wav");
    ASSERT_TRUE(writeSineWav(longPath, 44100.0, 2, 441));

    // Each name holds something that a score line cannot carry as it stands: quotes, line breaks,
    // brackets, a double space or a non-ASCII letter.
    const juce::String names[] = { "say \"hi\".wav", "line\nfeed.wav",  "carriage\rreturn.aiff",
                                   "kick (1).wav",   "two  spaces.wav", juce::String::fromUTF8("caf\xc3\xa9.wav") };
    std::vector<juce::File> files { longPath };
    for (const auto& name : names)
        files.push_back(sample(name));

    for (const auto& file : files)
    {
        SCOPED_TRACE(file.getFileName());
        ASSERT_EQ(load(5, 2, file.getFullPathName()), TrackSampleLoader::Outcome::loaded);
        const auto handed = takeTables();
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_EQ(handed[0].number, 43);
        EXPECT_EQ(handed[0].table->frames, 441);
        EXPECT_EQ(live.tableFrames[5][2], 441);
        EXPECT_EQ(errors, "");
    }
    // The files are already 44.1 kHz stereo, so the folder could only have appeared for a copy
    // made because of the path.
    EXPECT_FALSE(folder.exists()) << "no stand-in was made";
}

TEST_F(LoaderFixture, WithoutAUsablePrivateFolderAFileThatNeedsConversionEmptiesTheLayer)
{
    // The rate already suits the engine; the single channel alone makes the file need conversion.
    const auto needsConversion = sample("mono.wav", 44100.0, 1, 441);
    // A plain file at the folder's path keeps the folder from being created. The last check makes
    // sure that the loader did not remove or overwrite it to make room.
    ASSERT_TRUE(folder.replaceWithText("someone else's file"));
    live.tableFrames[1][6] = offline.tableFrames[1][6] = 12345; // what the layer held before

    EXPECT_EQ(load(1, 6, needsConversion.getFullPathName()), TrackSampleLoader::Outcome::emptied);
    EXPECT_EQ(emptiedTable(), 15) << "the engine's table is emptied";
    EXPECT_EQ(live.tableFrames[1][6], 0);
    EXPECT_EQ(offline.tableFrames[1][6], 0);
    EXPECT_EQ(lineCount(errors), 1) << errors;
    EXPECT_NE(errors.find("the conversion folder cannot be used"), std::string::npos) << errors;
    EXPECT_EQ(folder.loadFileAsString(), "someone else's file");
}

TEST_F(LoaderFixture, AConversionFolderWithQuotesInItsPathServesAsAnyOther)
{
    // The mono source forces a conversion, so the quoted folder really is written to and read
    // from.
    folder = root.root().getChildFile("conv \"quoted\"");
    const auto source = sample("mono.wav", 44100.0, 1, 441);

    EXPECT_EQ(load(0, 1, source.getFullPathName()), TrackSampleLoader::Outcome::loaded);
    const auto handed = takeTables();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].number, 2);
    EXPECT_EQ(handed[0].table->frames, 441);
    EXPECT_EQ(errors, "");
}

TEST_F(LoaderFixture, AFileWithoutUsableAudioEmptiesTheLayerWithOneLineOnStandardError)
{
    const auto in = root.root().getChildFile("in");
    ASSERT_TRUE(in.getChildFile("folder.wav").createDirectory());
    ASSERT_TRUE(in.getChildFile("notes.wav").replaceWithText("not audio at all"));
    ASSERT_TRUE(in.getChildFile("zero bytes.wav").create().wasOk());
    // Two valid headers with zero frames: the first could be read as it is, the second would need
    // conversion, and both must end with the same reason.
    ASSERT_TRUE(writeSineWav(in.getChildFile("no frames.wav"), 44100.0, 2, 0));
    ASSERT_TRUE(writeSineWav(in.getChildFile("no frames 48k.wav"), 48000.0, 1, 0));
    ASSERT_TRUE(in.getChildFile("quote\" text.wav").replaceWithText("not audio"));
    ASSERT_TRUE(in.getChildFile("new\nline.wav").replaceWithText("not audio"));

    // The field printed is the file name as the message shows it. Line breaks appear as a
    // backslash and a letter, which keeps the message on one line, while a quote is printed
    // unchanged.
    struct Case
    {
        juce::String path;
        const char* reason;
        const char* printed;
    };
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
        // Set again for each case, since the load before it has already brought both counts to 0.
        live.tableFrames[8][4] = offline.tableFrames[8][4] = 500;

        EXPECT_EQ(load(8, 4, c.path), TrackSampleLoader::Outcome::emptied);
        EXPECT_EQ(emptiedTable(), 69);
        EXPECT_EQ(live.tableFrames[8][4], 0);
        EXPECT_EQ(offline.tableFrames[8][4], 0);
        EXPECT_EQ(lineCount(errors), 1) << errors;
        // The message counts tracks from 1, so track 8 is printed as 9, while the table number
        // uses the index from 0: 8 * 8 + 4 + 1 = 69.
        EXPECT_EQ(errors, std::string("Sample not loaded on track 9 (") + c.reason
                              + "): " + in.getFullPathName().toStdString() + "/" + c.printed + "\n");
    }
}

TEST_F(LoaderFixture, ASampleAtARateNoDrumSampleHasIsRefusedWithTheReasonBeforeAnythingIsConverted)
{
    // Stream headers alone: 48,000 frames at 1 Hz would be 2.1e9 frames at 44.1 kHz (16.9 GB held
    // in memory); at 64 Hz, 33 million frames written.
    struct Case
    {
        const char* name;
        juce::uint32 rate;
        const char* reason; // null: loaded
    };
    const char* const badRate = "the sample rate is outside 4 kHz to 384 kHz";
    // 3999 and 4000 stand on either side of the lower limit. The accepted rate must stay last: its
    // converted copy remains in the folder and would break the check for an empty folder in any
    // case after it.
    const Case cases[] = {
        { "1 Hz.flac", 1, badRate },           { "64 Hz.flac", 64, badRate },    { "3999 Hz.flac", 3999, badRate },
        { "655350 Hz.flac", 655350, badRate }, { "4000 Hz.wav", 4000, nullptr },
    };
    const auto in = root.root().getChildFile("in");
    ASSERT_TRUE(in.createDirectory());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto file = in.getChildFile(c.name);
        if (c.reason != nullptr)
        {
            // The header claims 48000 frames, so the refusal has to come from the stated rate and
            // not from a missing length.
            const auto bytes = forgedFlacBytes(c.rate, 48000);
            ASSERT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));
        }
        else
        {
            // 4000 frames at 4000 Hz last one second, hence the 44100 frames expected after
            // conversion.
            ASSERT_TRUE(writeSineWav(file, c.rate, 1, 4000, 500.0));
        }

        const auto outcome = load(8, 4, file.getFullPathName());
        if (c.reason == nullptr)
        {
            EXPECT_EQ(outcome, TrackSampleLoader::Outcome::loaded) << errors;
            EXPECT_EQ(live.tableFrames[8][4], 44100);
            // Drops the waiting table, which would otherwise be found together with the next
            // load's table.
            takeTables();
            continue;
        }
        EXPECT_EQ(outcome, TrackSampleLoader::Outcome::emptied);
        EXPECT_EQ(emptiedTable(), 69);
        EXPECT_EQ(errors, std::string("Sample not loaded on track 9 (") + c.reason
                              + "): " + file.getFullPathName().toStdString() + "\n");
        EXPECT_TRUE(folder.findChildFiles(juce::File::findFiles, true).isEmpty()) << "a conversion was written";
    }
}

TEST_F(LoaderFixture, AnEmptyPathEmptiesTheLayerQuietly)
{
    live.tableFrames[0][0] = offline.tableFrames[0][0] = 300;
    // An empty path means that the layer has no sample, which is no error: an empty table is still
    // queued as for a failed file, but nothing is printed.
    EXPECT_EQ(load(0, 0, {}), TrackSampleLoader::Outcome::emptied);
    EXPECT_EQ(live.tableFrames[0][0], 0);
    EXPECT_EQ(offline.tableFrames[0][0], 0);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(emptiedTable(), 1);
}

TEST_F(LoaderFixture, AFullScoreQueueChangesNothingAndSaysNothingUntilTheRetryGetsThrough)
{
    // The fields after the path describe the retry: its outcome, the frame count in both engines
    // and the number of lines printed.
    struct Case
    {
        juce::String path;
        TrackSampleLoader::Outcome then;
        int frames;
        int lines;
    };
    const Case cases[] = {
        { sample("snare.wav").getFullPathName(), TrackSampleLoader::Outcome::loaded, 441, 0 },
        { root.root().getChildFile("missing.wav").getFullPathName(), TrackSampleLoader::Outcome::emptied, 0, 1 },
        { {}, TrackSampleLoader::Outcome::emptied, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        // Fills the queue with ordinary events until it refuses one, which happens with 511
        // waiting.
        while (live.queueScoreEvent("i 1 0 0.01 2"))
        {
        }
        ASSERT_EQ(live.waitingScoreStrings(), 511u);
        live.tableFrames[4][5] = offline.tableFrames[4][5] = 77;

        // A refused load must leave both counts at 77, since the engine still plays the old table.
        // It also stays silent, so the missing file is reported once, by the retry, and not on
        // each attempt.
        EXPECT_EQ(load(4, 5, c.path), TrackSampleLoader::Outcome::queueFull);
        EXPECT_EQ(live.tableFrames[4][5], 77);
        EXPECT_EQ(offline.tableFrames[4][5], 77);
        EXPECT_EQ(errors, "");

        Csound::ScoreString s;
        // Frees a single place, which is enough because a load queues one entry.
        ASSERT_TRUE(live.takeScoreString(s));
        EXPECT_EQ(load(4, 5, c.path), c.then);
        EXPECT_EQ(live.tableFrames[4][5], c.frames);
        EXPECT_EQ(offline.tableFrames[4][5], c.frames);
        EXPECT_EQ(lineCount(errors), c.lines) << errors;
        // Empties the queue for the next case. takeTables would not do, as it reports ordinary
        // events as failures; here they are mixed with the one table, which has to be deleted by
        // hand.
        while (live.takeScoreString(s))
            delete s.table;
    }
}
} // namespace quillon::test

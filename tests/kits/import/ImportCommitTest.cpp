/*
 * Checks the last step of an import, where chosen sounds become sample files and kit tracks.
 * ImportedSampleFiles gives each sound a playable file: WAV and AIFF stay where they are, other
 * formats are converted to a WAV in a folder named after the preset. A hidden record beside each
 * converted file holds its source path, and that record decides whether a later import may reuse
 * the file. applyImportToKitXml asks for these files and writes path, region and levels into the
 * chosen tracks.
 */
#include <gtest/gtest.h>

#include "kits/import/ImportCommit.h"
#include "kits/import/ImportedSampleFiles.h"
#include "kits/import/Result.h"
#include "model/Paths.h"
#include "support/FileSizeLimit.h"
#include "support/SaveFailures.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

namespace quillon::test
{
namespace
{
using kitimport::ImportedSampleFiles;
using kitimport::Sound;

// The region covers the whole sample by default, which is the case where a forward sound gets no
// region attribute.
Sound soundAt(const juce::File& file, double volumeDb = 0.0)
{
    Sound s;
    s.foundPath = file.getFullPathName();
    s.volumeDb = volumeDb;
    s.startNorm = 0.0;
    s.endNorm = 1.0;
    return s;
}

// Each track starts with a sample and a volume of its own, so a test can tell what an import
// replaced from what it left alone.
std::unique_ptr<juce::XmlElement> kitWithTracks()
{
    auto kit = std::make_unique<juce::XmlElement>("Kit");
    for (int t = 0; t < kNumTracks; ++t)
    {
        auto* track = kit->createNewChildElement("Track");
        track->setAttribute("index", t);
        track->setAttribute("sample", 1);
        track->setAttribute("volume", "-2");
    }
    return kit;
}

// Pairs are track first, then index into the sounds. Tracks not listed keep the value for no
// suggestion and must stay untouched by the import.
std::array<int, kNumTracks> chosen(std::initializer_list<std::pair<int, int>> trackToSound)
{
    auto c = kitimport::Result::makeNoSuggestions();
    for (const auto& [track, sound] : trackToSound)
        c[static_cast<std::size_t>(track)] = sound;
    return c;
}

class ImportCommitTest : public ::testing::Test
{
protected:
    // The name may contain a subfolder, which is created first. Different frame counts let a test
    // recognise which source a converted file came from.
    juce::File source(const char* name, int frames = 441)
    {
        const auto file = folder.root().getChildFile("preset").getChildFile(name);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE(writeSineWav(file, 44100.0, 1, frames));
        return file;
    }

    // GoogleTest builds a new fixture for each test, so each one gets its own folder.
    TemporaryUserFolder folder;
};
} // namespace

TEST_F(ImportCommitTest, WavAndAiffAreUsedInPlaceOtherFormatsConvertOnce)
{
    // The capitals are deliberate input: the extension must be recognised in any case for the file
    // to be used in place.
    const auto aif = source("Kick.AIF");
    const auto flac = source("kick.flac");
    ImportedSampleFiles files("My Kit");
    EXPECT_EQ(files.fileFor(soundAt(aif)), aif);

    const auto converted = files.fileFor(soundAt(flac));
    EXPECT_EQ(converted, paths::importedSamplesFolder().getChildFile("My Kit/kick.wav"));
    const auto contents = readWav(converted);
    EXPECT_TRUE(contents.readable);
    EXPECT_EQ(contents.bitsPerSample, 24);
    EXPECT_EQ(contents.frames, 441);
    // The conversion writes to a .part file and moves it to the final name, so none may be left
    // after success.
    EXPECT_FALSE(converted.withFileExtension("part").exists());

    const auto written = converted.getLastModificationTime();
    // The pause makes a rewrite visible, since the modification time would then differ from the
    // one noted before.
    juce::Thread::sleep(20);
    // A new object has no memory of the first conversion, so the reuse can only rest on what is on
    // disk.
    ImportedSampleFiles again("My Kit");
    EXPECT_EQ(again.fileFor(soundAt(flac)), converted) << "a re-import reuses the file";
    EXPECT_EQ(converted.getLastModificationTime(), written);
}

TEST_F(ImportCommitTest, SourcesThatWouldShareANameGetTheirOwnFiles)
{
    const auto flac = source("snare.flac");
    // Same file name in another folder: both want snare.wav, and 882 frames instead of 441
    // identify this one.
    const auto other = source("other/snare.flac", 882);
    ImportedSampleFiles files("Kit");
    const auto first = files.fileFor(soundAt(flac));
    const auto second = files.fileFor(soundAt(other));
    EXPECT_EQ(first.getFileName(), "snare.wav");
    EXPECT_EQ(second.getFileName(), "snare 2.wav");
    EXPECT_EQ(readWav(second).frames, 882);
    // Asking again for a known source returns its numbered file and does not go on to a third
    // name.
    EXPECT_EQ(files.fileFor(soundAt(other)), second);
}

TEST_F(ImportCommitTest, AFileWithoutItsSourceRecordIsNeverReused)
{
    ImportedSampleFiles files("Kit");
    const auto first = files.fileFor(soundAt(source("snare.flac")));
    ASSERT_EQ(first.getFileName(), "snare.wav");
    // The hidden record is lost (a cleaner, a copy without hidden files); a file put there by hand
    // has none either.
    ASSERT_TRUE(first.getSiblingFile(".snare.wav.source").deleteFile());
    // A file without a record takes the name hat.wav, so the conversion must step aside to "hat
    // 2.wav" and leave the text as it is.
    ASSERT_TRUE(files.folder().getChildFile("hat.wav").replaceWithText("a file of the user's"));

    // With its record gone, snare.wav can't be matched to a source, so the name counts as taken
    // and the next number is used.
    const auto other = files.fileFor(soundAt(source("other/snare.flac", 882)));
    EXPECT_EQ(other.getFileName(), "snare 2.wav");
    EXPECT_EQ(readWav(other).frames, 882) << "another pack's file plays its own sound";
    EXPECT_EQ(readWav(first).frames, 441);

    const auto hat = files.fileFor(soundAt(source("hat.flac", 300)));
    EXPECT_EQ(hat.getFileName(), "hat 2.wav");
    EXPECT_EQ(readWav(hat).frames, 300);
    EXPECT_EQ(files.folder().getChildFile("hat.wav").loadFileAsString(), "a file of the user's");
}

TEST_F(ImportCommitTest, NamesFromThePresetStayInsideImportedSamples)
{
    struct Case
    {
        const char* name;
        const char* expected;
    };
    // Empty and dot names would point at the folder itself or its parent, so they give way to the
    // fallback. Separators are removed and outer spaces trimmed: "../.." turns into four dots,
    // which is an ordinary name.
    const Case cases[] = { { "", "Stand" }, { ".", "Stand" }, { "..", "Stand" },
                           { "a/b", "ab" }, { " x ", "x" },   { "../..", "...." } };
    for (const auto& c : cases)
        EXPECT_EQ(ImportedSampleFiles::safeName(c.name, "Stand"), c.expected) << c.name;

    // Taken literally, this preset name would lead out of the imported samples folder. It falls
    // back to "Preset".
    ImportedSampleFiles files("..");
    EXPECT_EQ(files.folder(), paths::importedSamplesFolder().getChildFile("Preset"));
    const auto converted = files.fileFor(soundAt(source("...flac")));
    EXPECT_TRUE(converted.isAChildOf(paths::importedSamplesFolder()));
    EXPECT_EQ(converted.getFileName(), "Sample.wav") << "the name \"..\" left by \"...flac\" is replaced";
}

TEST_F(ImportCommitTest, AFailedConversionLeavesNoPartFile)
{
    ImportedSampleFiles files("Kit");
    // A folder in the way of the target: the move fails after the copy.
    ASSERT_TRUE(files.folder().getChildFile("kick.wav/keep").createDirectory());
    // A failed conversion is reported as an empty juce::File, which callers must check for.
    EXPECT_EQ(files.fileFor(soundAt(source("kick.flac"))), juce::File());
    EXPECT_FALSE(files.folder().getChildFile("kick.part").exists());

    // This one fails earlier than the case above: the content can't be read as audio, so there is
    // nothing to move.
    const auto broken = folder.root().getChildFile("preset/broken.ogg");
    ASSERT_TRUE(broken.replaceWithText("not audio"));
    EXPECT_EQ(files.fileFor(soundAt(broken)), juce::File());
    EXPECT_FALSE(files.folder().getChildFile("broken.part").exists());
}

// A disk that fills up while a sound converts: that sound fails with the reason and leaves nothing
// (no cut-off WAV that a later import would take for good, no empty record); a later import with
// room writes the whole file.
TEST_F(ImportCommitTest, AConversionOnAFullDiskKeepsNothingAndALaterImportWritesItWhole)
{
    const auto flac = source("kick.flac", 44100);
    juce::int64 wholeSize = 0;
    {
        // Converts once under another preset name to learn the full size, without leaving a file
        // in the "Kit" folder used below.
        ImportedSampleFiles probe("Probe");
        wholeSize = probe.fileFor(soundAt(flac)).getSize();
        // 24-bit mono takes 3 bytes a frame, so 44100 frames are 132300 bytes, and the header
        // comes on top.
        ASSERT_GT(wholeSize, 44100 * 3);
    }
    const auto target = paths::importedSamplesFolder().getChildFile("Kit/kick.wav");
    const auto record = target.getSiblingFile(".kick.wav.source");
    for (const auto limit : shortWriteLimits(wholeSize))
    {
        SCOPED_TRACE(limit);
        // A new object for each limit, so its failures hold the message of this round alone.
        ImportedSampleFiles files("Kit");
        juce::File converted;
        {
            // The limit holds only while this object lives. The inner scope ends it before the
            // checks and the next round.
            const FileSizeLimit full(limit);
            converted = files.fileFor(soundAt(flac));
        }
        EXPECT_EQ(converted, juce::File());
        EXPECT_EQ(files.failures(),
                  juce::StringArray("Couldn't import kick.flac: the file is larger than the system allows."));
        EXPECT_FALSE(target.exists());
        EXPECT_FALSE(record.exists());
        EXPECT_TRUE(temporaryFilesIn(files.folder()).isEmpty());
    }

    ImportedSampleFiles later("Kit");
    // Getting the plain name, not "kick 2.wav", shows that the failed rounds left nothing that
    // occupies it.
    ASSERT_EQ(later.fileFor(soundAt(flac)), target);
    EXPECT_TRUE(later.failures().isEmpty());
    EXPECT_EQ(target.getSize(), wholeSize);
    EXPECT_EQ(readWav(target).frames, 44100);
    EXPECT_EQ(record.loadFileAsString(), flac.getFullPathName());
}

TEST_F(ImportCommitTest, KitTracksTakeFileRegionAndLevels)
{
    // Volumes are taken relative to the loudest chosen sound: -3 becomes 0, -9 becomes -6, and -40
    // would be -37 but is held at -23.9.
    auto loud = soundAt(source("a.wav"), -3.0);
    auto quiet = soundAt(source("b.wav"), -9.0);
    quiet.tuning = 7.0;
    // Beyond the left end of the range, so it is limited to -1.
    quiet.pan = -2.0;
    quiet.reverse = true;
    auto late = soundAt(source("c.wav"), -40.0);
    // The region is only 0.001 of the sample long. It is widened to 0.005, and since the end is
    // already at 1.0 the start moves back to 0.995.
    late.startNorm = 0.999;
    late.endNorm = 1.0;
    late.tuning = -24.0;
    const std::vector<Sound> sounds { loud, quiet, late };

    auto kit = kitWithTracks();
    ImportedSampleFiles files("Kit");
    // The return value is the number of tracks that received a sound. The last argument switches
    // the levels on.
    EXPECT_EQ(kitimport::applyImportToKitXml(*kit, chosen({ { 0, 0 }, { 2, 1 }, { 5, 2 } }), sounds, files, true), 3);

    const auto* kick = kit->getChildElement(0);
    // The old sample number has to go when the track gets a path.
    EXPECT_FALSE(kick->hasAttribute("sample"));
    EXPECT_EQ(kick->getStringAttribute("path"), loud.foundPath);
    EXPECT_FALSE(kick->hasAttribute("region"));
    EXPECT_DOUBLE_EQ(kick->getDoubleAttribute("volume"), 0.0);
    EXPECT_DOUBLE_EQ(kick->getDoubleAttribute("pitch"), 0.0);

    const auto* snare = kit->getChildElement(2);
    EXPECT_DOUBLE_EQ(snare->getDoubleAttribute("volume"), -6.0);
    EXPECT_DOUBLE_EQ(snare->getDoubleAttribute("pan"), -1.0);
    EXPECT_NEAR(snare->getDoubleAttribute("pitch"), 0.4983, 1e-4);
    // The region covers the whole sample, yet it is written because the third value carries the
    // reverse flag.
    EXPECT_EQ(snare->getStringAttribute("region"), "0.000000 1.000000 1 0");

    const auto* openHat = kit->getChildElement(5);
    EXPECT_DOUBLE_EQ(openHat->getDoubleAttribute("volume"), -23.9) << "-24 would be the volume's silence";
    EXPECT_EQ(openHat->getStringAttribute("region"), "0.995000 1.000000 0 0");
    EXPECT_DOUBLE_EQ(openHat->getDoubleAttribute("pitch"), -1.0);

    // Track 1 was not chosen and keeps both its sample and its volume.
    const auto* untouched = kit->getChildElement(1);
    EXPECT_EQ(untouched->getIntAttribute("sample"), 1);
    EXPECT_EQ(untouched->getStringAttribute("volume"), "-2");

    auto withoutLevels = kitWithTracks();
    kitimport::applyImportToKitXml(*withoutLevels, chosen({ { 2, 1 } }), sounds, files, false);
    EXPECT_EQ(withoutLevels->getChildElement(2)->getStringAttribute("volume"), "-2") << "levels toggle off";
}

TEST(ImportCommit, PitchValues)
{
    struct Case
    {
        double tuning, pitch;
    };
    // The pitch value is 2^(semitones/12) - 1, mirrored for negative tunings and limited to the
    // range -1 to 1. So 7 gives 1.49831 - 1 = 0.49831, 12 gives exactly 1, and -24 and 30 end at
    // the limits.
    const Case cases[] = { { 12, 1.0 }, { 7, 0.49831 }, { 0, 0.0 }, { -12, -1.0 }, { -24, -1.0 }, { 30, 1.0 } };
    for (const auto& c : cases)
        EXPECT_NEAR(kitimport::pitchValueOf(c.tuning), c.pitch, 1e-5) << c.tuning;
}
} // namespace quillon::test

// The whole import: a preset in a folder tree, read and classified, chosen in the model and
// committed to a running processor as one undo step.
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "kits/KitImportModel.h"
#include "kits/import/ImportJob.h"
#include "model/Paths.h"
#include "support/CapturedOutput.h"
#include "support/FileSizeLimit.h"
#include "support/HeadlessHost.h"
#include "support/MessageLoop.h"
#include "support/PresetFixtures.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

namespace quillon::test
{
namespace
{
// Runs the import against a real processor inside a temporary user folder. The folder is declared
// before the host, so it exists when the processor is built and goes away after the processor is
// destroyed.
struct KitImportCommitTest : testing::Test
{
    TemporaryUserFolder root;
    std::unique_ptr<HeadlessHost> host;

    KitImportCommitTest()
    {
        CapturedOutput quiet;
        host = std::make_unique<HeadlessHost>(44100.0, 256);
    }

    QuillonAudioProcessor& processor() { return host->processor(); }
    juce::UndoManager& undo() { return processor().projectState->undoManager; }
    juce::File kitFolder() const { return paths::userHomeFolder().getChildFile("Drums/Mine"); }

    // Creates the parent folder first, so a name may contain a sub-folder, as "Snares/snare.aif"
    // does. Each sample is 4410 frames long, which the region checks rely on.
    juce::File sample(const char* name)
    {
        const auto file = kitFolder().getChildFile(name);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE(writeSineWav(file, 44100.0, 1, 4410, 220.0));
        return file;
    }

    // Writes the samples and a preset that names them by relative path. The four sounds cover the
    // separate cases: plain use, a trimmed and panned region, a file that needs converting with a
    // transpose, and a very quiet sound.
    juce::File writePreset()
    {
        sample("Kick.wav");
        sample("Snares/snare.aif");
        sample("hat.flac");
        sample("shaker.wav");
        const auto preset = kitFolder().getChildFile("Mine.sfz");
        EXPECT_TRUE(writeBytes(preset, "<region> sample=Kick.wav key=36 volume=-3\n"
                                       "<region> sample=Snares/snare.aif key=38 volume=-9 offset=441 end=2204 pan=-50\n"
                                       "<region> sample=hat.flac key=42 volume=-6 transpose=12\n"
                                       "<region> sample=shaker.wav key=70 volume=-60\n"));
        return preset;
    }

    // Builds the track state afresh from the processor on each call, so a lock set before the
    // model shows its result is seen.
    KitImportModel::KitTracks kitTracks()
    {
        KitImportModel::KitTracks tracks {};
        for (int t = 0; t < kNumTracks; ++t)
            tracks[(size_t) t] = { processor().kitActions.kitTrackLocked[(size_t) t],
                                   processor().kitActions.kitTrackSoundName(t) };
        return tracks;
    }

    // Joins the model to the processor: the first callback supplies the current kit as the base,
    // the second applies the changed kit under the name that becomes the undo description.
    void commit(KitImportModel& model)
    {
        model.commit([this] { return processor().makeKitXml(); },
                     [this](const juce::XmlElement& kit, const juce::String& name) {
                         processor().kitActions.applyImportedKit(kit, name);
                     });
    }

    // Returns null when no track has the index, and callers dereference the result directly. The
    // pointer belongs to the kit, which must outlive it.
    const juce::XmlElement* trackOf(const juce::XmlElement& kit, int index)
    {
        for (const auto* track : kit.getChildWithTagNameIterator("Track"))
            if (track->getIntAttribute("index", -1) == index)
                return track;
        return nullptr;
    }
};
} // namespace

TEST_F(KitImportCommitTest, ReadChooseAndCommitAsOneUndoStep)
{
    const auto preset = writePreset();
    // parsePreset is called directly and returns its result, so this test needs no background task
    // or message loop.
    const auto result = kitimport::parsePreset(preset, [] { return false; }, {});
    ASSERT_FALSE(result.failed);
    ASSERT_EQ(result.sounds.size(), 4u);
    EXPECT_EQ(result.sounds[0].categorySource, 1) << "classified by the file name";

    // Taken before the commit, as text and as a copy, so the state after undo can be compared with
    // it.
    const auto before = kitComparisonText(*processor().makeKitXml());
    const auto optionsBefore = processor().trackSamples.customKitOption;
    KitImportModel model(preset, [this] { return kitTracks(); });
    model.showResult(result);
    EXPECT_EQ(model.importText, "Import 4 sounds");
    // Must come before the commit: levels are off at first, and the tracks would keep their own
    // volume, pan and pitch.
    model.setUseLevels(true);
    commit(model);

    const auto converted = paths::importedSamplesFolder().getChildFile("Mine/hat.wav");
    EXPECT_EQ(processor().trackSamples.customKitOption[0], 0);
    // The WAV and AIFF files are played from where they are; the FLAC is converted to a 24-bit WAV
    // in a folder named after the preset.
    EXPECT_EQ(processor().trackSamples.customKitPath[0], kitFolder().getChildFile("Kick.wav").getFullPathName());
    EXPECT_EQ(processor().trackSamples.customKitPath[2],
              kitFolder().getChildFile("Snares/snare.aif").getFullPathName());
    EXPECT_EQ(processor().trackSamples.customKitPath[4], converted.getFullPathName());
    EXPECT_EQ(readWav(converted).bitsPerSample, 24);

    const auto regions = processor().projectState->getSampleRegions();
    // The region is a fraction of the 4410 frames. offset=441 gives 441 / 4410 = 0.1. The end
    // frame is inclusive, so end=2204 gives 2205 / 4410 = 0.5; without the added frame it would
    // miss the tolerance.
    EXPECT_NEAR(regions[2].start, 0.1f, 1e-6f);
    EXPECT_NEAR(regions[2].end, 0.5f, 1e-6f);
    EXPECT_TRUE(regions[0].isDefault());

    const auto kit = processor().makeKitXml();
    // Volumes are shifted so that the loudest sound lands on 0 dB. The kick's -3 is the loudest,
    // so everything rises by 3: the kick becomes 0 and the snare goes from -9 to -6.
    EXPECT_DOUBLE_EQ(trackOf(*kit, 0)->getDoubleAttribute("volume"), 0.0);
    EXPECT_DOUBLE_EQ(trackOf(*kit, 2)->getDoubleAttribute("volume"), -6.0);
    EXPECT_DOUBLE_EQ(trackOf(*kit, 2)->getDoubleAttribute("pan"), -0.5);
    // The kit's pitch of 1.0 corresponds to the preset's transpose of 12 semitones.
    EXPECT_DOUBLE_EQ(trackOf(*kit, 4)->getDoubleAttribute("pitch"), 1.0);
    // The shaker would come to -60 + 3 = -57, so it is held at -23.9 instead.
    EXPECT_NEAR(processor().parameters.volume[11]->get(), -23.9f, 1e-3f) << "the quietest sound is not muted";

    EXPECT_EQ(undo().getUndoDescription(), "Import Mine");
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(kitComparisonText(*processor().makeKitXml()), before) << "one undo takes the whole import back";
    EXPECT_EQ(processor().trackSamples.customKitOption, optionsBefore) << "the tracks play their factory samples again";
    EXPECT_TRUE(processor().projectState->getSampleRegions()[2].isDefault());

    // A second import reuses the converted file.
    const auto written = converted.getLastModificationTime();
    juce::Thread::sleep(20);
    KitImportModel again(preset, [this] { return kitTracks(); });
    again.showResult(kitimport::parsePreset(preset, [] { return false; }, {}));
    commit(again);
    EXPECT_EQ(processor().trackSamples.customKitPath[4], converted.getFullPathName());
    EXPECT_EQ(converted.getLastModificationTime(), written);
}

// A sound that cannot be converted (the disk is full) fails alone, with the reason; the others are
// imported.
TEST_F(KitImportCommitTest, ASoundThatCannotBeConvertedFailsWithItsReasonAndTheRestImport)
{
    const auto preset = writePreset();
    const auto pathBefore = processor().trackSamples.customKitPath[4];
    KitImportModel model(preset, [this] { return kitTracks(); });
    model.showResult(kitimport::parsePreset(preset, [] { return false; }, {}));
    juce::StringArray failures;
    model.onImportFailures = [&](const juce::StringArray& texts) { failures = texts; };
    {
        // The limit covers the commit alone, after the preset and samples are written. At 4410
        // mono frames of 3 bytes, the converted hat needs at least 13,230 bytes, so its write
        // fails. The kick needs no new file and still imports.
        const FileSizeLimit full(4000);
        commit(model);
    }
    EXPECT_EQ(failures, juce::StringArray("Couldn't import hat.flac: the file is larger than the system allows."));
    EXPECT_EQ(processor().trackSamples.customKitPath[0], kitFolder().getChildFile("Kick.wav").getFullPathName());
    // A failed track keeps its earlier sample, and no partly written file stays behind.
    EXPECT_EQ(processor().trackSamples.customKitPath[4], pathBefore);
    EXPECT_FALSE(paths::importedSamplesFolder().getChildFile("Mine/hat.wav").exists());
}

TEST_F(KitImportCommitTest, ALockedTrackIsOfferedButNotTaken)
{
    const auto preset = writePreset();
    // Set before showResult, which decides from the lock whether the suggestion starts out taken.
    processor().kitActions.kitTrackLocked[0] = true;
    KitImportModel model(preset, [this] { return kitTracks(); });
    model.showResult(kitimport::parsePreset(preset, [] { return false; }, {}));
    EXPECT_EQ(model.choices[0].sound, 0);
    EXPECT_FALSE(model.choices[0].take);
    EXPECT_TRUE(model.rows[0].locked);
    commit(model);
    EXPECT_NE(processor().trackSamples.customKitPath[0], kitFolder().getChildFile("Kick.wav").getFullPathName());
}

TEST_F(KitImportCommitTest, AClosedImportLeavesNoFileAndNoUndoStep)
{
    const auto preset = writePreset();
    // Compared with the values afterwards rather than with zero, since building the processor may
    // already have left undo state.
    const auto steps = undo().getNumActionsInCurrentTransaction();
    const auto description = undo().getUndoDescription();
    {
        // The model is destroyed at the end of this block, straight after its job starts.
        KitImportModel model(preset, [this] { return kitTracks(); });
        model.start(processor().preloadTasks);
    }
    // Order matters: the job must finish before the messages are drained, or a late message could
    // arrive after the checks.
    processor().preloadTasks.waitForAll();
    drainMessages();
    EXPECT_FALSE(paths::importedSamplesFolder().exists());
    EXPECT_EQ(undo().getUndoDescription(), description);
    EXPECT_EQ(undo().getNumActionsInCurrentTransaction(), steps);
}
} // namespace quillon::test

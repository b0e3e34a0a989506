/*
 * Runs whole preset imports on small sample files written to a temporary home. parsePreset reads
 * the zones, finds their files, reads the sounds and suggests tracks, reporting progress and
 * asking for cancellation on the way. runImportJob does the same on a thread and passes progress
 * and result to a listener through the message loop. A substitute classifier is handed in, so
 * categories follow from file names and not from the audio.
 */
#include <gtest/gtest.h>

#include "kits/import/ImportJob.h"
#include "model/Paths.h"
#include "support/MessageLoop.h"
#include "support/PresetFixtures.h"
#include "support/TemporaryUserFolder.h"
#include "support/ThreadLaunch.h"
#include "support/TestWavFiles.h"

namespace quillon::test
{
namespace
{
using kitimport::Result;
using kitimport::Sound;

// Stands in for the drum classification: the category is the number the file name starts with.
void categoryFromFileName(Sound& sound, juce::AudioFormatReader&)
{
    // getIntValue stops at the first character that is no digit, so "2 snare.aif" gives category
    // 2. A name like "fine.wav" leaves the sound without a category.
    const auto name = juce::File(sound.foundPath).getFileName();
    if (name[0] >= '0' && name[0] <= '9')
        sound.category = name.getIntValue(), sound.categorySource = 1;
}

class ImportJobTest : public ::testing::Test
{
protected:
    juce::File kitFolder() const { return paths::userHomeFolder().getChildFile("Music/Kits/Mine"); }

    // The frame count is seconds times rate, so the defaults give 800 frames.
    juce::File sample(const juce::String& relative, double seconds = 0.1, double rate = 8000.0)
    {
        const auto file = kitFolder().getChildFile(relative);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE(writeSineWav(file, rate, 1, static_cast<int>(seconds * rate)));
        return file;
    }

    juce::File preset(const std::string& text, const char* name = "Mine.sfz")
    {
        const auto file = kitFolder().getChildFile(name);
        EXPECT_TRUE(writeBytes(file, text));
        return file;
    }

    // Runs on the calling thread. Without a cancel function the import is never cancelled, and the
    // progress texts pile up in the fixture across calls.
    Result parse(const juce::File& file, std::function<bool()> cancel = {})
    {
        return kitimport::parsePreset(
            file, cancel ? cancel : [] { return false; }, [this](const juce::String& text) { progress.add(text); },
            categoryFromFileName);
    }

    TemporaryUserFolder folder;
    juce::StringArray progress;
};
} // namespace

TEST_F(ImportJobTest, ReadsSearchesMergesAndSuggests)
{
    sample("0 kick.wav");
    // The preset names other folders for this file and the hat, so both can only be found by
    // searching for their names below the preset's folder.
    sample("sub/2 snare.aif");
    sample("deep/er/4 hat.flac");
    const auto result =
        parse(preset("<region> sample=0 kick.wav key=36\n<region> sample=elsewhere/2 snare.aif key=38\n"
                     "<region> sample=/gone/4 hat.flac key=42 offset=100 end=299\n<region> sample=*noise key=50\n"));
    ASSERT_FALSE(result.failed);
    EXPECT_EQ(result.presetName, "Mine");
    // Four zones give three sounds: *noise is generated and has no file to import.
    ASSERT_EQ(result.sounds.size(), 3u);
    EXPECT_EQ(result.sounds[0].foundPath, kitFolder().getChildFile("0 kick.wav").getFullPathName());
    EXPECT_EQ(result.sounds[1].foundPath, kitFolder().getChildFile("sub/2 snare.aif").getFullPathName());
    EXPECT_EQ(result.sounds[2].foundPath, kitFolder().getChildFile("deep/er/4 hat.flac").getFullPathName());
    // The hat has 800 frames. offset=100 gives 100/800 = 0.125, and because end=299 is the last
    // frame played, the end is 300/800 = 0.375.
    EXPECT_DOUBLE_EQ(result.sounds[2].startNorm, 0.125);
    EXPECT_DOUBLE_EQ(result.sounds[2].endNorm, 0.375);
    // Suggestions are indexed by track and hold positions in the list of sounds, so the snare on
    // track 2 is sound 1.
    EXPECT_EQ(result.suggestions[0], 0);
    EXPECT_EQ(result.suggestions[2], 1);
    EXPECT_EQ(result.suggestions[4], 2);
    EXPECT_EQ(result.suggestions[1], -1);

    EXPECT_EQ(progress[0], "Reading the preset...");
    // The total counts all zones, including the generated one, while the reading step below counts
    // only the sounds that are left.
    EXPECT_TRUE(progress.contains("Finding the samples: 2 of 4"));
    EXPECT_FALSE(progress.contains("Finding the samples: 4 of 4")) << "a generated sound is never searched";
    EXPECT_TRUE(progress.contains("Reading the sounds: 3 of 3"));
}

TEST_F(ImportJobTest, LengthsAndRegions)
{
    // 31 and 29 seconds lie on either side of the length limit. The third file is too short with
    // its 15 frames, so only "fine.wav" and "ten.wav" remain, in preset order.
    sample("long.wav", 31.0, 1000.0);
    sample("fine.wav", 29.0, 1000.0);
    sample("tiny.wav", 15.0 / 8000.0);
    sample("ten.wav", 10000.0 / 8000.0);
    const auto result =
        parse(preset("<region> sample=long.wav key=36\n<region> sample=fine.wav key=37\n"
                     "<region> sample=tiny.wav key=38\n<region> sample=ten.wav key=39 offset=1000 end=999\n"));
    ASSERT_EQ(result.sounds.size(), 2u);
    EXPECT_TRUE(result.sounds[0].foundPath.endsWith("fine.wav"));
    EXPECT_TRUE(result.sounds[1].foundPath.endsWith("ten.wav"));
    // offset=1000 starts at the frame right after end=999, which leaves a region of zero frames.
    EXPECT_DOUBLE_EQ(result.sounds[1].startNorm, 0.0) << "an empty region becomes the whole sample";
    EXPECT_DOUBLE_EQ(result.sounds[1].endNorm, 1.0);
}

TEST_F(ImportJobTest, FailuresGiveAFailedResultWithNoSounds)
{
    struct Case
    {
        const char* name;
        const char* file;
        std::string text;
    };
    const Case cases[] = {
        { "unknown extension", "Mine.txt", "<region> sample=a.wav" },
        { "every sample missing", "Mine.sfz", "<region> sample=gone.wav" },
        { "a reader error", "Mine.sfz", "<region> sample=a.wav key=h4" },
        { "not a drum rack", "Mine.ADG", "" },
        { "capitals still dispatch", "Mine.SFZ", "#include \"x\"" },
    };
    // The sample exists, so the cases that name it fail for their own reason and not because a
    // file is missing.
    sample("a.wav");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto result = parse(preset(c.text, c.file));
        EXPECT_TRUE(result.failed);
        EXPECT_TRUE(result.sounds.empty());
        // A failed result must not carry suggestions, as they would be indexes into an empty list.
        EXPECT_EQ(result.suggestions, Result::makeNoSuggestions());
    }
}

TEST_F(ImportJobTest, CancelWhileSearchingStopsAtTheNextZone)
{
    sample("far/0 kick.wav");
    int asked = 0;
    // The first three looks let the import go on and the fourth stops it. A cancelled import is
    // not a failed one: the failed flag stays false and the list of sounds is empty.
    const auto result = parse(preset("<region> sample=/x/0 kick.wav key=36\n<region> sample=/x/1 rim.wav key=37\n"),
                              [&asked] { return ++asked > 3; });
    EXPECT_FALSE(result.failed);
    EXPECT_TRUE(result.sounds.empty());
    EXPECT_FALSE(progress.contains("Finding the samples: 2 of 2"));
}

TEST_F(ImportJobTest, ResultsReachOnlyALiveListener)
{
    // Keeps what it receives, so the test can wait for the result and look at the order of the
    // texts.
    struct Listener : kitimport::ImportJobListener
    {
        void importProgress(const juce::String& text) override { texts.add(text); }
        void importFinished(std::shared_ptr<const Result> r) override { result = std::move(r); }
        juce::StringArray texts;
        std::shared_ptr<const Result> result;
    };
    sample("0 kick.wav");
    const auto file = preset("<region> sample=0 kick.wav key=36");

    Listener live;
    // The flags are shared pointers copied into the thread's lambda, so they stay valid for the
    // job whatever the test does with its own copies.
    auto alive = std::make_shared<std::atomic<bool>>(true);
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    launchThread([=, &live] { kitimport::runImportJob(file, alive, cancelled, &live, categoryFromFileName); });
    // Results arrive as messages, so this thread has to run the loop while it waits.
    ASSERT_TRUE(runMessageLoopUntil([&] { return live.result != nullptr; }, 10000));
    EXPECT_EQ(live.result->sounds.size(), 1u);
    EXPECT_EQ(live.texts[0], "Reading the preset...");

    // The listener object still exists while its flag says it is gone. A call made in spite of the
    // flag would thus be recorded and fail the test instead of touching freed memory.
    auto gone = std::make_unique<Listener>();
    auto goneAlive = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> ran { false };
    launchThread([=, &ran, listener = gone.get()] {
        kitimport::runImportJob(file, goneAlive, cancelled, listener, categoryFromFileName);
        ran = true;
    });
    ASSERT_TRUE(runMessageLoopUntil([&] { return ran.load(); }, 10000));
    // The job may have posted messages before it ended. They must be delivered before the absence
    // of calls means anything.
    drainMessages();
    EXPECT_EQ(gone->result, nullptr);
    EXPECT_TRUE(gone->texts.isEmpty());
}
} // namespace quillon::test

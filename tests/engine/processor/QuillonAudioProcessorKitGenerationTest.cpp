/*
 * Draws drum kits, or one track's sample, from the factory samples and from a pool of files in a
 * sound folder, and checks what was chosen, what was reported and what the undo history holds. A
 * track's choice is `customKitOption`: 1 and up for a factory sample, 0 for a file whose path is
 * in `customKitPath`. With the pool ready, or External off, a draw and its report are complete
 * when the call returns. A folder not yet scanned makes the draw wait, and its report comes
 * through the message loop, so those tests must run the loop before they look at the result.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "export/AudioExportService.h"
#include "kits/KitRandom.h"
#include "kits/KitSourceMessages.h"
#include "support/ExportRun.h"
#include "support/KitProcessorFixture.h"
#include "support/MessageLoop.h"
#include "support/ProcessorPlayback.h"
#include "support/SoundFolderTree.h"
#include "support/TestWavFiles.h"

namespace quillon::test
{
namespace
{
struct GenerationFixture : KitProcessorFixture
{
    // gtest builds the fixture anew for each test, so each test starts from the same seed and the
    // tolerances on its counts are met or missed alike on every run, whatever order the tests run
    // in.
    GenerationFixture() { kitRandom().setSeed(20261216); }

    // Fills the pool as a finished scan would, with the sound folder pointing at a real folder.
    void setPool(const FolderPool& pool)
    {
        const auto folder = root.root().getChildFile("Sounds");
        folder.createDirectory();
        processor().kitActions.setKitFolder(folder.getFullPathName());
        // Held across both assignments, so that no other holder of the lock sees the new pool
        // before its ready flag is set.
        const std::lock_guard<std::recursive_mutex> lock(processor().kitActions.kitFolderService.poolMutex);
        processor().kitActions.kitFolderService.pool = pool;
        // Must follow the copy, which brings along the flag of the pool passed in. With it set, a
        // draw uses this pool at once instead of waiting for a scan.
        processor().kitActions.kitFolderService.pool.ready = true;
    }

    // Counts the steps by undoing them: afterwards the history is used up and the project is back
    // where it began. Check the generated kit and the undo description before calling it.
    int undoSteps()
    {
        int steps = 0;
        while (undo().canUndo() && undo().undo())
            ++steps;
        return steps;
    }
};

FolderPoolEntry poolSound(const juce::String& path, int pack = 0, double tone = 0.0)
{
    return { path.toStdString(), pack, true, tone };
}
} // namespace

TEST_F(GenerationFixture, ReRollNeverRepeatsTheCurrentFactorySampleWhenThereAreOthers)
{
    auto& p = processor();
    p.kitActions.kitUseExternal = false;
    // `removeRange` stops at the end of the array, so this keeps the first three entries however
    // many there were: options 1, 2 and 3.
    p.trackSamples.factorySamples[2].removeRange(3, 100); // three snares

    // Indexed by option: 1 to 3 are the snares left, and 4 would catch a draw past the shortened
    // list.
    int got[5] {};
    for (int run = 0; run < 600; ++run)
    {
        // Set back before each roll so that option 2 is the one to avoid every time. The 600 rolls
        // then split between 1 and 3, about 300 each; the spread of such a count is about 12, so
        // 60 leaves ample room.
        p.trackSamples.customKitOption[2] = 2;
        p.rollKitTrack(2, {});
        ++got[p.trackSamples.customKitOption[2]];
    }
    EXPECT_EQ(got[2], 0);
    EXPECT_EQ(got[4], 0);
    EXPECT_NEAR(got[1], 300, 60);
    EXPECT_NEAR(got[3], 300, 60);
    EXPECT_EQ(undo().getUndoDescription(), "Re-roll SNARE");

    // One factory sample and nothing else: the same sample, and no undo step.
    p.trackSamples.factorySamples[4].removeRange(1, 100);
    p.selectKitSample(4, 1);
    // Drops the steps left by the rolls above, so that `canUndo` below speaks for this re-roll
    // alone.
    undo().clearUndoHistory();
    // Starts at 0 so that the expected -1 also proves the callback ran, and ran before
    // `rollKitTrack` returned.
    int done = 0;
    p.rollKitTrack(4, [&](int count) { done = count; });
    EXPECT_EQ(p.trackSamples.customKitOption[4], 1);
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(done, -1);

    // Outside 0..11 nothing happens and nothing is called.
    bool called = false;
    // 12 and -1 are the nearest values on either side of the valid range. Unlike a roll that finds
    // nothing new, which reports -1, a bad track number gets no report.
    p.rollKitTrack(12, [&](int) { called = true; });
    p.rollKitTrack(-1, [&](int) { called = true; });
    EXPECT_FALSE(called);
}

TEST_F(GenerationFixture, FactoryOnlyGenerationDrawsEveryUnlockedTrackUniformly)
{
    auto& p = processor();
    p.kitActions.kitUseExternal = false;
    p.kitActions.kitTrackLocked[3] = true;
    p.selectKitSample(3, 4);
    // A volume and a sample region unlike a fresh project's, on unlocked tracks: generating may
    // replace their samples but must leave these settings as they are.
    host->setParameter(*params().volume[5], -7.0f);
    p.projectState->setSampleRegion(6, { 0.2f, 0.8f, false, false }, false);

    // One row per track, one column per option from 0 to 4. Over 400 runs with four samples to
    // choose from, each option is due 100 times with a spread of about 9, so a tolerance of 40
    // passes an even draw and fails a clearly lopsided one.
    std::array<std::array<int, 5>, kNumTracks> counts {};
    for (int run = 0; run < 400; ++run)
    {
        p.generateKit({});
        for (size_t t = 0; t < kNumTracks; ++t)
            ++counts[t][(size_t) p.trackSamples.customKitOption[t]];
    }
    for (int t = 0; t < kNumTracks; ++t)
    {
        if (t == 3)
            continue;
        for (int option = 1; option <= 4; ++option)
            EXPECT_NEAR(counts[(size_t) t][(size_t) option], 100, 40) << t << " " << option;
    }
    EXPECT_EQ(counts[3][4], 400) << "a locked track keeps its sound";
    EXPECT_FLOAT_EQ(params().volume[5]->get(), -7.0f);
    EXPECT_EQ(p.projectState->getSampleRegion(6), (sample::Region { 0.2f, 0.8f, false, false }));
}

TEST_F(GenerationFixture, UndoOfGenerateKitRestoresEveryTrack)
{
    auto& p = processor();
    p.kitActions.kitUseExternal = false;
    // Options 1, 2, 3, 4, 1, 2 and so on: neighbouring tracks differ, so an undo that restored a
    // track from the wrong place would show.
    for (int t = 0; t < kNumTracks; ++t)
        p.selectKitSample(t, 1 + t % 4);
    const auto before = snapshotText();
    undo().clearUndoHistory();

    // Allows for a run that leaves no undo step. The loop ends at the first run that leaves one,
    // so a single undo has to bring back `before`.
    do
        p.generateKit({});
    while (! undo().canUndo());
    EXPECT_EQ(undo().getUndoDescription(), "Generate kit");
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(snapshotText(), before);
    for (int t = 0; t < kNumTracks; ++t)
        EXPECT_EQ(p.trackSamples.customKitOption[(size_t) t], 1 + t % 4);
}

TEST_F(GenerationFixture, NothingToDrawFromChangesNothing)
{
    auto& p = processor();
    p.kitActions.kitUseFactory = false;
    // An empty pool that counts as ready: there is no scan to wait for, and both calls below
    // report before they return.
    setPool({});
    // Tells whether a source is ticked and usable, not whether it holds any sounds: the pool is
    // empty here and the answer is still yes.
    EXPECT_TRUE(p.canGenerateKit()) << "External with an existing folder";
    undo().clearUndoHistory();
    const auto before = snapshotText();

    std::vector<int> reports;
    p.generateKit([&](int count) { reports.push_back(count); });
    p.rollKitTrack(0, [&](int count) { reports.push_back(count); });
    // -1 means nothing was drawn and no scan was waited for. A scan that ends without finding a
    // sound reports 0 instead, which has a message of its own.
    EXPECT_EQ(reports, std::vector<int>({ -1, -1 }));
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(snapshotText(), before);

    p.kitActions.kitUseExternal = false;
    EXPECT_FALSE(p.canGenerateKit());
    EXPECT_EQ(kitsourcemessages::cannotGenerate(p.kitActions.kitUseExternal), "Tick External to use the sound folder.");
    EXPECT_EQ(kitsourcemessages::cannotGenerate(true), "Choose a sound folder, or tick Factory.");
    // Of the counts tried here, 0 alone gives a text; -1 and 12 give an empty one. The folder is
    // shown by its last name, not its full path.
    EXPECT_EQ(kitsourcemessages::afterGenerate(0, "/home/me/My Drums"),
              "No drum sounds found in My Drums. Loops and files over 8 s are skipped.");
    EXPECT_EQ(kitsourcemessages::afterGenerate(-1, "/home/me/My Drums"), "");
    EXPECT_EQ(kitsourcemessages::afterGenerate(12, "/home/me/My Drums"), "");
    EXPECT_EQ(kitsourcemessages::scanning("/home/me/My Drums"), "Scanning My Drums...");
}

TEST_F(GenerationFixture, FromOnePackAPoolPickNeverBecomesAFactorySample)
{
    auto& p = processor();
    p.kitActions.kitOnePack = true;
    FolderPool pool;
    pool.packCount = 2;
    // One sound per track in each of two packs, so that either pack alone can fill the whole kit.
    for (int c = 0; c < 12; ++c)
        for (int pack = 0; pack < 2; ++pack)
            pool.lists[(size_t) c].push_back(
                poolSound("/sounds/p" + juce::String(pack) + "/" + juce::String(c) + ".wav", pack));
    setPool(pool);

    for (int run = 0; run < 50; ++run)
    {
        p.generateKit({});
        // Takes the pack from track 0 and holds the other tracks to it: "/sounds/p1/0.wav" gives
        // "p1/0.wav" and then "p1", so every path must start with "/sounds/p1".
        const auto pack =
            p.trackSamples.customKitPath[0].fromFirstOccurrenceOf("/sounds/", false, false).substring(0, 2);
        for (int t = 0; t < kNumTracks; ++t)
        {
            ASSERT_EQ(p.trackSamples.customKitOption[(size_t) t], 0) << t;
            EXPECT_TRUE(p.trackSamples.customKitPath[(size_t) t].startsWith("/sounds/" + pack))
                << p.trackSamples.customKitPath[(size_t) t];
        }
    }

    // Without it, a track draws from factory samples and the pool by their sizes: 4 to 2.
    p.kitActions.kitOnePack = false;
    int fromPool = 0;
    for (int run = 0; run < 300; ++run)
    {
        p.generateKit({});
        fromPool += p.trackSamples.customKitOption[0] == 0 ? 1 : 0;
    }
    // Two of six candidates are pool files, so 300 runs should give about 100 of them. The spread
    // is about 8, well inside 35.
    EXPECT_NEAR(fromPool, 100, 35);
}

TEST_F(GenerationFixture, ReRollFromThePoolAvoidsTheCurrentFileAndTomsShareUnsizedToms)
{
    auto& p = processor();
    p.kitActions.kitUseFactory = false;
    FolderPool pool;
    pool.packCount = 1;
    // List 12 lies beyond the twelve lists that belong to tracks and holds toms of no particular
    // size. Track 7 has no sounds in its own list, so whatever it gets must come from here.
    pool.lists[12].push_back(poolSound("/sounds/tom a.wav"));
    pool.lists[12].push_back(poolSound("/sounds/tom b.wav"));
    setPool(pool);

    p.kitActions.selectKitUserSample(7, "/sounds/tom a.wav");
    for (int run = 0; run < 20; ++run)
    {
        p.rollKitTrack(7, {});
        // With two files and the current one excluded there is one left to draw, so the rolls
        // alternate whatever the seed: from a, run 0 gives b, run 1 gives a.
        const auto expected = run % 2 == 0 ? "/sounds/tom b.wav" : "/sounds/tom a.wav";
        ASSERT_EQ(p.trackSamples.customKitPath[7], expected);
        ASSERT_EQ(p.trackSamples.customKitOption[7], 0);
    }
    EXPECT_EQ(undo().getUndoDescription(), "Re-roll M TOM");
}

TEST_F(GenerationFixture, GenerationWaitsForTheScanOfANewFolderAndRunsOnce)
{
    auto& p = processor();
    SoundFolderTree tree(root.root().getChildFile("My Drums"));
    tree.notAudio("Kick.wav");
    for (int i = 0; i < 400; ++i)
        tree.thump("Hits/Hit " + juce::String(i) + ".wav");
    p.kitActions.kitUseFactory = false;
    p.kitActions.setKitFolder(tree.root.getFullPathName());
    undo().clearUndoHistory();

    std::vector<int> reports;
    p.generateKit([&](int count) { reports.push_back(count); });
    EXPECT_TRUE(p.kitActions.kitFolderService.isScanning());
    // The added 1000 marks this callback: had the second press been served as well, 1401 would
    // stand among the reports.
    p.generateKit([&](int count) { reports.push_back(count + 1000); }); // pressed again during the scan
    // No message has been dispatched since the first press, so nothing can have been reported,
    // however fast the scan is.
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(undo().canUndo());

    ASSERT_TRUE(runMessageLoopUntil([&] { return ! reports.empty(); }, 20000));
    // Handles what is still queued after the first report, so that a second generation or report
    // would show up in the checks below.
    drainMessages();
    // The count is of the sounds found, the 400 hits and Kick.wav, not of the tracks filled.
    EXPECT_EQ(reports, std::vector<int>({ 401 }));
    EXPECT_EQ(p.trackSamples.customKitOption[0], 0);
    EXPECT_TRUE(p.trackSamples.customKitPath[0].startsWith(tree.root.getFullPathName()));
    EXPECT_EQ(undo().getUndoDescription(), "Generate kit");
    // Comes after the checks of the kit because it undoes the generation; the state saved below is
    // the one from before it.
    EXPECT_EQ(undoSteps(), 1);

    // A state load empties the pool again.
    juce::MemoryBlock state;
    p.getStateInformation(state);
    p.setStateInformation(state.getData(), (int) state.getSize());
    // The folder's path outlives the load but its pool does not, so the next draw from it has to
    // scan again.
    EXPECT_FALSE(p.kitActions.kitFolderService.isPoolReady());
    EXPECT_EQ(p.kitActions.kitFolderPath, tree.root.getFullPathName());
}

// Generate pressed, the folder still being scanned, and the host opens another session meanwhile.
TEST_F(GenerationFixture, ALoadDropsAGenerateOrReRollWaitingForTheScanAndSaysSo)
{
    auto& p = processor();
    SoundFolderTree tree(root.root().getChildFile("My Drums"));
    for (int i = 0; i < 200; ++i)
        tree.thump("Hits/Hit " + juce::String(i) + ".wav");
    p.kitActions.kitUseFactory = false;
    juce::MemoryBlock session;
    // Saved before a folder is chosen, which is why each case below sets the folder and External
    // again.
    p.getStateInformation(session);

    struct Case
    {
        const char* how;
        bool reRoll;
        bool scanPublishedFirst; // the pool is in, its report still on its way to the message thread
    };
    const Case cases[] {
        { "Generate, loaded during the scan", false, false },
        { "Generate, loaded between the scan and its report", false, true },
        { "re-roll, loaded during the scan", true, false },
        { "re-roll, loaded between the scan and its report", true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        p.kitActions.setKitFolder(tree.root.getFullPathName());
        p.kitActions.kitUseExternal = true;
        std::vector<int> reports;
        const auto report = [&reports](int count) { reports.push_back(count); };
        if (c.reRoll)
            p.rollKitTrack(0, report);
        else
            p.generateKit(report);
        ASSERT_TRUE(p.kitActions.kitFolderService.isScanning());
        if (c.scanPublishedFirst)
        {
            // No message is dispatched while waiting: the scan's report stays queued.
            const auto until = juce::Time::getMillisecondCounter() + 20000;
            while (! p.kitActions.kitFolderService.isPoolReady() && juce::Time::getMillisecondCounter() < until)
                juce::Thread::sleep(5);
            ASSERT_TRUE(p.kitActions.kitFolderService.isPoolReady());
        }

        p.setStateInformation(session.getData(), (int) session.getSize());
        // Taken after the load: the comparison below shows that the dropped request did not touch
        // the loaded kit, even where the finished pool was there to draw from.
        const auto loadedOptions = p.trackSamples.customKitOption;
        const auto loadedPaths = p.trackSamples.customKitPath;
        ASSERT_FALSE(undo().canUndo());

        ASSERT_TRUE(runMessageLoopUntil([&] { return ! reports.empty(); }, 5000)) << "the wait is never left hanging";
        drainMessages();
        // A dropped request still calls back, once, with a value of its own, so that whoever waits
        // for it can end the wait and say why nothing came.
        EXPECT_EQ(reports, std::vector<int>({ kitsourcemessages::generationDropped }));
        EXPECT_FALSE(undo().canUndo()) << undo().getUndoDescription();
        EXPECT_FALSE(p.kitActions.kitFolderService.isScanning());
        EXPECT_EQ(p.trackSamples.customKitOption, loadedOptions);
        EXPECT_EQ(p.trackSamples.customKitPath, loadedPaths);
        EXPECT_EQ(kitsourcemessages::afterGenerate(reports[0], p.kitActions.kitFolderPath),
                  "A project was loaded before the sound folder was scanned: nothing was generated.");
    }

    // Pressed again on the loaded project, it waits for a scan of its own and lands once.
    p.kitActions.setKitFolder(tree.root.getFullPathName());
    p.kitActions.kitUseExternal = true;
    std::vector<int> reports;
    p.generateKit([&reports](int count) { reports.push_back(count); });
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! reports.empty(); }, 20000));
    drainMessages();
    EXPECT_EQ(reports, std::vector<int>({ 200 }));
    // Compares the whole list, not just the latest step: had one of the four dropped requests
    // landed late, there would be a second entry.
    EXPECT_EQ(undo().getUndoDescriptions(), juce::StringArray("Generate kit"));
}

TEST_F(GenerationFixture, AKitGeneratedFromMp3SoundsPlaysThemLiveAndInAnExport)
{
    auto& p = processor();
    SoundFolderTree tree(root.root().getChildFile("Mp3 Drums"));
    const auto kick = tree.thump("Hits/Hit 1.mp3", 0.2); // a kick by its sound alone
    p.kitActions.kitUseFactory = false;
    p.kitActions.setKitFolder(tree.root.getFullPathName());

    std::vector<int> reports;
    p.generateKit([&](int count) { reports.push_back(count); });
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! reports.empty(); }, 20000));
    drainMessages();
    // The single mp3 is the whole pool, so track 0 can only have got its sample from that file.
    EXPECT_EQ(reports, std::vector<int>({ 1 }));
    ASSERT_EQ(p.trackSamples.customKitOption[0], 0);
    ASSERT_EQ(p.trackSamples.customKitPath[0], kick.getFullPathName());

    fillPad(p, 0, 0, { 0 });
    cuePad(p, 0);
    // One block with the cued pad before the transport starts; clearing the output after it makes
    // the peak below speak for the playback alone.
    host->processBlock(host->blockSize());
    host->clearOutput();
    host->transport().playing = true;
    host->render(22050);
    EXPECT_GT(host->peak(), 0.05f);

    AudioExportService exports(p, *p.projectState);
    const auto stem = runExport(exports, 0, 0, false);
    ASSERT_TRUE(stem.file.isNotEmpty()) << stem.failure;
    const auto wav = readWav(juce::File(stem.file));
    // The same floor as for the live peak: well above silence, so an export that lost the mp3
    // sample fails here even though it wrote a file.
    EXPECT_GT(*std::max_element(wav.left.begin(), wav.left.end()), 0.05f);
}

TEST_F(GenerationFixture, AScanThatFindsNothingReportsZero)
{
    auto& p = processor();
    SoundFolderTree tree(root.root().getChildFile("Empty Drums"));
    tree.notAudio("Loop 120bpm.wav");
    p.kitActions.setKitFolder(tree.root.getFullPathName());

    std::vector<int> reports;
    // A re-roll waits for the scan just as a whole kit does. Its report is 0 because the scan ran
    // and kept nothing, not the -1 of an empty pool that was already there.
    p.rollKitTrack(0, [&](int count) { reports.push_back(count); });
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! reports.empty(); }, 5000));
    EXPECT_EQ(reports, std::vector<int>({ 0 }));
    EXPECT_EQ(kitsourcemessages::afterGenerate(reports[0], p.kitActions.kitFolderPath),
              "No drum sounds found in Empty Drums. Loops and files over 8 s are skipped.");
}
} // namespace quillon::test

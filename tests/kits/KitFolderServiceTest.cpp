/*
 * Checks how a folder of sounds is sorted into per-track lists with pack numbers, and how the
 * service runs such a scan in the background. The scan tests call the scanner directly and get
 * their pool back at once. The service tests start a scan and then run the message loop, because
 * the finished report arrives as a message. Several of them depend on when messages run: draining
 * the queue afterwards exposes a report that came twice, too late or after the service was gone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <unistd.h>

#include "kits/KitFolderService.h"
#include "kits/SoundFolderScan.h"
#include "support/HostileFiles.h"
#include "support/MessageLoop.h"
#include "support/SoundFolderTree.h"
#include "support/SoundFormats.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
namespace
{
// Runs a scan on the calling thread with a stop check that always says no, so it goes on to its
// end or to the file limit.
std::optional<FolderPool> scan(const juce::File& folder, int limit = KitFolderService::kMaxExaminedFiles)
{
    juce::AudioFormatManager formats;
    quillon::sample::registerSoundFormats(formats);
    return scanSoundFolder(
        folder, formats, [] { return false; }, limit);
}

// Drops the folders, so expected lists need not contain the temporary path.
juce::StringArray fileNames(const std::vector<FolderPoolEntry>& list)
{
    juce::StringArray names;
    for (const auto& entry : list)
        names.add(juce::File(entry.path).getFileName());
    return names;
}

// Waits up to 2000 times 5 ms, ten seconds, without running the message loop, so a report posted
// by the scan stays undelivered. A failed ASSERT leaves this helper but not the calling test.
void waitForScanEnd(const KitFolderService& service)
{
    for (int i = 0; i < 2000 && service.isScanning(); ++i)
        juce::Thread::sleep(5);
    ASSERT_FALSE(service.isScanning());
}
} // namespace

TEST(SoundFolderScan, SortsFilesByNameAndSoundIntoPacksInDiscoveryOrder)
{
    TemporaryUserFolder root;
    SoundFolderTree tree(root.root().getChildFile("Sounds"));
    // Names that decide are never opened: these files hold no audio.
    tree.notAudio("Zeta Pack/Kicks/BD 01.wav");
    tree.notAudio("Zeta Pack/Snare 2.WAV");
    tree.notAudio("Alpha/Hats/Open 01.aif");
    tree.notAudio("Alpha/Tom Low.flac");
    tree.notAudio("Alpha/Loop 120bpm.wav"); // rejected, unopened
    tree.notAudio("Alpha/readme.txt"); // not a sound file
    tree.notAudio("Beta/Loop 90bpm.wav"); // rejected: numbers no pack
    tree.notAudio("Gamma/Mystery.wav"); // undecided and unreadable: skipped, but numbers its pack
    tree.thump("Hit 1.wav"); // undecided, a kick by sound, in the pack with no name
    tree.tone("Toms/Tom 3.wav", 300.0, 0.3); // a tom by name, its tone by sound
    tree.tone("Toms/Tom 4.wav", 300.0, 9.0); // too long: skipped

    // Packs are numbered from 0 as the walk meets them: Alpha 0, Gamma 1, the sound folder itself
    // 2, Toms 3, Zeta Pack 4. Beta holds just a rejected file and takes no number.
    const auto pool = scan(tree.root);
    ASSERT_TRUE(pool.has_value());
    EXPECT_TRUE(pool->ready);

    // Walk order: entries by name, depth first: Alpha, Beta, Gamma, Hit 1.wav, Toms, Zeta Pack.
    EXPECT_EQ(pool->packCount, 5) << "Alpha, Gamma, the sound folder itself, Toms, Zeta Pack";
    // Lists are indexed by kind: 0 holds kicks, 2 snares, 5 open hats and 6 low toms, while 12
    // takes toms whose name does not say how high they are. "Hit 1.wav" comes first because the
    // walk reaches it before Zeta Pack.
    ASSERT_EQ(pool->lists[0].size(), 2u);
    EXPECT_EQ(fileNames(pool->lists[0]), juce::StringArray({ "Hit 1.wav", "BD 01.wav" }));
    EXPECT_EQ(pool->lists[0][0].pack, 2);
    EXPECT_FALSE(pool->lists[0][0].matchedByName);
    EXPECT_EQ(pool->lists[0][1].pack, 4);
    EXPECT_TRUE(pool->lists[0][1].matchedByName);
    // A file sorted by name alone is not opened, so its tone stays 0.
    EXPECT_EQ(pool->lists[0][1].tone, 0.0);

    EXPECT_EQ(fileNames(pool->lists[2]), juce::StringArray({ "Snare 2.WAV" }));
    EXPECT_EQ(fileNames(pool->lists[5]), juce::StringArray({ "Open 01.aif" }));
    EXPECT_EQ(pool->lists[5][0].pack, 0);
    EXPECT_EQ(fileNames(pool->lists[6]), juce::StringArray({ "Tom Low.flac" }));

    ASSERT_EQ(pool->lists[12].size(), 1u);
    EXPECT_EQ(juce::File(pool->lists[12][0].path).getFileName(), "Tom 3.wav");
    EXPECT_TRUE(pool->lists[12][0].matchedByName);
    EXPECT_NE(pool->lists[12][0].tone, 0.0);
    EXPECT_EQ(pool->lists[12][0].pack, 3);
    // Two kicks, a snare, an open hat, a low tom and "Tom 3.wav".
    EXPECT_EQ(pool->numEntries(), 6);

    // A missing folder gives a ready, empty pool.
    const auto missing = scan(root.root().getChildFile("nowhere"));
    ASSERT_TRUE(missing.has_value());
    EXPECT_TRUE(missing->ready);
    EXPECT_EQ(missing->numEntries(), 0);
}

TEST(SoundFolderScan, AnMp3IsAnalysedAndClassifiedLikeAWav)
{
    TemporaryUserFolder root;
    SoundFolderTree tree(root.root().getChildFile("Sounds"));
    // Names that decide nothing: only their sound sorts them.
    tree.thump("Hits/Hit 1.mp3", 0.15);
    tree.thump("Hits/Hit 2.wav", 0.15);
    tree.tone("Toms/Tom 3.mp3", 300.0, 0.3); // a tom by name, its tone by sound
    tree.tone("Toms/Tom 4.wav", 300.0, 0.3);

    const auto pool = scan(tree.root);
    ASSERT_TRUE(pool.has_value());
    EXPECT_EQ(fileNames(pool->lists[0]), juce::StringArray({ "Hit 1.mp3", "Hit 2.wav" }));
    // An ASSERT, since the lines below index both entries.
    ASSERT_EQ(fileNames(pool->lists[12]), juce::StringArray({ "Tom 3.mp3", "Tom 4.wav" }));
    // Lossy coding changes the signal slightly, so the tones may differ by five percent. The small
    // constant keeps the tolerance above zero when the tone itself is close to it.
    EXPECT_NEAR(pool->lists[12][0].tone, pool->lists[12][1].tone, std::abs(pool->lists[12][1].tone) * 0.05 + 1.0e-6);
    EXPECT_NE(pool->lists[12][0].tone, 0.0);
}

TEST(SoundFolderScan, StopsAfterTheExaminedFileLimitAndWalksALinkedFolderOnce)
{
    TemporaryUserFolder root;
    SoundFolderTree tree(root.root().getChildFile("Many"));
    // Padding to four digits makes name order match number order, so "Kick 0999" comes before
    // "Kick 1000" and the last one examined can be predicted.
    for (int i = 0; i < 7000; ++i)
        tree.notAudio("Kicks/Kick " + juce::String(i).paddedLeft('0', 4) + ".wav");

    const auto pool = scan(tree.root);
    ASSERT_TRUE(pool.has_value());
    // 7000 files are there and the default limit applies, so the walk has to end with number 5999.
    EXPECT_EQ(pool->lists[0].size(), 6000u);
    EXPECT_EQ(juce::File(pool->lists[0].back().path).getFileName(), "Kick 5999.wav");

    SoundFolderTree linked(root.root().getChildFile("Linked"));
    linked.notAudio("Real/Snare.wav");
    // "Again" is a second way into the same folder and would list the snare twice.
    ASSERT_EQ(symlink(linked.root.getChildFile("Real").getFullPathName().toRawUTF8(),
                      linked.root.getChildFile("Again").getFullPathName().toRawUTF8()),
              0);
    // This link leads from inside the tree back to its top, so a walk that followed it without
    // remembering visited folders would go round in a loop.
    ASSERT_EQ(symlink(linked.root.getFullPathName().toRawUTF8(),
                      linked.root.getChildFile("Real/Loop Back").getFullPathName().toRawUTF8()),
              0);
    const auto once = scan(linked.root);
    ASSERT_TRUE(once.has_value());
    EXPECT_EQ(once->lists[2].size(), 1u);
    EXPECT_EQ(fileNames(once->lists[2]), juce::StringArray({ "Snare.wav" }));
}

TEST(KitFolderService, AFinishedScanFillsThePoolAndReportsItsCountOnce)
{
    TemporaryUserFolder root;
    SoundFolderTree tree(root.root().getChildFile("Sounds"));
    tree.notAudio("Kick.wav");
    tree.notAudio("Clap.wav");
    tree.thump("Hit.wav");

    KitFolderService service;
    std::vector<int> reports;
    service.onScanFinished = [&](int count) { reports.push_back(count); };
    EXPECT_FALSE(service.isPoolReady());
    service.startScan(tree.root.getFullPathName());
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! reports.empty(); }, 5000));
    // Runs whatever is still queued, so a second report would show up in the list.
    drainMessages();
    EXPECT_EQ(reports, std::vector<int>({ 3 }));
    EXPECT_TRUE(service.isPoolReady());
    EXPECT_EQ(service.pool.numEntries(), 3);

    // A new folder empties the pool.
    service.restart(root.root().getChildFile("Other").getFullPathName());
    EXPECT_FALSE(service.isPoolReady());
    EXPECT_EQ(service.pool.numEntries(), 0);
}

TEST(KitFolderService, AStoppedScanKeepsTheOldPoolAndReportsNothing)
{
    TemporaryUserFolder root;
    SoundFolderTree small(root.root().getChildFile("Small"));
    small.notAudio("Kick.wav");
    SoundFolderTree big(root.root().getChildFile("Big"));
    // These names decide nothing, so each of the 1500 files has to be opened and analysed. That
    // keeps the scan busy well past the short sleep below.
    for (int i = 0; i < 1500; ++i)
        big.thump("Hits/Hit " + juce::String(i) + ".wav");

    KitFolderService service;
    int reports = 0;
    service.onScanFinished = [&](int) { ++reports; };
    service.startScan(small.root.getFullPathName());
    ASSERT_TRUE(runMessageLoopUntil([&] { return reports == 1; }, 5000));

    service.startScan(big.root.getFullPathName());
    juce::Thread::sleep(5);
    EXPECT_TRUE(service.isScanning()) << "the big folder takes a while";
    service.stopScan();
    EXPECT_FALSE(service.isScanning());
    // A report left over from the stopped scan would be delivered here and raise the count to 2.
    drainMessages();
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(service.isPoolReady());
    // Starting a scan leaves the earlier pool in place, unlike restart(), which empties it.
    ASSERT_EQ(service.pool.numEntries(), 1);
    EXPECT_EQ(juce::File(service.pool.lists[0][0].path).getFileName(), "Kick.wav");
}

TEST(KitFolderService, AServiceGoneBeforeTheReportIsNotCalled)
{
    TemporaryUserFolder root;
    SoundFolderTree tree(root.root().getChildFile("Sounds"));
    tree.notAudio("Kick.wav");

    // The callback holds its own share of the counter, so it can still be read once the service
    // and its callback are gone.
    auto called = std::make_shared<std::atomic<int>>(0);
    {
        KitFolderService service;
        service.onScanFinished = [called](int) { ++*called; };
        service.startScan(tree.root.getFullPathName());
        // Messages must not run here: the report has to be still waiting when the service is
        // destroyed at the end of the block.
        waitForScanEnd(service);
        // The pool is ready although no message has run, so filling it does not depend on the
        // report being delivered.
        EXPECT_TRUE(service.isPoolReady());
    }
    // Delivers the leftover message after the service is gone; it must neither reach the callback
    // nor touch the destroyed object.
    drainMessages();
    EXPECT_EQ(called->load(), 0);
}
TEST(KitFolderService, ANamedPipeInTheSoundFolderIsPassedOverAndTheScanCompletes)
{
    TemporaryUserFolder root;
    SoundFolderTree tree(root.root().getChildFile("Sounds"));
    tree.notAudio("Kick.wav");
    tree.thump("Hit 2.wav");
    const auto fifo = tree.root.getChildFile("Hit 1.wav"); // undecided by name: the scan would open it
    ASSERT_TRUE(makeHostileFile(HostileKind::fifo, fifo));

    KitFolderService service;
    // Should the scan open the pipe, it is let go before the service is destroyed, so a failure
    // does not hang the test.
    struct ReleaseOnExit
    {
        // Locals are destroyed in reverse order, so this object has to be declared after the
        // service for its release to come first.
        juce::File fifo;
        ~ReleaseOnExit() { releaseFifoReader(fifo); }
    } release { fifo };

    std::vector<int> reports;
    service.onScanFinished = [&](int count) { reports.push_back(count); };
    service.startScan(tree.root.getFullPathName());
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! reports.empty(); }, 5000)) << "the scan waits on the pipe";
    // "Kick.wav" counts by name and "Hit 2.wav" by sound; the pipe adds nothing.
    EXPECT_EQ(reports, std::vector<int>({ 2 }));
    EXPECT_FALSE(service.isScanning());
}
} // namespace quillon::test

// Destroying the sample browser while its workers are busy: a scan of a large folder, a preview
// read of a long file, a folder listing. The destructor waits for the running jobs, and the
// results already posted are dropped on arrival. Run under ./scripts/sanitize address|thread
// 'SampleFileBrowserLifetime.*' to check that nothing touches freed memory or races.
#include <gtest/gtest.h>

#include "support/SampleFolderFiles.h"
#include "support/TestWavFiles.h"
#include "ui/browsers/SampleBrowserFixture.h"
#include "ui/browsers/SampleFileBrowserItems.h"

namespace quillon::test
{
TEST(SampleFileBrowserLifetime, DestroyedDuringAScanWithBatchesStillTravelling)
{
    SampleBrowserFixture fixture;
    const auto many = fixture.folders.getChildFile("Many");
    ASSERT_TRUE(writeShortWavs(many, 1500, "Hit", 8));

    for (int round = 0; round < 3; ++round)
    {
        auto& view = fixture.open(0, many);
        // The first batch has been posted (perhaps not yet delivered) while the scan goes on.
        ASSERT_TRUE(runMessageLoopUntil([&] { return ! view.entries.empty(); }, 20000));
        juce::Thread::sleep(5 * round);
        fixture.view.reset();
        // Batches posted before the destruction arrive now and must be dropped.
        drainMessages();
        runMessageLoopUntil([] { return false; }, 50);
    }
}

TEST(SampleFileBrowserLifetime, DestroyedDuringAPreviewReadAndAFolderListing)
{
    SampleBrowserFixture fixture;
    const auto drums = fixture.folders.getChildFile("Drums");
    drums.createDirectory();
    ASSERT_TRUE(writeSineWav(drums.getChildFile("Long.wav"), 48000.0, 2, 48000 * 20));
    ASSERT_TRUE(writeShortWavs(drums.getChildFile("Sub"), 1));

    for (int round = 0; round < 3; ++round)
    {
        auto& view = fixture.open(0, drums);
        ASSERT_TRUE(fixture.waitForScan());
        ASSERT_EQ(view.getNumRows(), 1);
        view._preview(0);
        if (auto* home = view.rootItem->getSubItem(view.rootItem->getNumSubItems() - 2))
            home->setOpen(true);
        juce::Thread::sleep(10 * round);
        const int stops = fixture.processor.previewPlayer.previewStopCount.load();
        fixture.view.reset();
        EXPECT_GT(fixture.processor.previewPlayer.previewStopCount.load(), stops) << "the destructor stops the preview";
        drainMessages();
        runMessageLoopUntil([] { return false; }, 50);
    }
    // Whatever clip made it to the processor before the end is a whole one.
    preview::Clip* clip = nullptr;
    while (fixture.processor.previewPlayer.previewClipQueue.tryDequeue(clip))
    {
        std::unique_ptr<preview::Clip> owned(clip);
        EXPECT_EQ(owned->left.size(), (size_t) 48000 * 20);
    }
}
} // namespace quillon::test

/*
 * Checks the headless host itself, since other tests can only be as right as its sample counts and
 * transport. One test covers preparation and collected length, the others read the play head
 * through the processor after rendering. Each works on the reference from transport(), so changes
 * made between renders reach the play head without another call.
 */
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/HeadlessHost.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
TEST(HeadlessHost, PreparesTheProcessorAndCollectsEveryRenderedSample)
{
    TemporaryUserFolder userFolder;

    struct Case
    {
        double rate;
        int block;
        int total;
    };
    // These cover a short last block (2000 is three blocks of 512 and one of 464), exactly one
    // block, less than one block, and blocks of a single sample.
    const Case cases[] = { { 44100.0, 512, 2000 }, { 48000.0, 64, 64 }, { 96000.0, 1000, 999 }, { 22050.0, 1, 5 } };
    for (const auto& c : cases)
    {
        // A new host for each case, so neither the rate nor collected audio carries over.
        HeadlessHost host(c.rate, c.block);
        EXPECT_EQ(host.processor().hostSampleRate(), c.rate);
        EXPECT_EQ(host.processor().getSampleRate(), c.rate);
        EXPECT_EQ(host.processor().getBlockSize(), c.block);

        host.render(c.total);
        EXPECT_EQ(host.numCollected(), c.total);
        EXPECT_EQ(host.output().getNumChannels(), 2);
        EXPECT_EQ(host.output().getNumSamples(), c.total);
        EXPECT_EQ((int) host.channel(1).size(), c.total);

        host.clearOutput();
        EXPECT_EQ(host.numCollected(), 0);
    }
}

TEST(HeadlessHost, PlayHeadReportsAndAdvancesTheTransport)
{
    TemporaryUserFolder userFolder;
    HeadlessHost host(48000.0, 480);
    auto& t = host.transport();
    t.bpm = 150.0;
    t.ppqPosition = 2.0;
    t.timeSigNumerator = 3;
    t.timeSigDenominator = 4;
    t.playing = true;

    // Starts at 2, so it ends at 4.5, in the second 3/4 bar, which began at 3. The position is a
    // sum of 100 block steps, hence the tolerance in the checks.
    host.render(48000); // one second at 150 bpm: 2.5 quarter notes
    const auto position = host.processor().getPlayHead()->getPosition();
    ASSERT_TRUE(position.hasValue());
    EXPECT_NEAR(*position->getPpqPosition(), 4.5, 1e-9);
    EXPECT_NEAR(*position->getPpqPositionOfLastBarStart(), 3.0, 1e-9);
    EXPECT_EQ(*position->getTimeInSamples(), 48000);
    EXPECT_EQ(*position->getBpm(), 150.0);
    EXPECT_EQ(position->getTimeSignature()->numerator, 3);
    EXPECT_TRUE(position->getIsPlaying());
    EXPECT_FALSE(position->getIsLooping());

    t.playing = false;
    // A stopped transport must hold its position although blocks are still rendered.
    host.render(4800);
    EXPECT_NEAR(*host.processor().getPlayHead()->getPosition()->getPpqPosition(), 4.5, 1e-9);

    t.reportsPosition = false;
    EXPECT_FALSE(host.processor().getPlayHead()->getPosition().hasValue());
}

TEST(HeadlessHost, LoopingTransportWrapsToTheLoopStart)
{
    TemporaryUserFolder userFolder;
    HeadlessHost host(44100.0, 441);
    auto& t = host.transport();
    t.bpm = 120.0; // 2 quarter notes a second
    t.ppqPosition = 7.0;
    t.playing = true;
    t.looping = true;
    t.loopStartPpq = 4.0;
    t.loopEndPpq = 8.0;

    // Each block adds 0.02 quarters, so the wrap comes about halfway through the 100 blocks and
    // the rest plays on from the loop start.
    host.render(44100); // 2 quarters: 7 -> 9, wrapped to 5
    EXPECT_NEAR(t.ppqPosition, 5.0, 1e-9);
    const auto loop = host.processor().getPlayHead()->getPosition()->getLoopPoints();
    ASSERT_TRUE(loop.hasValue());
    EXPECT_EQ(loop->ppqStart, 4.0);
    EXPECT_EQ(loop->ppqEnd, 8.0);
}
} // namespace quillon::test

// Browser previews in the audio callback: played once at their own rate after the master bus and
// the meters, faded out over 5 ms when stopped or replaced, and every clip handed back to the
// message thread, even when the return queue is full for a while.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/ProcessorPlayback.h"

namespace quillon::test
{
namespace
{
// The left channel starts at left and rises by slope per sample, while the right starts at right
// and falls by the same amount. With both at 0 the right channel mirrors the left, and a slope of
// 0 gives two constant levels.
std::unique_ptr<preview::Clip> makeClip(int length, double rate, float left, float right, float slope = 0.0f)
{
    auto clip = std::make_unique<preview::Clip>();
    clip->sampleRate = rate;
    for (int k = 0; k < length; ++k)
    {
        clip->left.push_back(left + slope * (float) k);
        clip->right.push_back(right - slope * (float) k);
    }
    return clip;
}

// The address is taken before the call because playPreviewClip empties the caller's pointer when
// it accepts the clip. The returned pointer owns nothing and serves to recognise the clip when it
// comes back.
preview::Clip* send(QuillonAudioProcessor& processor, std::unique_ptr<preview::Clip> clip)
{
    auto* raw = clip.get();
    processor.playPreviewClip(clip);
    EXPECT_EQ(clip, nullptr) << "the queue took the clip";
    return raw;
}

// What the message thread gets back, in order; the clips are freed.
std::vector<preview::Clip*> takeReturned(QuillonAudioProcessor& processor)
{
    std::vector<preview::Clip*> returned;
    preview::Clip* clip = nullptr;
    while (processor.previewPlayer.retiredClipQueue.tryDequeue(clip))
    {
        returned.push_back(clip);
        // Taking ownership here frees the clip at the end of each pass, so the returned addresses
        // may be compared but must not be dereferenced.
        std::unique_ptr<preview::Clip> owned(clip);
    }
    return returned;
}

// A stop is requested by raising a counter, so the tests have to render afterwards to see its
// effect.
void stopPreview(QuillonAudioProcessor& processor) { processor.previewPlayer.previewStopCount.fetch_add(1); }

// The cast drops the fraction: 44100 * 0.005 is 220.5 and gives 220 samples, 48 kHz gives 240 and
// 96 kHz gives 480.
int fadeLengthAt(double rate) { return (int) (rate * 0.005); }
} // namespace

TEST(QuillonAudioProcessorPreview, AClipPlaysOnceAtItsOwnRateAfterTheMasterBusAndOutsideTheMeters)
{
    struct Case
    {
        double hostRate;
        int blockSize;
        double clipRate;
    };
    const Case cases[] = {
        { 44100.0, 64, 44100.0 },   { 44100.0, 333, 22050.0 }, { 48000.0, 512, 44100.0 },
        { 48000.0, 4096, 96000.0 }, { 96000.0, 1, 48000.0 },   { 96000.0, 1000, 44100.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.hostRate << " Hz, blocks of " << c.blockSize << ", clip at "
                                        << c.clipRate);
        PlayingHost fixture(c.hostRate, c.blockSize);
        auto& processor = fixture.processor;
        auto& host = fixture.host;
        processor.masterBusBypassed.store(false);
        // One block runs with the master bus switched on before the clip is sent. Its output is
        // dropped, so sample 0 of the collected output is the first sample of the preview.
        host.render(c.blockSize);
        host.clearOutput();

        // A ramp: every output sample shows where in the clip it was read.
        constexpr int length = 3000;
        auto* sent = send(processor, makeClip(length, c.clipRate, 0.0f, 0.0f, 1.0e-4f));
        // The step is the distance moved in the clip per host sample. A 22.05 kHz clip at 44.1 kHz
        // moves 0.5 and lasts 6000 samples; a 96 kHz clip at 48 kHz moves 2 and lasts 1500. A
        // broken step is rounded up: 3000 / 0.91875 is 3265.3, so 3266 samples sound.
        const double step = c.clipRate / c.hostRate;
        const int played = (int) std::ceil(length / step);
        // The two extra blocks let the clip run out, so the loop below also checks the silence
        // behind it and the clip can be handed back.
        host.render(played + 2 * c.blockSize);

        for (int i = 0; i < host.numCollected(); ++i)
        {
            const double position = i * step;
            // The position is capped at the last clip sample because a step below 1 reads past it:
            // with a step of 0.5, sample 5999 is at 2999.5 and must hold the value of clip sample
            // 2999.
            const float expected = i < played ? (float) (juce::jmin(position, (double) length - 1.0) * 1.0e-4) : 0.0f;
            ASSERT_NEAR(host.channel(0)[(size_t) i], expected, 2e-6f) << "sample " << i;
            ASSERT_NEAR(host.channel(1)[(size_t) i], -expected, 2e-6f) << "sample " << i;
        }
        EXPECT_EQ(processor.outputLevel[0].load(), 0.0f) << "the meters never see a preview";
        EXPECT_EQ(takeReturned(processor), std::vector<preview::Clip*> { sent });
        EXPECT_FALSE(processor.previewPlayer.previewActive.load());
    }
}

TEST(QuillonAudioProcessorPreview, StoppingOrReplacingAPreviewFadesItOutOver5Milliseconds)
{
    struct Case
    {
        const char* name;
        double rate;
        int blockSize;
        bool replaced;
    };
    const Case cases[] = {
        { "stopped at 44.1 kHz: 220 samples", 44100.0, 100, false },
        { "stopped at 48 kHz", 48000.0, 4096, false },
        { "stopped at 96 kHz", 96000.0, 128, false },
        { "replaced at 44.1 kHz", 44100.0, 64, true },
        { "replaced at 96 kHz", 96000.0, 4096, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PlayingHost fixture(c.rate, c.blockSize);
        auto& processor = fixture.processor;
        auto& host = fixture.host;
        // At 100000 samples the clip is longer than everything rendered in a case, at most 3 *
        // 4096 + 2000 before the replacement is stopped, so it can end only by the stop or the
        // replacement.
        auto* first = send(processor, makeClip(100000, c.rate, 0.5f, 0.25f));
        host.render(3 * c.blockSize);
        EXPECT_TRUE(processor.previewPlayer.previewActive.load());
        EXPECT_FLOAT_EQ(host.channel(0).back(), 0.5f);
        host.clearOutput();

        preview::Clip* second = nullptr;
        if (c.replaced)
            second = send(processor, makeClip(100000, c.rate, 0.125f, 0.125f));
        else
            stopPreview(processor);
        // 2000 samples outlast the longest fade, 480 samples at 96 kHz, so the level after the
        // fade is checked too.
        host.render(2000);

        const int fadeLength = fadeLengthAt(c.rate);
        const float after = c.replaced ? 0.125f : 0.0f;
        for (int i = 0; i < 2000; ++i)
        {
            // The fade is linear and starts at full level: at 44.1 kHz sample 0 has 220/220,
            // sample 219 has 1/220 and sample 220 is silent. A replacement enters at its full
            // level without a fade of its own, so the first left sample is 0.5 + 0.125.
            const float fading = i < fadeLength ? (float) (fadeLength - i) / (float) fadeLength : 0.0f;
            ASSERT_NEAR(host.channel(0)[(size_t) i], 0.5f * fading + after, 1e-6f) << "sample " << i;
            ASSERT_NEAR(host.channel(1)[(size_t) i], 0.25f * fading + (c.replaced ? 0.125f : 0.0f), 1e-6f)
                << "sample " << i;
        }
        EXPECT_EQ(takeReturned(processor), std::vector<preview::Clip*> { first }) << "back once faded";
        EXPECT_EQ(processor.previewPlayer.previewActive.load(), c.replaced);

        if (c.replaced)
        {
            stopPreview(processor);
            host.render(2000);
            EXPECT_EQ(takeReturned(processor), std::vector<preview::Clip*> { second });
            EXPECT_FALSE(processor.previewPlayer.previewActive.load());
        }
        // A stop with nothing playing changes nothing.
        stopPreview(processor);
        // The output is cleared after the stop and before the render, so the peak covers only what
        // an idle player adds.
        host.clearOutput();
        host.render(500);
        EXPECT_EQ(host.peak(), 0.0f);
    }
}

TEST(QuillonAudioProcessorPreview, OfTwoClipsSentWithinOneBlockOnlyTheSecondPlays)
{
    PlayingHost fixture(44100.0, 256);
    auto& processor = fixture.processor;
    auto& host = fixture.host;
    auto* first = send(processor, makeClip(10000, 44100.0, 0.5f, 0.5f));
    // No block runs between the two sends, so both clips wait in the queue when the next callback
    // looks. The first has not sounded yet and therefore leaves no fade under the second, which is
    // at exactly 0.25 from its first sample.
    auto* second = send(processor, makeClip(10000, 44100.0, 0.25f, 0.25f));

    host.render(256);
    EXPECT_EQ(takeReturned(processor), std::vector<preview::Clip*> { first }) << "handed back unplayed";
    for (const float s : host.channel(0))
        ASSERT_FLOAT_EQ(s, 0.25f);
    host.render(10000);
    EXPECT_EQ(takeReturned(processor), std::vector<preview::Clip*> { second });
}

TEST(QuillonAudioProcessorPreview, WhileTheReturnQueueIsFullTheAudioThreadKeepsTheClipsAndHandsThemBackLater)
{
    PlayingHost fixture(44100.0, 64);
    auto& processor = fixture.processor;
    auto& host = fixture.host;

    // More clips than the audio thread can keep: the rest wait in the preview queue.
    std::vector<preview::Clip*> sent;
    // Each clip lasts 50 samples, less than one 64-sample block, so finished clips pile up quickly
    // once they cannot be returned.
    for (int k = 0; k < 12; ++k)
        sent.push_back(send(processor, makeClip(50, 44100.0, 0.01f * (float) (k + 1), 0.0f)));

    // The message thread is busy: the return queue fills with clips of earlier previews.
    std::vector<preview::Clip*> earlier;
    for (;;)
    {
        auto clip = makeClip(1, 44100.0, 0.0f, 0.0f);
        if (! processor.previewPlayer.retiredClipQueue.tryEnqueue(clip.get()))
            break;
        // Ownership is released only after the queue has accepted the address. The clip that is
        // refused stays with its unique_ptr and is freed on leaving the loop.
        earlier.push_back(clip.release());
    }
    ASSERT_EQ(earlier.size(), 31u);

    host.render(64 * 20);
    EXPECT_TRUE(processor.previewPlayer.previewActive.load()) << "clips still wait in the preview queue";
    // Clips still queued after 20 blocks show that the audio thread stops taking new ones when it
    // has no room to keep the old, instead of losing or freeing them.
    const auto waiting = processor.previewPlayer.previewClipQueue.sizeApprox();
    EXPECT_GT(waiting, 0u);
    // The clip taken last played meanwhile.
    const auto& left = host.channel(0);
    EXPECT_TRUE(std::any_of(left.begin(), left.end(), [](float s) { return s > 0.0f; }));

    // The message thread catches up, block by block, until every clip has come back exactly once.
    std::multiset<preview::Clip*> returned;
    // Each round empties the return queue and then runs four blocks, giving the audio thread room
    // and time to pass on what it kept. The last render is followed by one more drain below.
    for (int round = 0; round < 20; ++round)
    {
        for (auto* clip : takeReturned(processor))
            returned.insert(clip);
        host.render(64 * 4);
    }
    for (auto* clip : takeReturned(processor))
        returned.insert(clip);

    // All 43 clips, 12 sent and 31 earlier, were alive together before the first was freed, so
    // their addresses differ. A multiset ignores the order of return but still shows a clip that
    // came back twice or not at all.
    std::multiset<preview::Clip*> expected(sent.begin(), sent.end());
    expected.insert(earlier.begin(), earlier.end());
    EXPECT_EQ(returned, expected);
    EXPECT_FALSE(processor.previewPlayer.previewActive.load());
}

TEST(QuillonAudioProcessorPreview, NotFiniteClipSamplesNeverReachTheHost)
{
    // Both settings are tried because the result must not depend on the master bus processing
    // being active.
    for (const bool masterBypassed : { true, false })
    {
        PlayingHost fixture(48000.0, 512);
        auto& processor = fixture.processor;
        processor.masterBusBypassed.store(masterBypassed);
        auto clip = makeClip(4000, 48000.0, 0.5f, 0.5f);
        clip->left[100] = std::numeric_limits<float>::quiet_NaN();
        clip->right[200] = std::numeric_limits<float>::infinity();
        clip->right[300] = -std::numeric_limits<float>::infinity();
        send(processor, std::move(clip));
        fixture.host.render(4096);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 4000; ++i)
            {
                // The output sample before each bad one is silent as well. That fits a reader that
                // blends a sample with its successor, since even zero times NaN or infinity is
                // NaN. The other channel and all further samples must stay at 0.5.
                const bool bad =
                    (ch == 0 && (i == 99 || i == 100)) || (ch == 1 && (i == 199 || i == 200 || i == 299 || i == 300));
                ASSERT_EQ(fixture.host.channel(ch)[(size_t) i], bad ? 0.0f : 0.5f) << ch << ":" << i;
            }
    }
}
} // namespace quillon::test

// Where the hits of a play land does not depend on what the host did before it played: idle
// blocks of any size, a pre-roll, a release and a new prepare. The engine's control periods start
// with the play, as in an instance that plays at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/ProcessorPlayback.h"

namespace quillon::test
{
namespace
{
// Plays a pad of four hits for two seconds after `before` (the host's cycles while stopped), and
// returns the play's output, both channels one after the other.
std::vector<float> playAfter(double rate, int blockSize, const std::function<void(PlayingHost&)>& before)
{
    PlayingHost fixture(rate, blockSize);
    before(fixture);
    // A short constant sample: silence around each hit makes its start plain to see.
    loadTrackTable(fixture.processor, 1, 1024, "-7 1 1024 1");
    fillPad(fixture.processor, 0, 1, { 0, 3, 8, 13 });
    startPlayingPad(fixture, 0);
    fixture.host.renderSeconds(2.0);
    auto out = fixture.host.channel(0);
    const auto& right = fixture.host.channel(1);
    out.insert(out.end(), right.begin(), right.end());
    return out;
}

// The first sample of each hit: one that sounds after a quiet stretch of the left channel.
std::vector<size_t> onsets(const std::vector<float>& both)
{
    std::vector<size_t> found;
    const size_t half = both.size() / 2;
    // The play starts after silence.
    int64_t lastSounding = -1000;
    for (size_t i = 0; i < half; ++i)
    {
        if (std::abs(both[i]) <= 1e-5f)
            continue;
        if ((int64_t) i - lastSounding > 64)
            found.push_back(i);
        lastSounding = (int64_t) i;
    }
    return found;
}
} // namespace

TEST(PlayStart, HitsLandWhereTheyDoInAnInstanceThatPlaysAtOnce)
{
    const auto idleBlocks = [](int count, int size) {
        return [=](PlayingHost& f) {
            for (int b = 0; b < count; ++b)
                f.host.processBlock(size);
        };
    };
    struct Case
    {
        const char* name;
        double rate;
        int blockSize;
        std::function<void(PlayingHost&)> before;
    };
    const Case cases[] = {
        { "idle blocks, resampled", 48000.0, 1024, idleBlocks(2, 1024) },
        { "a pre-roll cut at the latency", 48000.0, 1024,
          [](PlayingHost& f) {
              f.host.processBlock(961);
              f.host.processBlock(63);
          } },
        { "released and prepared again, then idle", 48000.0, 1024,
          [](PlayingHost& f) {
              f.host.processBlock(1024);
              f.processor.releaseResources();
              f.host.prepare(48000.0, 1024);
              f.host.processBlock(1024);
              f.host.processBlock(700);
          } },
        { "prepared again at a smaller block size, then idle", 48000.0, 1024,
          [](PlayingHost& f) {
              f.host.processBlock(333);
              f.processor.releaseResources();
              f.host.prepare(48000.0, 512);
              f.host.processBlock(512);
              f.host.processBlock(100);
          } },
        { "idle long enough to rest", 48000.0, 1024, idleBlocks(130, 1000) },
        { "idle blocks at the engine's rate", 44100.0, 512, idleBlocks(3, 100) },
        { "idle blocks below the engine's rate", 22050.0, 256, idleBlocks(5, 77) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto fresh = playAfter(c.rate, c.blockSize, [](PlayingHost&) {});
        const auto later = playAfter(c.rate, c.blockSize, c.before);
        ASSERT_EQ(later.size(), fresh.size());
        const auto freshOnsets = onsets(fresh);
        ASSERT_EQ(freshOnsets.size(), 4u) << "the four hits were not heard apart";
        EXPECT_EQ(onsets(later), freshOnsets);
        const auto firstDifference = std::mismatch(later.begin(), later.end(), fresh.begin()).first - later.begin();
        EXPECT_EQ(firstDifference, (std::ptrdiff_t) later.size()) << "the first sample that differs";
    }
}
} // namespace quillon::test

#include <gtest/gtest.h>

#include "engine/mix/RmsLevel.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <random>

// The meters' reading is JUCE's for the same block, to float precision, whatever the length (the
// four running sums and the samples left after them) and the level.
TEST(RmsLevel, ReadsWhatTheBuffersRmsLevelReads)
{
    std::mt19937 rng(5);
    const int lengths[] = { 1, 3, 4, 5, 7, 8, 127, 128, 4097 };
    const float amplitudes[] = { 1e-6f, 0.3f, 1.0f, 40.0f };
    for (const int n : lengths)
        for (const float amplitude : amplitudes)
        {
            SCOPED_TRACE(testing::Message() << n << " samples of up to " << amplitude);
            std::uniform_real_distribution<float> dist(-amplitude, amplitude);
            juce::AudioBuffer<float> buffer(1, n);
            for (int i = 0; i < n; ++i)
                buffer.setSample(0, i, dist(rng));
            const float expected = buffer.getRMSLevel(0, 0, n);
            EXPECT_NEAR(quillon::rmsLevel(buffer.getReadPointer(0), n), expected, expected * 1e-6f);
        }

    // A constant block reads its magnitude; silence reads 0.
    const float constant[] = { -0.5f, -0.5f, -0.5f, -0.5f, -0.5f, -0.5f };
    EXPECT_FLOAT_EQ(quillon::rmsLevel(constant, 6), 0.5f);
    const float silence[9] = {};
    EXPECT_EQ(quillon::rmsLevel(silence, 9), 0.0f);
}

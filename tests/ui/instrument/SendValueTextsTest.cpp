/*
 * Compares the texts shown for send knobs, filter cuts and volume with fixed expectations.
 * valueText turns a knob position from 0 to 1 into the text for its Kind, while the cut and volume
 * functions format ranges of their own. One test ties the resonator's note text to the frequency
 * the engine computes, and another repeats a few texts under a locale with a decimal comma.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/parameters/EffectParameters.h"
#include "support/ScopedNumericLocale.h"
#include "ui/instrument/SendValueTexts.h"

namespace quillon::sendtext
{
namespace
{
const float nan = std::numeric_limits<float>::quiet_NaN();
}

TEST(SendValueTexts, EffectKnobTextsOverTheirRanges)
{
    struct Case
    {
        Kind kind;
        float value;
        const char* text;
    };
    // A position outside 0 to 1 reads like the nearer end, and a NaN percentage reads as 0%. Tone
    // is 16 to the power of the position in kHz, so 0.125 gives 1.41 and 0.830482 gives 10.0. Ring
    // frequency rises in the same way from 20 Hz to 5 kHz, with 20 * sqrt(250) = 316 in the
    // middle.
    const Case cases[] = {
        { Kind::percent, 0.42f, "42%" },
        { Kind::percent, 1.5f, "100%" },
        { Kind::percent, -0.2f, "0%" },
        { Kind::percent, nan, "0%" },
        { Kind::tone, 0.0f, "1.0 kHz" },
        { Kind::tone, 1.0f, "16.0 kHz" },
        { Kind::tone, 0.830482f, "10.0 kHz" },
        { Kind::tone, 0.125f, "1.4 kHz" },
        { Kind::division, 0.0f, "1/32" },
        { Kind::division, 0.6f, "1/8" },
        { Kind::division, 0.8f, "1/8." },
        { Kind::division, 1.0f, "1/4" },
        { Kind::division, 2.0f, "1/4" },
        { Kind::period, 0.0f, "1/16" },
        { Kind::period, 0.5f, "1/4" },
        { Kind::period, 1.0f, "1 bar" },
        { Kind::gateTime, 0.0f, "50 ms" },
        { Kind::gateTime, 0.363636f, "250 ms" },
        { Kind::gateTime, 1.0f, "600 ms" },
        { Kind::note, 0.0f, "C2" },
        { Kind::note, 1.0f / 36.0f, "C#2" },
        { Kind::note, 0.333333f, "C3" },
        { Kind::note, 1.0f, "C5" },
        { Kind::chorusRate, 0.0f, "0.10 Hz" },
        { Kind::chorusRate, 1.0f, "3.00 Hz" },
        { Kind::flangerRate, 0.0f, "0.05 Hz" },
        { Kind::flangerRate, 1.0f, "2.00 Hz" },
        { Kind::ringFrequency, 0.0f, "20 Hz" },
        { Kind::ringFrequency, 0.5f, "316 Hz" },
        { Kind::ringFrequency, 1.0f, "5.0 kHz" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(valueText(c.kind, c.value), c.text) << (int) c.kind << " at " << c.value;
}

TEST(SendValueTexts, ResonatorNoteNamesTheNoteTheEngineRings)
{
    // The engine's resonator runs chromatically from MIDI note 36; the text must name that note.
    for (int step = 0; step <= 36; ++step)
    {
        const float v = (float) step / 36.0f;
        const double hz = effectParametersFor(7, v, 0.0f).p1;
        // Turns the frequency back into a MIDI note: 69 is the A at 440 Hz and an octave is 12
        // notes, so 65.4 Hz at step 0 gives 69 - 33 = 36, which 36 / 12 - 1 names C2. Rounding
        // absorbs the float error.
        const int midi = (int) std::lround(69.0 + 12.0 * std::log2(hz / 440.0));
        static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
        EXPECT_EQ(valueText(Kind::note, v), juce::String(names[midi % 12]) + juce::String(midi / 12 - 1)) << step;
    }
}

TEST(SendValueTexts, CutsAndVolume)
{
    EXPECT_EQ(lowCutText(0.0f), "Off");
    // Just under 0.001 the low cut still counts as off, while 0.001 itself already shows the 20 Hz
    // end of its range.
    EXPECT_EQ(lowCutText(0.0009f), "Off");
    EXPECT_EQ(lowCutText(0.001f), "20 Hz");
    EXPECT_EQ(lowCutText(0.5f), "141 Hz");
    EXPECT_EQ(lowCutText(1.0f), "1.0 kHz");
    EXPECT_EQ(highCutText(1.0f), "Off");
    EXPECT_EQ(highCutText(0.5f), "4.5 kHz");
    EXPECT_EQ(highCutText(0.999f), "19.9 kHz");
    EXPECT_EQ(highCutText(0.0f), "1.0 kHz");
    EXPECT_EQ(hertzText(999.0), "999 Hz");

    EXPECT_EQ(volumeText(-40.0f), "-inf dB");
    EXPECT_EQ(volumeText(-55.0f), "-inf dB");
    EXPECT_EQ(volumeText(-39.9f), "-39.9 dB");
    EXPECT_EQ(volumeText(0.04f), "+0.0 dB");
    EXPECT_EQ(volumeText(-0.04f), "+0.0 dB") << "no negative zero";
    EXPECT_EQ(volumeText(-12.5f), "-12.5 dB");
    EXPECT_EQ(volumeText(6.0f), "+6.0 dB");
}

TEST(SendValueTexts, DecimalsIgnoreTheProcessLocale)
{
    test::ScopedNumericLocale locale;
    // Without that locale on the machine the comparisons would prove nothing about it, so the test
    // is skipped instead of passing.
    if (! locale.isActive())
        GTEST_SKIP() << "the comma-decimal locale is not installed";
    EXPECT_EQ(valueText(Kind::tone, 0.125f), "1.4 kHz");
    EXPECT_EQ(valueText(Kind::chorusRate, 0.0f), "0.10 Hz");
    EXPECT_EQ(volumeText(-12.5f), "-12.5 dB");
}
} // namespace quillon::sendtext

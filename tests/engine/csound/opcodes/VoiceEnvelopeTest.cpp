// The voice's envelope against the engine's linseg and transeg, which drew it before: every
// sample the same to the bit, over segments that end between samples, on a half sample, that
// have no length at all, and notes from the shortest to a long one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <csound/csound.h>

#include "engine/csound/Csound.h"
#include "engine/csound/opcodes/VoiceEnvelope.h"

namespace
{
using quillon::dsp::VoiceEnvelope;

constexpr double envelopeRate = 44100.0;

// Instrument 1 draws the straight envelope (p4 amp, p5 rise, p6 length, p7 end fade), instrument 2
// the bent one (p4 amp, p5 rise, p6 hold, p7 fall, p8 end fade), in the lines the voices had.
const char* const document = R"(<CsoundSynthesizer>
<CsOptions>
-n -d
</CsOptions>
<CsInstruments>
sr = 44100
ksmps = 32
nchnls = 2
0dbfs = 1
instr 1
    aAmp linseg 0, p5, p4, p6 - p5 - p7, p4, p7, 0
    outs aAmp, aAmp
endin
instr 2
    aAmp transeg 0, p5, 0, p4, p6, 0, p4, p7, -5, 0.03 * p4, p8, 0, 0
    outs aAmp, aAmp
endin
</CsInstruments>
<CsScore>
f 0 3600
</CsScore>
</CsoundSynthesizer>
)";

struct Case
{
    const char* name;
    bool bent;
    double amp, rise, second, third, fourth; // straight: length, end fade; bent: hold, fall, end fade
};

// The engine's samples of one note of `periods` control periods.
std::vector<double> engineEnvelope(const Case& c, int periods)
{
    Csound engine;
    EXPECT_TRUE(engine.compile(document));
    EXPECT_TRUE(engine.start());
    char line[256];
    if (c.bent)
        std::snprintf(line, sizeof(line), "i 2 0 3000 %.17g %.17g %.17g %.17g %.17g", c.amp, c.rise, c.second, c.third,
                      c.fourth);
    else
        std::snprintf(line, sizeof(line), "i 1 0 3000 %.17g %.17g %.17g %.17g", c.amp, c.rise, c.second, c.third);
    csoundInputMessage(engine.instance(), line);
    std::vector<double> samples;
    for (int p = 0; p < periods; ++p)
    {
        csoundPerformKsmps(engine.instance());
        const MYFLT* out = csoundGetSpout(engine.instance());
        for (int f = 0; f < 32; ++f)
            samples.push_back(out[2 * f]);
    }
    return samples;
}

// With `holding`, each whole period the envelope holds one value for is taken from holds();
// `held` counts them.
std::vector<double> voiceEnvelope(const Case& c, int periods, bool holding = false, int* held = nullptr)
{
    VoiceEnvelope envelope;
    if (c.bent)
        envelope.startBent(c.amp, c.rise, c.second, c.third, c.fourth, envelopeRate);
    else
        envelope.startStraight(c.amp, c.rise, c.second, c.third, envelopeRate);
    std::vector<double> samples((size_t) periods * 32);
    // Whole periods, and every third one in two pieces: where a call ends is no mark on the curve.
    for (int p = 0; p < periods; ++p)
    {
        double* period = samples.data() + p * 32;
        double value = 0.0;
        if (holding && envelope.holds(32, value))
        {
            std::fill(period, period + 32, value);
            ++*held;
        }
        else if (p % 3 == 2)
        {
            envelope.render(period, 7);
            envelope.render(period + 7, 25);
        }
        else
            envelope.render(period, 32);
    }
    return samples;
}
} // namespace

TEST(VoiceEnvelope, DrawsWhatTheEnginesLinsegAndTransegDrewToTheBit)
{
    const Case cases[] = {
        { "straight, the shortest rise", false, 0.8, 0.0005, 0.3, 0.003 },
        { "straight, a long soft note", false, 0.35, 0.0955, 2.1, 0.003 },
        { "straight, the shortest note", false, 1.0, 0.0032, 0.004, 0.0008 },
        { "straight, segments ending on half samples", false, 0.6, 10.5 / envelopeRate, 200.5 / envelopeRate,
          2.5 / envelopeRate },
        { "straight, silent", false, 0.0, 0.0005, 0.1, 0.003 },
        { "straight, no hold and no end fade", false, 0.5, 0.01, 0.01, 0.0 },
        { "straight, a rise shorter than half a sample", false, 0.9, 0.2 / envelopeRate, 0.05, 0.003 },
        // Holds so short that the step from where the rise ended to its level still moves it.
        { "straight, a hold of one sample", false, 0.7, 0.0032, 0.0032 + 1.0 / envelopeRate + 0.003, 0.003 },
        { "straight, a hold of three samples", false, 0.93, 0.0113, 0.0113 + 3.0 / envelopeRate + 0.003, 0.003 },
        { "bent, a usual decay", true, 0.7, 0.0005, 0.0599, 0.2367, 0.003 },
        { "bent, a slow attack", true, 0.45, 0.0805, 0.04, 0.1, 0.003 },
        { "bent, the shortest note", true, 1.0, 0.0032, 0.00016, 0.0005, 0.0008 },
        { "bent, segments ending on half samples", true, 0.6, 10.5 / envelopeRate, 20.5 / envelopeRate,
          100.5 / envelopeRate, 3.5 / envelopeRate },
        { "bent, no hold", true, 0.3, 0.002, 0.0, 0.05, 0.003 },
        { "bent, a long tail", true, 0.9, 0.0005, 0.4, 1.6, 0.003 },
        { "bent, silent", true, 0.0, 0.0005, 0.02, 0.05, 0.003 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const double length = c.bent ? c.rise + c.second + c.third + c.fourth : c.second;
        // The whole envelope and a little of the end it holds.
        const int periods = (int) (length * envelopeRate / 32) + 4;
        const auto expected = engineEnvelope(c, periods);
        int held = 0;
        for (const bool holding : { false, true })
        {
            SCOPED_TRACE(holding ? "periods it holds taken as one value" : "every value drawn");
            const auto actual = voiceEnvelope(c, periods, holding, &held);
            ASSERT_EQ(actual.size(), expected.size());
            double loudest = 0.0;
            size_t first = actual.size();
            for (size_t i = 0; i < actual.size(); ++i)
            {
                loudest = std::max(loudest, expected[i]);
                if (std::memcmp(&actual[i], &expected[i], sizeof(double)) != 0 && first == actual.size())
                    first = i;
            }
            EXPECT_EQ(first, actual.size())
                << "first differing sample " << first << ": " << actual[first] << " against " << expected[first];
            EXPECT_GE(loudest, c.amp * 0.9) << "the envelope never rose";
        }
        EXPECT_GE(held, 3) << "at least the periods after its end";
    }
}

/*
 * Checks on track 5 that the five display bands lead to the right name, shape, parameter IDs and
 * default values.
 */
#include <gtest/gtest.h>

#include "support/HostParameters.h"
#include "ui/instrument/EqBandTable.h"

namespace quillon
{
TEST(EqBandTable, DisplayBandsMapToTheirParameterSetsWithTheirDefaults)
{
    // Nothing is written to these parameters, so the values read below are their defaults.
    test::HostParameters host;
    struct Case
    {
        int band;
        const char* name;
        EqShape shape;
        const char *freqId, *gainId, *qId;
        float frequency, q;
    };
    // Track 5: display band 2 is the Bell set, band 4 the Eqx set 2, band 3 the Eqx set 3.
    const Case cases[] = {
        { 0, "Low shelf", EqShape::lowShelf, "EqxFreq0_5", "EqxGain0_5", "EqxQ0_5", 100.0f, 0.71f },
        { 1, "Bell 1", EqShape::bell, "EqxFreq1_5", "EqxGain1_5", "EqxQ1_5", 250.0f, 2.0f },
        { 2, "Bell 2", EqShape::bell, "BellFreq5", "BellGain5", "BellQ5", 1000.0f, 2.0f },
        { 3, "Bell 3", EqShape::bell, "EqxFreq3_5", "EqxGain3_5", "EqxQ3_5", 3500.0f, 2.0f },
        { 4, "High shelf", EqShape::highShelf, "EqxFreq2_5", "EqxGain2_5", "EqxQ2_5", 8000.0f, 0.71f },
    };
    // The display order differs from the parameter order: on track 5, band 2 must give BellFreq5
    // and band 4 EqxFreq2_5. A mapping that used the band number as the set number would fail on
    // both.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.band);
        EXPECT_STREQ(eqBandInfo(c.band).name, c.name);
        EXPECT_EQ(eqBandInfo(c.band).shape, c.shape);
        EXPECT_EQ(eqBandParameter(host.parameters, 5, c.band, EqKind::frequency)->getParameterID(), c.freqId);
        EXPECT_EQ(eqBandParameter(host.parameters, 5, c.band, EqKind::gain)->getParameterID(), c.gainId);
        EXPECT_EQ(eqBandParameter(host.parameters, 5, c.band, EqKind::q)->getParameterID(), c.qId);

        const auto values = readEqBand(host.parameters, 5, c.band);
        // Frequency and Q are allowed a small tolerance, but the default gain must be exactly 0.
        EXPECT_NEAR(values.frequency, c.frequency, 0.01f);
        EXPECT_EQ(values.gain, 0.0f);
        EXPECT_NEAR(values.q, c.q, 0.001f);
    }
}
} // namespace quillon

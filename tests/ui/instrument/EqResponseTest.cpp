#include <gtest/gtest.h>

#include "ui/instrument/EqResponse.h"

namespace quillon
{
TEST(EqResponse, EachShapeReachesItsGainWhereItShould)
{
    struct Case
    {
        EqShape shape;
        EqBandValues values;
        double at;
    };
    // A bell at its centre, a low shelf at DC and a high shelf at Nyquist, boosts and cuts alike.
    const Case cases[] = {
        { EqShape::bell, { 1000.0f, 6.0f, 2.0f }, 1000.0 },
        { EqShape::bell, { 250.0f, -9.5f, 0.5f }, 250.0 },
        { EqShape::bell, { 12000.0f, 12.0f, 8.0f }, 12000.0 },
        { EqShape::lowShelf, { 100.0f, 7.0f, 0.71f }, 0.0 },
        { EqShape::lowShelf, { 40.0f, -12.0f, 0.71f }, 0.0 },
        { EqShape::highShelf, { 8000.0f, 5.0f, 0.71f }, 22050.0 },
        { EqShape::highShelf, { 16000.0f, -3.0f, 2.0f }, 22050.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (int) c.shape << " " << c.values.frequency << " Hz " << c.values.gain);
        const EqBandResponse band(c.shape, c.values);
        EXPECT_NEAR(band.levelDb(c.at), c.values.gain, 0.01);
    }

    // Far from its frequency a band is flat; a shelf's other side stays at 0 dB.
    EXPECT_NEAR(EqBandResponse(EqShape::bell, { 1000.0f, 6.0f, 2.0f }).levelDb(40.0), 0.0, 0.05);
    EXPECT_NEAR(EqBandResponse(EqShape::lowShelf, { 100.0f, 7.0f, 0.71f }).levelDb(10000.0), 0.0, 0.05);
    EXPECT_NEAR(EqBandResponse(EqShape::highShelf, { 8000.0f, 5.0f, 0.71f }).levelDb(50.0), 0.0, 0.05);
}

TEST(EqResponse, BandsUnderAFiftiethOfADecibelAddNothingAndTheCurveIsTheSum)
{
    EXPECT_EQ(EqBandResponse(EqShape::bell, { 1000.0f, 0.049f, 8.0f }).levelDb(1000.0), 0.0);
    EXPECT_EQ(EqBandResponse(EqShape::lowShelf, { 100.0f, -0.049f, 0.71f }).levelDb(0.0), 0.0);
    EXPECT_NEAR(EqBandResponse(EqShape::bell, { 1000.0f, 0.05f, 8.0f }).levelDb(1000.0), 0.05, 1e-4);

    std::array<EqBandValues, kNumEqDisplayBands> values { { { 100.0f, 0.0f, 0.71f },
                                                            { 250.0f, 3.0f, 2.0f },
                                                            { 1000.0f, -4.0f, 2.0f },
                                                            { 3500.0f, 0.01f, 2.0f },
                                                            { 8000.0f, 6.0f, 0.71f } } };
    // Each display band takes its own shape: bell 2 cuts at 1 kHz, the high shelf lifts the top.
    const auto bands = makeEqBandResponses(values);
    EXPECT_NEAR(eqCurveLevelDb(bands, 20.0), 0.0, 0.1);
    EXPECT_NEAR(eqCurveLevelDb(bands, 1000.0), -4.0 + bands[1].levelDb(1000.0) + bands[4].levelDb(1000.0), 1e-9);
    EXPECT_NEAR(eqCurveLevelDb(bands, 1000.0), -4.0, 0.3);
    EXPECT_NEAR(eqCurveLevelDb(bands, 22050.0), 6.0, 0.05);
    EXPECT_EQ(eqCurveLevelDb(makeEqBandResponses({}), 1000.0), 0.0) << "all flat";
}
} // namespace quillon

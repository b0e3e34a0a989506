/*
 * Checks the stamps, one per track and layer, that say from which frame on a layer may be used
 * again. The tests set the engine's frame counter and stamps by hand, without starting it, then
 * look at which layer a search picks and which stamps a switch or a playing note leaves behind. A
 * layer is free once the frame counter has reached its stamp.
 */
#include <gtest/gtest.h>

#include "engine/csound/Csound.h"
#include "engine/csound/LayerReservations.h"

namespace quillon::test
{
namespace
{
// Fills from layer 0 upwards. The callers pass eight stamps, a full row; a shorter list would
// leave old stamps in the later layers.
void setStamps(Csound& engine, int track, std::initializer_list<int64_t> stamps)
{
    int layer = 0;
    for (auto s : stamps)
        engine.layerFreeAt[track][layer++].store(s);
}
} // namespace

TEST(LayerReservations, AFreeLayerIsSoughtAfterTheCurrentOneWrappingAroundAndNeverIsTheCurrentOne)
{
    Csound engine;
    engine.framesPerformed.store(1000);

    struct Case
    {
        std::initializer_list<int64_t> stamps;
        int current;
        int found;
    };
    // With current 5 in the fourth row, the search passes 6 and 7, both held until 2000, and wraps
    // to 0. In the last row every stamp is one frame ahead of 1000, so nothing is found.
    const Case cases[] = {
        { { 0, 0, 0, 0, 0, 0, 0, 0 }, 0, 1 },
        { { 0, 0, 0, 0, 0, 0, 0, 0 }, 7, 0 },
        { { 0, 2000, 2000, 1000, 0, 0, 0, 0 }, 0, 3 }, // exactly at its stamp a layer is free
        { { 0, 2000, 2000, 2000, 2000, 2000, 2000, 2000 }, 5, 0 },
        { { 0, 2000, 2000, 2000, 2000, 2000, 2000, 2000 }, 0, -1 }, // the current layer is never taken
        { { 1001, 1001, 1001, 1001, 1001, 1001, 1001, 1001 }, 3, -1 },
    };
    for (const auto& c : cases)
    {
        setStamps(engine, 4, c.stamps);
        EXPECT_EQ(layers::findFreeLayer(engine, 4, c.current), c.found) << "from " << c.current;
    }
}

TEST(LayerReservations, ASwitchHoldsTheNewLayerBrieflyAndTheOldOneForTheRingOutWithoutLoweringEither)
{
    Csound engine;
    engine.framesPerformed.store(5000);

    engine.layerFreeAt[2][1].store(0);
    engine.layerFreeAt[2][0].store(0);
    // Layer 1 is the new one and layer 0 the old. The old one's 11026 frames are a quarter second
    // at 44100 Hz, 11025, plus one.
    layers::holdAfterSwitch(engine, 2, 1, 0);
    EXPECT_EQ(engine.layerFreeAt[2][1].load(), 5000 + 256);
    EXPECT_EQ(engine.layerFreeAt[2][0].load(), 5000 + 11026);

    engine.layerFreeAt[2][3].store(90000);
    engine.layerFreeAt[2][4].store(90000);
    // Both stamps already lie beyond 5256 and 16026, so they have to stay.
    layers::holdAfterSwitch(engine, 2, 3, 4);
    EXPECT_EQ(engine.layerFreeAt[2][3].load(), 90000);
    EXPECT_EQ(engine.layerFreeAt[2][4].load(), 90000);
    EXPECT_EQ(engine.layerFreeAt[3][0].load(), 0) << "other tracks are untouched";
}

TEST(LayerReservations, APlayingNoteHoldsItsLayerPastItsEndAndReleasesTheOthersSoon)
{
    Csound engine;
    engine.framesPerformed.store(10000);

    struct Case
    {
        double seconds;
        int64_t otherBefore;
        int64_t playedBefore;
        int64_t played;
        int64_t other;
    };
    // For 0.5 seconds the hold is (4 + 0.25) * 44100 = 187425 frames, plus one. The other layers
    // end at the smaller of their old stamp and 10000 + 11026 = 21026: 900000 comes down, 15000
    // stays.
    const Case cases[] = {
        // hold = now + int((seconds / 0.125 + 0.25) * 44100) + 1: the slowest the engine plays
        { 1.0, 0, 0, 10000 + 363825 + 1, 0 },
        { 0.5, 900000, 0, 10000 + 187425 + 1, 10000 + 11026 },
        { 0.0, 15000, 800000, 800000, 15000 }, // never lowered on the played layer, never raised on others
    };
    for (const auto& c : cases)
    {
        for (int k = 0; k < 8; ++k)
            engine.layerFreeAt[7][k].store(c.otherBefore);
        // Must follow the loop, which also wrote the other layers' stamp into layer 2.
        engine.layerFreeAt[7][2].store(c.playedBefore);

        markTrackPlaying(engine, 7, 2, c.seconds);

        EXPECT_EQ(engine.layerFreeAt[7][2].load(), c.played) << c.seconds;
        for (int k = 0; k < 8; ++k)
        {
            if (k == 2)
                continue;
            EXPECT_EQ(engine.layerFreeAt[7][k].load(), c.other) << c.seconds << " layer " << k;
        }
    }

    // A track or layer outside the table changes nothing and reaches no memory it does not own.
    markTrackPlaying(engine, 12, 0, 1.0);
    // Here the track is valid and the layer is one past the last, 7; the call above has it the
    // other way round.
    markTrackPlaying(engine, 0, 8, 1.0);
    markTrackPlaying(engine, -1, -1, 1.0);
    EXPECT_EQ(engine.layerFreeAt[0][0].load(), 0);
}
} // namespace quillon::test

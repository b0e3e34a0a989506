#include <gtest/gtest.h>

#include "engine/csound/CsoundEngineOutput.h"

TEST(CsoundEngineOutput, AMarkedLayerIsHeldForTheNoteAndTheOtherLayersAreReleased)
{
    Csound csound;
    quillon::engine::CsoundEngineOutput output (csound);
    csound.framesPerformed.store (1000);
    csound.tableFrames[3][2] = 777;
    for (int k = 0; k < quillon::kNumSampleLayers; ++k)
        csound.layerFreeAt[3][k].store (50000);
    csound.layerFreeAt[3][2].store (100);

    output.markTrackPlaying (3, 2, 0.5);

    EXPECT_EQ (output.tableFrames (3, 2), 777);
    EXPECT_EQ (output.tableFrames (12, 0), 0);
    EXPECT_EQ (output.tableFrames (0, -1), 0);
    EXPECT_EQ (csound.layerFreeAt[3][2].load(), 1000 + (int64_t) ((0.5 / 0.125 + 0.25) * 44100) + 1);
    for (int k : { 0, 1, 3, 7 })
        EXPECT_EQ (csound.layerFreeAt[3][k].load(), 1000 + 11026);
    EXPECT_EQ (csound.layerFreeAt[4][2].load(), 0) << "other tracks are left alone";

    // A stamp already later stays; out-of-range tracks change nothing.
    csound.layerFreeAt[3][2].store (900000);
    output.markTrackPlaying (3, 2, 0.1);
    EXPECT_EQ (csound.layerFreeAt[3][2].load(), 900000);
    output.markTrackPlaying (12, 0, 1.0);

    // Not started: an event goes nowhere and does not crash.
    const double note[] { 2, 0, 0.5, 1, 1, 0, 0, 0, 0, 0 };
    output.sendScoreEvent (note, 10);
}

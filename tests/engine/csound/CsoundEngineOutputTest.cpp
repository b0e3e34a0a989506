#include <gtest/gtest.h>

#include "engine/csound/CsoundEngineOutput.h"
#include "support/OrchestraRender.h"

TEST(CsoundEngineOutput, AMarkedLayerIsHeldForTheNoteAndTheOtherLayersAreReleased)
{
    Csound csound;
    quillon::engine::CsoundEngineOutput output(csound);
    csound.framesPerformed.store(1000);
    csound.tableFrames[3][2] = 777;
    for (int k = 0; k < quillon::kNumSampleLayers; ++k)
        csound.layerFreeAt[3][k].store(50000);
    csound.layerFreeAt[3][2].store(100);

    output.markTrackPlaying(3, 2, 0.5);

    EXPECT_EQ(output.tableFrames(3, 2), 777);
    EXPECT_EQ(output.tableFrames(12, 0), 0);
    EXPECT_EQ(output.tableFrames(0, -1), 0);
    EXPECT_EQ(csound.layerFreeAt[3][2].load(), 1000 + (int64_t) ((0.5 / 0.125 + 0.25) * 44100) + 1);
    for (int k : { 0, 1, 3, 7 })
        EXPECT_EQ(csound.layerFreeAt[3][k].load(), 1000 + 11026);
    EXPECT_EQ(csound.layerFreeAt[4][2].load(), 0) << "other tracks are left alone";

    // A stamp already later stays; out-of-range tracks change nothing.
    csound.layerFreeAt[3][2].store(900000);
    output.markTrackPlaying(3, 2, 0.1);
    EXPECT_EQ(csound.layerFreeAt[3][2].load(), 900000);
    output.markTrackPlaying(12, 0, 1.0);

    // Not started: an event goes nowhere and does not crash.
    const double note[] { 2, 0, 0.5, 1, 1, 0, 0, 0, 0, 0 };
    output.sendScoreEvent(note, 10);
}

namespace
{
// Each note sounds its p-fields, instrument and start (it starts at the period it sounds from), so
// two engines give the same output only when they were given the same events at the same periods.
const char* const fieldsOrchestra =
    "<CsoundSynthesizer>\n<CsOptions>\n{{CSOPTIONS}}\n</CsOptions>\n<CsInstruments>\n"
    "sr = 44100\nksmps = 32\nnchnls = 2\n0dbfs = 1\n"
    "instr 1, 2\n"
    "    outs a(p1 + p3 * 3 + p4 * 5 + p5 * 7 + p6 * 11), a(p7 + p8 * 3 + p9 * 5 + p10 * 7)\n"
    "endin\n"
    "instr 20, 99, 100, 201, 202, 203, 211, 212, 213, 214, 221, 222, 223, 224, 225, 230\n"
    "endin\n"
    "</CsInstruments>\n<CsScore>\n";
} // namespace

TEST(CsoundScoreEvents, PFieldsReachTheEngineAsCsoundsOwnEventCallPutsThem)
{
    // Sent in turn, a period or more apart: fewer fields after more (the rest must read 0), a start
    // later in the period list, held notes and a fractional one turned off by its negative number,
    // and events the engine refuses (too few fields, no such instrument, none at all).
    struct Event
    {
        std::vector<double> p;
        int periodsAfter;
    };
    const Event events[] = {
        { { 1, 0, 0.01, 0.5 }, 1 },
        { { 1, 0.002, 0.005, 0.25, 0.125, 1, 2, 3, 4, 5 }, 2 },
        { { 2, 0, 0.003, 0.1 }, 0 },
        { { 2, 0, -1, 0.1, 0.2 }, 3 },
        { { 2.1, 0, -1, 0.3, 0, 0, 0.5 }, 2 },
        { { -2.1, 0, 0 }, 2 },
        { { 1, 0 }, 1 },
        { { 9, 0, 0.01, 1 }, 1 },
        { {}, 1 },
        { { 1, 0, 0.004 }, 6 },
    };

    const auto loader = [] { return juce::String(fieldsOrchestra); };
    quillon::test::OrchestraRender sent(loader), reference(loader);
    ASSERT_TRUE(sent.started());
    ASSERT_TRUE(reference.started());
    quillon::test::Rendered ours, theirs;
    for (const auto& e : events)
    {
        sent.engine().sendScoreEvent(e.p.data(), (int) e.p.size());
        if (! e.p.empty())
            csoundScoreEvent(reference.engine().instance(), 'i', e.p.data(), (long) e.p.size());
        const double seconds = (e.periodsAfter + 0.5) * 32 / quillon::test::OrchestraRender::rate;
        sent.renderInto(ours, seconds);
        reference.renderInto(theirs, seconds);
    }

    ASSERT_EQ(ours.size(), theirs.size());
    EXPECT_GT(theirs.peak(), 1.0f) << "the notes sounded";
    for (std::size_t i = 0; i < ours.size(); ++i)
    {
        ASSERT_EQ(ours.left[i], theirs.left[i]) << "frame " << i;
        ASSERT_EQ(ours.right[i], theirs.right[i]) << "frame " << i;
    }
}

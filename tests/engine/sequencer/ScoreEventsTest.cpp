/*
 * Checks the events that the sequencer sends to its sound engine, as lists of numbers (p-fields)
 * and as text. Some tests play a cued beat through a SequencerRig and look at what its recording
 * engine received; others call the functions that build or send events directly. In the vectors
 * index 0 is p1, so p11 is found at index 10. A track's instrument number is the track plus 2,
 * both as p1 of its note and as p4 of an event that cuts it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/sequencer/ScoreEventText.h"
#include "engine/sequencer/ScoreEvents.h"
#include "model/LockParameters.h"
#include "support/ScopedNumericLocale.h"
#include "support/SequencerRig.h"

using namespace quillon::engine;
using quillon::test::noteAt;
using quillon::test::SequencerRig;

namespace
{
std::vector<double> zeros(std::size_t n) { return std::vector<double>(n, 0.0); }

std::vector<double> concat(std::vector<double> a, const std::vector<double>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Drops the text of each event, so that a whole run of events can be compared with one expected
// list.
std::vector<std::vector<double>> pfieldsOf(const std::vector<quillon::test::ScoreEventRecord>& events)
{
    std::vector<std::vector<double>> all;
    for (const auto& e : events)
        all.push_back(e.p);
    return all;
}

// A zero byte means no lock, so a note built with these has zeros in p11 to p25.
const uint8_t noLocks[quillon::kNumLockParameters] = {};
} // namespace

// The 25 fields are p1 = 2 for track 0, start 0, 0.5 s for 22050 frames at 44100 Hz, p4 = 1 and
// table 1, then five zeros for the region and 15 for the locks. No cut event comes before the
// note, as the track is in no group with others.
TEST(ScoreEvents, AKickHitIsOneNoteOfTheWholeSampleWhichCutsItsTrackItself)
{
    SequencerRig rig;
    rig.setTrack(0, 0, { noteAt(0, 127) });
    rig.cue(0);
    rig.runBlock(64);

    const std::vector<double> note = concat({ 2, 0, 0.5, 1, 1, 0, 0, 0, 0, 0 }, zeros(15));
    EXPECT_EQ(pfieldsOf(rig.engine.events), (std::vector<std::vector<double>> { note }));
    EXPECT_EQ(rig.engine.events[0].text.rfind("i 2 0 0.5 1 1 0 0", 0), 0u);
    EXPECT_EQ(rig.engine.marks, 1);
}

TEST(ScoreEvents, HitsOfATrackInAChokeGroupCutTheOtherTracksOfTheGroupFirst)
{
    SequencerRig rig;
    rig.settings.chokeGroup[4] = 1; // HAT
    rig.settings.chokeGroup[5] = 1; // O HAT
    // Track 7 is in another group, so a cut sent to it would show as a third event.
    rig.settings.chokeGroup[7] = 2;
    rig.settings.trackLayer[4] = 3;
    rig.setTrack(0, 4, { noteAt(0, 127) });
    rig.cue(0);
    rig.runBlock(64);

    const auto all = pfieldsOf(rig.engine.events);
    ASSERT_EQ(all.size(), 2u) << "a cut of the other track of the group, then the note (it cuts its own track)";
    // Instrument 1 does the cutting; p4 = 7 names track 5 by its instrument number, 5 + 2.
    EXPECT_EQ(all[0], (std::vector<double> { 1, 0, 0.01, 7 }));
    EXPECT_EQ(all[1][0], 6);
    EXPECT_EQ(all[1][4], 4 * 8 + 3 + 1) << "table of track 4, layer 3";
}

// The sequencer keeps its own account of the hit apart from the engine: with no engine note sent,
// the track still counts as sounding and one note-off is still waiting for it.
TEST(ScoreEvents, NoEngineNoteWithoutASampleOrARunningEngineButTheTrackStillSounds)
{
    struct Case
    {
        const char* name;
        int frames;
        bool running;
    };
    const Case cases[] { { "empty table", 0, true }, { "engine not running", 22050, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SequencerRig rig;
        rig.engine.frames[0][0] = c.frames;
        rig.engineRunning = c.running;
        rig.setTrack(0, 0, { noteAt(0, 127) });
        rig.cue(0);
        rig.runBlock(64);
        EXPECT_TRUE(rig.engine.events.empty());
        EXPECT_TRUE(rig.player.sounding[0].load());
        EXPECT_EQ(rig.player.pendingNoteOffCount(0), 1u);
    }
}

// Frames come from the region's fractions: 0.25 to 0.75 of 1000 gives 250 to 750, and 500 / 44100
// s. A start of 0.999 with an end before it is pulled back to 995, which leaves 5 frames up to
// 1000. A loop lasts its quarter notes instead of its frames: 16 * 60 / 120 = 8 s. Tempo 0 counts
// as 1 here, so 4 quarter notes last 240 s.
TEST(ScoreEvents, TheRegionSetsTheDurationAndTheFrames)
{
    struct Case
    {
        const char* name;
        quillon::sample::Region region;
        int frames;
        int loopQuarterNotes;
        double bpm;
        std::vector<double> p3to10;
    };
    // In p3to10 the fourth and fifth values are the first and last frame, then come the reverse
    // and loop flags. A plain whole sample has 0 and 0 as its frames, while a reversed or looping
    // one has them written out as 0 and 1000.
    const Case cases[] {
        { "whole sample", {}, 22050, 32, 120.0, { 0.5, 1, 1, 0, 0, 0, 0, 0 } },
        { "a quarter to three quarters",
          { 0.25f, 0.75f, false, false },
          1000,
          32,
          120.0,
          { 500.0 / 44100.0, 1, 1, 250, 750, 0, 0, 0 } },
        { "start past the end",
          { 0.999f, 0.2f, false, false },
          1000,
          32,
          120.0,
          { 5.0 / 44100.0, 1, 1, 995, 1000, 0, 0, 0 } },
        { "reversed whole sample",
          { 0.0f, 1.0f, true, false },
          1000,
          32,
          120.0,
          { 1000.0 / 44100.0, 1, 1, 0, 1000, 1, 0, 0 } },
        { "looping four bars at 120", { 0.0f, 1.0f, false, true }, 1000, 16, 120.0, { 8.0, 1, 1, 0, 1000, 0, 1, 0 } },
        { "looping at tempo 0", { 0.5f, 1.0f, false, true }, 1000, 4, 0.0, { 240.0, 1, 1, 500, 1000, 0, 1, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto span = noteSpan(c.region, c.frames, c.loopQuarterNotes, c.bpm);
        const auto p = notePFields(0, 0, 127, span, noLocks);
        EXPECT_EQ(std::vector<double>(p.begin() + 2, p.begin() + 10), c.p3to10);
    }
}

TEST(ScoreEvents, LockBytesBecomeValuesAboveTwoAndZeroMeansNoLock)
{
    using namespace quillon::locks; // lock parameter numbers
    struct Case
    {
        int parameter;
        uint8_t byte;
        double pfield;
    };
    // Pitch bytes 1, 128 and 255 give 1, 2 and 3, which fits 2 + (byte - 128) / 127. Drive, low,
    // mid and high give 0 even with a byte set, and parameter 15 is one past the last lock, so it
    // gives 0 as well.
    const Case cases[] {
        { kLockPitch, 255, 3.0 },   { kLockPitch, 128, 2.0 },  { kLockPitch, 1, 1.0 }, { kLockVolume, 1, 0.1 },
        { kLockVolume, 255, 2.25 }, { kLockFilter, 255, 3.0 }, { kLockPan, 1, 1.0 },   { kLockPitch, 0, 0.0 },
        { kLockDrive, 200, 0.0 },   { kLockLow, 17, 0.0 },     { kLockMid, 255, 0.0 }, { kLockHigh, 1, 0.0 },
        { kLockDecay, 1, 2.05 },    { kLockSend3, 255, 3.0 },  { 15, 100, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "parameter " << c.parameter << ", byte " << (int) c.byte);
        EXPECT_NEAR(lockPField(c.parameter, c.byte), c.pfield, 1e-6);
    }

    // Locked values reach p11..p25 in lock order.
    uint8_t locks[quillon::kNumLockParameters] = {};
    locks[kLockPitch] = 255;
    locks[kLockVolume] = 1;
    const auto p = notePFields(0, 0, 100, {}, locks);
    // Pitch lands in p11 (index 10) and volume in p16 (index 15); the unlocked p12 between them
    // stays 0.
    EXPECT_EQ(p[10], 3.0);
    EXPECT_NEAR(p[15], 0.1, 1e-12);
    EXPECT_EQ(p[11], 0.0);
}

TEST(ScoreEvents, ScoreTextUsesAPointWhateverTheLocaleAndReadsBackExactly)
{
    quillon::test::ScopedNumericLocale comma;
    if (! comma.isActive())
        GTEST_SKIP() << "blocked: no comma-decimal locale on this machine";
    // Proves that the comma locale really is in force; without it the test would pass even for
    // text written with printf.
    ASSERT_EQ(quillon::test::ScopedNumericLocale::printfHalf(), "0,5");

    ScoreEventText text;
    // 1.0 / 12.0 + 2.0 needs all 17 digits to read back as the same double, and 1e-7 has to come
    // out without an exponent.
    text.add(2).add(0).add(0.5).add(-1.9).add(1.0 / 12.0 + 2.0).add(1e-7);
    EXPECT_STREQ(text.get(), "i 2 0 0.5 -1.9 2.0833333333333335 0.0000001");
    EXPECT_TRUE(text.isComplete());
}

// 200 numbers of nine characters, with their spaces, take about 2000 characters, more than the
// buffer holds. The text then reports itself incomplete but stays terminated within its capacity,
// and sendScoreEvent drops the whole event, since one cut short could still be read as a valid
// event with other values.
TEST(ScoreEvents, AScoreTextThatWouldNotFitIsNeverSentCut)
{
    ScoreEventText text;
    for (int i = 0; i < 200; ++i)
        text.add(1234.5678);
    EXPECT_FALSE(text.isComplete());
    EXPECT_LT(text.length(), ScoreEventText::capacity);
    EXPECT_EQ(std::strlen(text.get()), (std::size_t) text.length());

    quillon::test::RecordingEngineOutput engine;
    std::vector<double> many(200, 1234.5678);
    sendScoreEvent(engine, many.data(), (int) many.size());
    EXPECT_TRUE(engine.events.empty());
}

// The effects event (209) comes first, then one cut for each looping track: p4 is 4 for track 2
// and 13 for track 11. Track 5 is reversed but does not loop, so it gets no cut.
TEST(ScoreEvents, StopEventsStopTheEffectsThenCutEveryLoopingTrack)
{
    std::array<quillon::sample::Region, quillon::kNumTracks> regions {};
    regions[2].loop = true;
    regions[11].loop = true;
    regions[5].reverse = true;

    quillon::test::RecordingEngineOutput engine;
    sendStopEvents(engine, regions);
    EXPECT_EQ(pfieldsOf(engine.events),
              (std::vector<std::vector<double>> { { 209, 0, 0.01 }, { 1, 0, 0.01, 4 }, { 1, 0, 0.01, 13 } }));
}

// At step 5, row 0 is inside a run over steps 4 to 7: p4 = 3 counts the steps left with this one
// (5, 6, 7), and p5 = 1 as step 4 came before. With a window of 6 steps the run ends after step 5,
// so p4 is 1. Row 1 has an effect but no active step, so it sends nothing.
TEST(ScoreEvents, StepEffectsSendOneEventPerActiveRowWithItsRunAndPreset)
{
    quillon::FXRackSettings rack;
    rack.rowEffect = { quillon::kFXRepeat, quillon::kFXPitch, 12, quillon::kFXTapeStop };
    quillon::BeatFXRows rows {};
    for (int s = 4; s <= 7; ++s)
        rows[0][(std::size_t) s] = 2;
    rows[2][5] = 1;
    rows[3][5] = 3;

    struct Case
    {
        const char* name;
        int step;
        int count;
        bool muted;
        bool row3On;
        std::vector<std::vector<double>> events;
    };
    // A cell holds the preset number counted from 1, with 0 for an empty step, so the value 2 in
    // row 0 takes presets[...][1] and is sent as 2 in p6.
    const auto repeat2 = rack.presets[quillon::kFXRepeat][1];
    const auto ring1 = rack.presets[quillon::kFXRingMod][0];
    const auto tape3 = rack.presets[quillon::kFXTapeStop][2];
    const std::vector<double> runOf3 { 205,        0,          0.125,      3,          1,          2,
                                       repeat2[0], repeat2[1], repeat2[2], repeat2[3], repeat2[4], 0.01 };
    const std::vector<double> ringMod {
        219, 0, 0.125, 1, 0, 1, ring1[0], ring1[1], ring1[2], ring1[3], ring1[4], 0.01
    };
    const std::vector<double> tape { 206, 0, 0.125, 1, 0, 3, tape3[0], tape3[1], tape3[2], tape3[3], tape3[4], 0.01 };

    const Case cases[] {
        { "step 5, every row", 5, 128, false, true, { runOf3, ringMod, tape } },
        { "row 3 off", 5, 128, false, false, { runOf3, ringMod } },
        { "run cut by the window",
          5,
          6,
          false,
          true,
          { { 205, 0, 0.125, 1, 1, 2, repeat2[0], repeat2[1], repeat2[2], repeat2[3], repeat2[4], 0.01 },
            ringMod,
            tape } },
        { "step past the window", 6, 6, false, true, {} },
        { "negative step", -1, 128, false, true, {} },
        { "muted rack", 5, 128, true, true, {} },
        { "empty step", 9, 128, false, true, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case changes its own copy, so a muted rack or a row turned off does not carry over
        // to the next case.
        auto settings = rack;
        settings.muted = c.muted;
        settings.rowOn[3] = c.row3On;
        quillon::test::RecordingEngineOutput engine;
        applyStepFX(rows, settings, c.count, c.step, { 0.125, 0.01, engine });
        const auto all = pfieldsOf(engine.events);
        // Stops here on a different count, as the loop below uses the same index for both lists.
        ASSERT_EQ(all.size(), c.events.size());
        for (std::size_t k = 0; k < all.size(); ++k)
            for (std::size_t j = 0; j < all[k].size(); ++j)
                EXPECT_FLOAT_EQ((float) all[k][j], (float) c.events[k][j]) << "event " << k << ", p" << j + 1;
    }
}

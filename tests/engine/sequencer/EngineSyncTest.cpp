// How a pad's steps become the engine's hits and notes: swing, offsets, ratchets, the loop window
// and the ticks of each note.
#include <gtest/gtest.h>

#include <memory>

#include "engine/sequencer/EngineSync.h"
#include "engine/sequencer/SwingTiming.h"
#include "support/EventBuilders.h"

namespace quillon::test
{
namespace
{
// Expected values of one engine::TimedHit. A step is 24 units long, so a bar is 384, and start and
// nextStart count from the first step of the window, not of the pad.
struct Hit
{
    double start;
    // Start of the hit that follows in time order, whichever step it comes from. The last hit gets
    // the window end instead, 384 for steps 0 to 15.
    double nextStart;
    // The room left in the step, divided by the ratchet count, and cut at nextStart when the
    // following hit comes sooner. An offset does not shorten it: step 1 with offset 20 starts at
    // 44 and still has 24.
    double length;
    int velocity;
    // Relative to the window: with a window of steps 32 to 63, the pad's step 63 is reported as
    // 31.
    int step;
    int repeat;
};

void expectHits(const std::vector<engine::TimedHit>& actual, const std::vector<Hit>& expected, const char* name)
{
    // A failed ASSERT leaves only this helper, so the indexing below stays in range and the
    // caller's loop still goes on to its other cases.
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (size_t i = 0; i < actual.size(); ++i)
    {
        // Starts such as 28.8 have no exact binary form, so times are compared with a tolerance,
        // while velocity, step and repeat must match exactly.
        EXPECT_NEAR(actual[i].start, expected[i].start, 1e-9) << name << " hit " << i;
        EXPECT_NEAR(actual[i].nextStart, expected[i].nextStart, 1e-9) << name << " hit " << i;
        EXPECT_NEAR(actual[i].length, expected[i].length, 1e-9) << name << " hit " << i;
        EXPECT_EQ(actual[i].velocity, expected[i].velocity) << name << " hit " << i;
        EXPECT_EQ(actual[i].step, expected[i].step) << name << " hit " << i;
        EXPECT_EQ(actual[i].repeat, expected[i].repeat) << name << " hit " << i;
    }
}

// The lock window of a pad, zeroed; large, so kept off the stack.
struct LockWindow
{
    locks::Lane lanes {};
};

// Times in ticks, 1000 to a unit of Hit, so a step is 24000. The note-off comes 250 ticks before
// the next hit's start or the window end, while end is counted from the note's own start. Either
// can come first: the ratchet of three has 55750 against 72000 on its first note and 383750
// against 72000 on its last.
struct NoteTicks
{
    int64_t start;
    int64_t noteOff;
    int64_t end;
    int velocity;
};

// Builds the lists of all tracks with default MIDI file settings. The bars count from 0 and both
// ends are included; lanes must already be laid out from the window's first step.
std::array<engine::EventList, kNumTracks> notesOf(const BeatTracks& tracks, int startBar, int endBar,
                                                  const SwingSettings& swing, const locks::Lane& lanes)
{
    // A different pitch for each track, so that a note built with another track's pitch shows up:
    // track 3 must give 43.
    std::array<int, kNumTracks> pitches {};
    for (int t = 0; t < kNumTracks; ++t)
        pitches[(size_t) t] = 40 + t;
    return makeTrackNoteEvents(MidiFileSettings {}, pitches, tracks, startBar, endBar, swing, lanes);
}
} // namespace

TEST(EngineSync, ExpandsStepsIntoHitsWithSwingOffsetsAndRatchets)
{
    struct Case
    {
        const char* name;
        BeatEventList events;
        // Both ends belong to the window. A last step before the first, as in 16 to 15, is an
        // empty window and gives no hits.
        int firstStep, lastStep;
        // Added to odd steps only, in units of Hit: 4.8 moves step 1 from 24 to 28.8 and leaves
        // 19.2 of the step, which a ratchet of two splits into 9.6 each.
        double delay;
        // Decides whether offsets count: when true they are ignored on even and odd steps alike,
        // so offset 7 on step 0 still starts at 0.
        bool swingOn;
        std::vector<Hit> expected;
    };
    // Ratchet repeats after the first hit play at 85 percent, rounded down: 127 gives 107, 10
    // gives 8 and 1 gives 0. In the late ratchet case the repeats fall at 20 and 32 with step 1 at
    // 24 between them, so the hits have to be sorted by start before nextStart and length are set.
    const Case cases[] = {
        { "ratchet of three on relative step 2",
          { hit(2, 100, 0, true, 3) },
          0,
          15,
          0.0,
          false,
          { { 48, 56, 8, 100, 2, 0 }, { 56, 64, 8, 85, 2, 1 }, { 64, 384, 8, 85, 2, 2 } } },
        { "swing delays odd steps and ignores offsets",
          { hit(0, 90, 7), hit(1, 80, 20) },
          0,
          15,
          4.8,
          true,
          { { 0, 28.8, 24, 90, 0, 0 }, { 28.8, 384, 19.2, 80, 1, 0 } } },
        { "without swing the offsets apply",
          { hit(0, 90, 7), hit(1, 80, 20) },
          0,
          15,
          0.0,
          false,
          { { 7, 44, 24, 90, 0, 0 }, { 44, 384, 24, 80, 1, 0 } } },
        { "swung ratchets share what is left of the step",
          { hit(1, 100, 0, true, 2) },
          0,
          15,
          4.8,
          true,
          { { 28.8, 38.4, 9.6, 100, 1, 0 }, { 38.4, 384, 9.6, 85, 1, 1 } } },
        { "ratchet counts clamp to two and four",
          { hit(0, 127, 0, true, 0), hit(4, 1, 0, true, 1), hit(8, 10, 0, true, 7) },
          0,
          15,
          0.0,
          false,
          { { 0, 12, 12, 127, 0, 0 },
            { 12, 96, 12, 107, 0, 1 },
            { 96, 108, 12, 1, 4, 0 },
            { 108, 192, 12, 0, 4, 1 },
            { 192, 198, 6, 10, 8, 0 },
            { 198, 204, 6, 8, 8, 1 },
            { 204, 210, 6, 8, 8, 2 },
            { 210, 384, 6, 8, 8, 3 } } },
        { "a late ratchet hit sorts after the next step and is cut short",
          { hit(0, 100, 20, true, 2), hit(1, 70) },
          0,
          15,
          0.0,
          false,
          { { 20, 24, 4, 100, 0, 0 }, { 24, 32, 8, 70, 1, 0 }, { 32, 384, 12, 85, 0, 1 } } },
        { "only steps of the window, counted from its start",
          { hit(31, 50), hit(32, 60), hit(63, 70), hit(64, 80) },
          32,
          63,
          0.0,
          false,
          { { 0, 744, 24, 60, 0, 0 }, { 744, 768, 24, 70, 31, 0 } } },
        { "an empty window", { hit(0) }, 16, 15, 0.0, false, {} },
    };
    for (const auto& c : cases)
        expectHits(expandBeatEvents(c.events, c.firstStep, c.lastStep, c.delay, c.swingOn), c.expected, c.name);
}

TEST(EngineSync, TurnsHitsIntoNoteTicks)
{
    const auto window = std::make_unique<LockWindow>();
    SwingSettings noSwing;

    struct Case
    {
        const char* name;
        BeatEventList events;
        int startBar, endBar;
        // The amount as the user's setting holds it, not yet limited. At 1 an odd step is delayed
        // by half a step, 12000 ticks, so 0.4 gives 24000 + 4800 = 28800, and 1.5 gives 36000 just
        // as 1 would.
        double swing;
        bool trackSwings;
        std::vector<NoteTicks> expected;
    };
    // The end of a step's first note is a full step after its start, even where swing or a ratchet
    // made the hit shorter: 28800 ends at 52800. Ratchet repeats end after their own share, as
    // 56000 does at 64000.
    const Case cases[] = {
        { "ratchet of three",
          { hit(2, 100, 0, true, 3) },
          0,
          0,
          0.0,
          true,
          { { 48000, 55750, 72000, 100 }, { 56000, 63750, 64000, 85 }, { 64000, 383750, 72000, 85 } } },
        { "swing 0.4 on an odd step", { hit(1, 100, 15) }, 0, 0, 0.4, true, { { 28800, 383750, 52800, 100 } } },
        { "swing above 1 delays by half a step", { hit(1, 100) }, 0, 0, 1.5, true, { { 36000, 383750, 60000, 100 } } },
        { "a track without swing keeps its offset",
          { hit(1, 100, 20) },
          0,
          0,
          0.4,
          false,
          { { 44000, 383750, 68000, 100 } } },
        { "no swing amount keeps the offset of a swinging track",
          { hit(1, 100, 20) },
          0,
          0,
          0.0,
          true,
          { { 44000, 383750, 68000, 100 } } },
        { "a negative swing amount is no swing",
          { hit(1, 100, 20) },
          0,
          0,
          -0.3,
          true,
          { { 44000, 383750, 68000, 100 } } },
        { "swing leaves even steps on the step and ignores their offset",
          { hit(2, 100, 10), hit(3, 90, 10) },
          0,
          0,
          0.5,
          true,
          { { 48000, 77750, 72000, 100 }, { 78000, 383750, 102000, 90 } } },
        { "the last step ends 250 ticks before the window end",
          { hit(15, 100) },
          0,
          0,
          0.0,
          true,
          { { 360000, 383750, 384000, 100 } } },
        { "bars 2 to 3 start at step 32",
          { hit(31), hit(32), hit(63), hit(64) },
          2,
          3,
          0.0,
          true,
          { { 0, 743750, 24000, 100 }, { 744000, 767750, 768000, 100 } } },
    };
    for (const auto& c : cases)
    {
        BeatTracks tracks;
        tracks[3] = c.events;
        SwingSettings swing;
        swing.amount = c.swing;
        // Offsets are dropped only when the track swings and the amount is above zero; if either
        // is missing, step 1 with offset 20 stays at 44000.
        swing.on[3] = c.trackSwings;
        const auto lists = notesOf(tracks, c.startBar, c.endBar, swing, window->lanes);

        // Only track 3 has events, so a note in another list would mean that tracks got mixed up.
        for (int t = 0; t < kNumTracks; ++t)
            if (t != 3)
                EXPECT_TRUE(lists[(size_t) t].empty()) << c.name;
        const auto& notes = lists[3];
        // Unlike in expectHits, a failure here ends the whole test, and the cases after it do not
        // run.
        ASSERT_EQ(notes.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < notes.size(); ++i)
        {
            EXPECT_EQ(notes[i].startTick, c.expected[i].start) << c.name << " note " << i;
            EXPECT_EQ(notes[i].noteOffTick, c.expected[i].noteOff) << c.name << " note " << i;
            EXPECT_EQ(notes[i].endTick, c.expected[i].end) << c.name << " note " << i;
            EXPECT_EQ(notes[i].velocity, c.expected[i].velocity) << c.name << " note " << i;
            EXPECT_EQ(notes[i].trackNote, 43) << c.name;
            EXPECT_EQ(notes[i].flags, 0) << c.name;
        }
    }
}

TEST(EngineSync, NotesCarryTheLocksOfTheirStepInTheWindow)
{
    auto window = std::make_unique<LockWindow>();
    // The window's step 1 is the pad's step 17 when the loop starts at bar 1.
    window->lanes[5][0][1] = 200;
    window->lanes[5][14][1] = 3;
    window->lanes[5][7][2] = 9;
    window->lanes[4][0][1] = 55; // another track's lock stays there

    BeatTracks tracks;
    tracks[5] = { hit(17, 100, 0, true, 2), hit(18) };
    const auto lists = notesOf(tracks, 1, 1, SwingSettings {}, window->lanes);

    const auto& notes = lists[5];
    ASSERT_EQ(notes.size(), 3u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(notes[i].locks[0], 200) << "the ratchet repeat keeps its step's locks";
        EXPECT_EQ(notes[i].locks[14], 3);
        EXPECT_EQ(notes[i].locks[7], 0);
    }
    // Step 18 is the window's step 2, so it has its own lock 7 and nothing of step 1's lock 0.
    EXPECT_EQ(notes[2].locks[7], 9);
    EXPECT_EQ(notes[2].locks[0], 0);
}

TEST(EngineSync, AStoredLoopRangeThatMakesNoSenseSendsNothingOutsideThePad)
{
    const auto window = std::make_unique<LockWindow>();
    BeatTracks tracks;
    // The first step of the pad, the first of bar 4 and the last of bar 7, so the count tells
    // which part of the pad's 128 steps a range reached.
    tracks[0] = hitsAt({ 0, 64, 127 });

    struct Case
    {
        const char* name;
        int startBar, endBar;
        size_t expected;
    };
    // Bars -4 to 3 cover steps -64 to 63, which leaves out 64 and 127 and keeps only step 0. Bars
    // 0 to 20 run past the pad's end and still find all three hits.
    const Case cases[] = {
        { "end before start", 3, 1, 0 },
        { "far past the pad", 1000000, 1000001, 0 },
        { "more than eight bars keeps the pad", 0, 20, 3 },
        { "a negative start reaches the pad only from its step 0", -4, 3, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(notesOf(tracks, c.startBar, c.endBar, SwingSettings {}, window->lanes)[0].size(), c.expected)
            << c.name;
}

TEST(EngineSync, ListsTimedAgainForAnotherSwingAreTheListsBuiltForIt)
{
    // The sequencer times the lists again when the host moves the swing: hit for hit, in the same
    // order, they must be what the message thread would have built for the new amount.
    const auto window = std::make_unique<LockWindow>();
    // A lock on step 1 alone, so that a note which changes its place in the list without taking
    // its locks along is noticed.
    window->lanes[0][3][1] = 77;
    struct Case
    {
        const char* name;
        BeatEventList events;
        bool trackSwings;
        double from, to;
    };
    // The late ratchet starts at 20 and 32 around step 1 at 24. At swing 0.5 its offset is dropped
    // and it starts at 0 and 12, with step 1 at 30, so timing again must also sort again. The two
    // events on one step meet at 36 without swing and at 30 with it, where their order must be the
    // same as in a fresh build.
    const Case cases[] = {
        { "swing comes in over offsets", { hit(0, 90, 7), hit(1, 80, 20), hit(3, 70, 5) }, true, 0.0, 0.4 },
        { "swing goes, the offsets come back", { hit(0, 90, 7), hit(1, 80, 20), hit(3, 70, 5) }, true, 0.4, 0.0 },
        { "a late ratchet hit moves back ahead of the next step",
          { hit(0, 100, 20, true, 2), hit(1, 70) },
          true,
          0.0,
          0.5 },
        { "... and behind it again", { hit(0, 100, 20, true, 2), hit(1, 70) }, true, 0.5, 0.0 },
        { "swung ratchets, a larger amount",
          { hit(1, 100, 0, true, 3), hit(2), hit(5, 60, 0, true, 4) },
          true,
          0.2,
          0.9 },
        { "an amount above 1 is 1", { hit(1, 100, 0, true, 3), hit(15) }, true, 0.3, 1.5 },
        { "a negative amount is none", { hit(1, 100, 12), hit(2, 100, 20) }, true, 0.6, -0.4 },
        { "two events on one step keep their order", { hit(1, 100, 0, true, 2), hit(1, 50, 12) }, true, 0.0, 0.5 },
        { "a track without swing stays as it is", { hit(1, 80, 20), hit(2, 70, 3) }, false, 0.0, 0.75 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BeatTracks tracks;
        tracks[0] = c.events;
        SwingSettings swing;
        swing.on[0] = c.trackSwings;
        swing.amount = c.from;
        auto timed = notesOf(tracks, 0, 0, swing, window->lanes)[0];
        swing.amount = c.to;
        const auto built = notesOf(tracks, 0, 0, swing, window->lanes)[0];

        // The played amounts differ in each of these cases, so the list must count as out of date,
        // even for the track that does not swing.
        EXPECT_EQ(engine::isTimedFor(timed, engine::playedSwing(c.to)),
                  engine::playedSwing(c.from) == engine::playedSwing(c.to));
        // Takes the amount as set, while isTimedFor is given the played one; the next check holds
        // only if timeNotes limits 1.5 and -0.4 the same way playedSwing does.
        engine::timeNotes(timed, c.to);
        EXPECT_TRUE(engine::isTimedFor(timed, engine::playedSwing(c.to)));
        ASSERT_EQ(timed.size(), built.size());
        for (size_t i = 0; i < built.size(); ++i)
        {
            // Tells whether the notes stand in the same order, which equal start ticks alone would
            // not show.
            EXPECT_EQ(timed[i].hit, built[i].hit) << "note " << i;
            EXPECT_EQ(timed[i].startTick, built[i].startTick) << "note " << i;
            EXPECT_EQ(timed[i].noteOffTick, built[i].noteOffTick) << "note " << i;
            EXPECT_EQ(timed[i].endTick, built[i].endTick) << "note " << i;
            EXPECT_EQ(timed[i].velocity, built[i].velocity) << "note " << i;
            EXPECT_EQ(timed[i].locks[3], built[i].locks[3]) << "note " << i;
        }
    }
}

TEST(EngineSync, ListsWithoutPlacesKeepTheirTimes)
{
    // Lists made elsewhere (a test's own, an older build) have no places to time them from.
    engine::EventList list(2);
    // Deliberately out of time order: the list must be neither timed again nor sorted, and it
    // already counts as timed for the amount asked about.
    list[0].startTick = 30000;
    list[1].startTick = 10000;
    EXPECT_TRUE(engine::isTimedFor(list, 0.5));
    engine::timeNotes(list, 0.5);
    EXPECT_EQ(list[0].startTick, 30000);
    EXPECT_EQ(list[1].startTick, 10000);
}
} // namespace quillon::test

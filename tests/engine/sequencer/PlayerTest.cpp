/*
 * Google Test cases that drive a sequencer player block by block through a rig and compare what it
 * emitted, engine events and MIDI messages stamped with absolute samples, with positions worked
 * out by hand or in whole numbers. A case fills a beat's tracks with notes, cues the beat, runs a
 * number of samples and then reads the recorded events and the player's published atomics. Time is
 * in ticks, 96,000 to the quarter note, at 44,100 samples per second, so one sample at 120 BPM is
 * about 4.35 ticks. Order matters in the cases that change something mid-run: samples run up to
 * the change, the change is made between two blocks, and more samples show its effect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/SequencerRig.h"

using quillon::engine::NoteEvent;
using quillon::test::noteAt;
using quillon::test::SequencerRig;

namespace
{
// Track 0 sounds as instrument 2 and track 1 as instrument 3, so the instrument number tells which
// track played.
constexpr int kickInstrument = 2;
// Four quarter notes of 96,000 ticks, or 16 steps of 24,000.
constexpr int64_t ticksPerBar = 384000;

// Absolute samples of the engine notes of one instrument.
std::vector<int64_t> noteSamples(const SequencerRig& rig, int instrument)
{
    std::vector<int64_t> samples;
    // Only events with exactly 25 parameters count as notes; shorter events with the same number
    // are passed over.
    for (const auto& e : rig.engine.withInstrument(instrument))
        if (e.p.size() == 25)
            samples.push_back(e.sample);
    return samples;
}

std::vector<int> noteVelocities(const SequencerRig& rig, int instrument)
{
    std::vector<int> velocities;
    // The fourth parameter carries velocity as a fraction of 127. Velocity 100 arrives as about
    // 0.7874, and rounding, unlike truncation, brings back 100 even if the product lands just
    // below it.
    for (const auto& e : rig.engine.withInstrument(instrument))
        if (e.p.size() == 25)
            velocities.push_back((int) std::lround(e.p[3] * 127.0));
    return velocities;
}

// The first sample whose position reaches `tick` from a start at sample 0: ceil(tick / ticks per
// sample), in whole numbers with the tempo as num / den.
int64_t firstSampleAt(int64_t tick, int64_t bpmNum, int64_t bpmDen)
{
    // The largest product here, 64 bars at 973 / 10, is about 6.5e14, well inside 64 bits. For
    // tick 24,000 at 120 BPM the quotient is 63,504,000,000 / 11,520,000 = 5,512.5.
    const int64_t numerator = tick * 44100 * 60 * bpmDen;
    const int64_t denominator = bpmNum * 96000;
    // Adding the denominator less one rounds up, so 5,512.5 becomes 5,513 while an exact quotient
    // stays as it is. This holds for ticks from 0 up and positive tempos.
    return (numerator + denominator - 1) / denominator;
}
} // namespace

TEST(Player, AHitFiresAtTheFirstSampleWhosePositionReachesIt)
{
    struct Case
    {
        double bpm;
        int64_t tick;
        int64_t sample;
    };
    // At 120 BPM a step lasts 5,512.5 samples, so step 1 fires at sample 5,513.
    const Case cases[] {
        { 120.0, 0, 0 }, { 120.0, 24000, 5513 }, { 60.0, 24000, 11025 }, { 120.0, ticksPerBar, 88200 }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bpm << " BPM, tick " << c.tick);
        SequencerRig rig(c.bpm);
        rig.setTrack(0, 0, { noteAt(c.tick) });
        rig.cue(0);
        // The 600 extra samples let a late or repeated hit show up, and comparing the whole vector
        // then rejects it.
        rig.runSamples(c.sample + 600, 512);
        EXPECT_EQ(noteSamples(rig, kickInstrument), std::vector<int64_t> { c.sample });
    }
}

TEST(Player, AOneBarLoopFiresStepZeroAgainEveryBar)
{
    SequencerRig rig;
    // The length is in quarter notes: 4 is one bar, 88,200 samples at 120 BPM.
    rig.setLoopLength(0, 4);
    rig.setTrack(0, 0, { noteAt(0) });
    rig.cue(0);
    // The extra sample makes sample 264,600, the fourth pass's first, part of the run. Blocks of
    // 441 divide a bar exactly, so each bar line here is also a block start.
    rig.runSamples(3 * 88200 + 1, 441);

    EXPECT_EQ(noteSamples(rig, kickInstrument), (std::vector<int64_t> { 0, 88200, 176400, 264600 }));
    EXPECT_EQ(rig.player.loopBeats.load(), 4.0);
}

TEST(Player, AHostLoopThatWrapsInsideABlockFiresTheLoopStartInThatBlock)
{
    // The host loops bars 2 to 3 (quarter notes 8 to 12) and starts at 11.8.
    SequencerRig rig;
    // The velocities tell the hits apart. Velocity 30 sits on the loop start; 50 lies at tick
    // 1,100,000, behind the starting tick 1,132,800; 40 lies on the loop end, which the wrap must
    // leave out because the end is exclusive.
    rig.setTrack(0, 0, { noteAt(2 * ticksPerBar, 30), noteAt(1100000, 50), noteAt(3 * ticksPerBar, 40) });
    rig.cue(0);

    const double beatsPerSample = 120.0 / (60.0 * 44100.0);
    rig.runHostBlock(4096, 11.8, true, 8.0, 12.0);
    // The host gives only the block's start, about 11.986, so the player has to find the wrap
    // inside the block by itself.
    rig.runHostBlock(4096, 11.8 + 4096 * beatsPerSample, true, 8.0, 12.0);

    // 0.2 quarter notes after 11.8 is sample 4,410, inside the second block.
    EXPECT_EQ(noteSamples(rig, kickInstrument), std::vector<int64_t> { 4410 });
    EXPECT_EQ(noteVelocities(rig, kickInstrument), std::vector<int> { 30 });

    // The host now reports the wrapped position: playback goes on without a second hit.
    rig.runHostBlock(4096, 8.0 + (8192 - 4410) * beatsPerSample, true, 8.0, 12.0);
    // Of the 8,192 samples done, 4,410 came before the wrap, so the third block starts 3,782
    // samples into the loop. A player that took the new position for a jump could play the loop
    // start again.
    EXPECT_EQ(noteSamples(rig, kickInstrument).size(), 1u);
}

TEST(Player, ACueWhilePlayingSwitchesAtTheNextBarLine)
{
    SequencerRig rig;
    // Each beat has its one hit on a different track, so instrument 2 means beat 0 played and
    // instrument 3 means beat 1.
    for (int beat : { 0, 1 })
    {
        rig.setLoopLength(beat, 4);
        rig.setTrack(beat, beat, { noteAt(0) });
    }
    rig.cue(0);
    rig.runSamples(23040, 512); // tick 100,000 of bar 0

    rig.cue(1);
    // One more block shows that the request is held: beat 0 keeps playing and beat 1 is only
    // pending until the bar line.
    rig.runBlock(512);
    EXPECT_EQ(rig.player.pendingSwitch.load(), 1);
    EXPECT_EQ(rig.player.playingBeat.load(), 0);

    // Runs up to and including sample 176,400, the second bar line, so beat 1 is seen both at the
    // switch and one loop later.
    rig.runSamples(176401 - rig.samplesDone, 512);
    EXPECT_EQ(noteSamples(rig, 2), std::vector<int64_t> { 0 });
    EXPECT_EQ(noteSamples(rig, 3), (std::vector<int64_t> { 88200, 176400 }));
    EXPECT_EQ(rig.player.playingBeat.load(), 1);
    EXPECT_EQ(rig.player.pendingSwitch.load(), -1);

    // The switch stops running step effects.
    const auto stops = rig.engine.withInstrument(209);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].sample, 88200);
}

TEST(Player, APadChangeJustAfterABarLineSwitchesAtOnceAndPlaysFromTheBarLine)
{
    struct Case
    {
        int64_t ticksAfterBarLine;
        bool atOnce;
    };
    // The two cases lie on either side of the player's limit for a late pad change: 5,000 ticks
    // after the bar line still counts as on time, 20,000 waits for the next bar.
    const Case cases[] { { 5000, true }, { 20000, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ticksAfterBarLine);
        SequencerRig rig;
        for (int beat : { 0, 1 })
        {
            rig.setLoopLength(beat, 4);
            rig.setTrack(beat, beat, { noteAt(0) });
        }
        rig.cue(0);

        // Rounds up to a whole block of 32 so that the pad change falls exactly on a block start.
        // For 5,000 ticks, tick 389,000 is reached at sample 89,349, which rounds up to 89,376.
        const auto arrival = (firstSampleAt(ticksPerBar + c.ticksAfterBarLine, 120, 1) + 31) / 32 * 32;
        rig.runSamples(arrival, 32);
        rig.player.cueBeat(1, true); // the "Pad" parameter
        rig.runBlock(32);

        if (c.atOnce)
        {
            EXPECT_EQ(rig.player.playingBeat.load(), 1);
            // Beat 1's hit belongs to the bar line at 88,200, 1,176 samples earlier. It is not
            // dropped but fires late, at the first sample after the switch.
            EXPECT_EQ(noteSamples(rig, 3), std::vector<int64_t> { arrival });
        }
        else
        {
            EXPECT_EQ(rig.player.playingBeat.load(), 0);
            EXPECT_TRUE(noteSamples(rig, 3).empty());
            rig.runSamples(176401 - rig.samplesDone, 32);
            // The late change acts like an ordinary cue: nothing of beat 1 sounds before the next
            // bar line, sample 176,400.
            EXPECT_EQ(noteSamples(rig, 3), std::vector<int64_t> { 176400 });
        }
    }
}

TEST(Player, ANextBarRequestContinuesAtThatBarAndMovesTheTransport)
{
    SequencerRig rig;
    std::vector<NoteEvent> bars;
    for (int k = 0; k < 8; ++k)
        bars.push_back(noteAt(k * ticksPerBar, 10 + k));
    // Bar k has velocity 10 + k, so the velocities read back give the order in which bars were
    // played.
    rig.setTrack(0, 0, bars);
    rig.cue(0);

    rig.runSamples(23040, 512);
    rig.player.requestNextBar(3);
    rig.runSamples(176401 - rig.samplesDone, 512);

    EXPECT_EQ(noteSamples(rig, kickInstrument), (std::vector<int64_t> { 0, 88200, 176400 }));
    // Bar 0 plays out, the request replaces bar 1 with bar 3, and playback runs on into bar 4. The
    // hits stay on evenly spaced bar lines because only the position jumps, not the sample clock.
    EXPECT_EQ(noteVelocities(rig, kickInstrument), (std::vector<int> { 10, 13, 14 }));
    EXPECT_EQ(rig.player.nextBar.load(), -1);

    // Two bars (8 quarter notes) ahead of the samples played.
    const double expectedPpq = 176401.0 / 22050.0 + 8.0;
    // The last block's start plus its length is where the transport stands after the run, which
    // shows that the jump moved the transport itself and not just the player's reading of it.
    EXPECT_NEAR(rig.transport.lastBlockPpq + rig.transport.lastBlockBeats, expectedPpq, 1e-9);
}

TEST(Player, RandomiserCyclesStartEachVariationAtItsCycleUnlessTheBeatIsLocked)
{
    struct Case
    {
        bool locked;
        std::vector<int> velocities; // of the hit at each bar
    };
    // Cycles 2: the variation asked for at the start plays from the second new cycle; the next one
    // asked for then plays two cycles later.
    const Case cases[] { { false, { 100, 100, 60, 60, 61 } }, { true, { 100, 100, 100, 100, 100 } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.locked);
        SequencerRig rig;
        rig.setLoopLength(0, 4);
        rig.setTrack(0, 0, { noteAt(0, 100) });
        rig.player.setRandomiserCycles(2);
        rig.player.setBeatLocked(0, c.locked);
        rig.cue(0);

        int prepared = 0;
        for (int b = 0; b < 5; ++b)
        {
            // One loop pass per turn, so requests raised during a pass are answered before the
            // next pass begins.
            rig.runSamples(88200, 441);

            // The message thread's part: answer every request with a varied copy.
            quillon::PlayerEvent event;
            // The queue may also be empty, so the locked case goes through the same loop whether
            // or not it asks for anything.
            while (rig.playerEvents.tryDequeue(event))
            {
                ASSERT_EQ(event.kind, quillon::PlayerEvent::VariationWanted);
                ASSERT_EQ(event.beat, 0);
                // The raw pointer travels in the command and the test never deletes it: after the
                // call the same command goes to the retirer, which takes over the cleanup.
                auto* variation = new quillon::engine::BeatRecord();
                variation->variationOf = 0;
                // Deliberately different from the pad's 4 quarter notes. If the player adopted 32,
                // the variation would hit once in eight bars and the velocities expected at bars 3
                // and 4 could not appear.
                variation->setLoopLength(32); // the player takes the pad's own length
                // The counter numbers the variations: the first has velocity 60, the second 61, so
                // the velocities show which one was playing.
                variation->tracks[0].events = std::make_unique<quillon::engine::EventList>(
                    quillon::engine::EventList { noteAt(0, 60 + prepared++) });
                auto command = quillon::EngineCommand::make(quillon::EngineCommand::SetPreparedBeat);
                command.beatRecord = variation;
                rig.target.setPreparedBeat(command);
                rig.retirer.retire(command);
            }
        }

        EXPECT_EQ(noteVelocities(rig, kickInstrument), c.velocities);
        // Five passes are done and the fifth is the first of a two-cycle round, so progress is
        // half. The tolerance covers the last evaluated sample lying just before the bar line.
        EXPECT_NEAR(rig.player.randomiserProgress.load(), 0.5, 1e-3);
    }
}

TEST(Player, StoppingSendsPendingNoteOffsAndStopEventsAndStartingFiresTickZeroAgain)
{
    SequencerRig rig;
    rig.settings.trackMidiRouting[0] = 1;
    rig.settings.trackMidiChannel[0] = 10;
    rig.settings.trackPitch[0] = 42;
    rig.settings.sampleRegions[3].loop = true;
    rig.setTrack(0, 0, { noteAt(0, 100) });
    rig.cue(0);

    rig.runSamples(1000, 500);
    // The note-off is due 23,750 ticks after the hit, near sample 5,455, so after 1,000 samples it
    // is still pending.
    ASSERT_EQ(rig.midi.events.size(), 1u);
    EXPECT_EQ(rig.player.pendingNoteOffCount(0), 1u);

    // A block with the transport stopped. The pending note-off must go out at its first sample,
    // 1,000, without waiting for its due time.
    rig.runBlock(512, false);
    const auto offs = rig.midi.withStatus(0x89);
    ASSERT_EQ(offs.size(), 1u);
    EXPECT_EQ(offs[0].sample, 1000);
    EXPECT_EQ(offs[0].data1, 42);
    EXPECT_EQ(rig.player.pendingNoteOffCount(0), 0u);
    EXPECT_FALSE(rig.player.sounding[0].load());

    // Effects stop, and the looping sample of track 3 is cut.
    ASSERT_EQ(rig.engine.events.size(), 2u);
    EXPECT_EQ(rig.engine.events[0].p, (std::vector<double> { 209, 0, 0.01 }));
    EXPECT_EQ(rig.engine.events[1].p, (std::vector<double> { 1, 0, 0.01, 5 }));

    rig.runBlock(512, true);
    const auto ons = rig.midi.withStatus(0x99);
    ASSERT_EQ(ons.size(), 2u);
    // Sample 1,512 is the first of the restarted block. Playback begins again from tick 0; had it
    // resumed where it stopped, the hit would not have come back here.
    EXPECT_EQ(ons[1].sample, 1512);
}

TEST(Player, MidiNoteOnAtTheHitAndNoteOffOneSampleBeforeTheSampleThatReachesIt)
{
    struct Case
    {
        int blockSize;
        int64_t noteOffSample;
    };
    // The note-off tick 47,750 is reached at sample 10,968; the note-off goes one sample earlier,
    // but never before the start of its block.
    const Case cases[] { { 4096, 10967 }, { 1371, 10968 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.blockSize);
        SequencerRig rig;
        rig.settings.trackMidiRouting[4] = 1;
        rig.settings.trackMidiChannel[4] = 10;
        rig.settings.trackPitch[4] = 42;
        rig.setTrack(0, 4, { noteAt(24000, 100) });
        rig.cue(0);
        rig.runSamples(12000, c.blockSize);

        ASSERT_EQ(rig.midi.events.size(), 2u);
        const auto& on = rig.midi.events[0];
        const auto& off = rig.midi.events[1];
        EXPECT_EQ(on.sample, 5513);
        EXPECT_EQ((std::vector<int> { on.status, on.data1, on.data2 }), (std::vector<int> { 0x99, 42, 100 }));
        EXPECT_EQ(off.sample, c.noteOffSample);
        // A note-off that comes due in the normal way repeats the hit's velocity, unlike one
        // forced by muting, which carries 0.
        EXPECT_EQ((std::vector<int> { off.status, off.data1, off.data2 }), (std::vector<int> { 0x89, 42, 100 }));
        EXPECT_TRUE(rig.engine.events.empty()) << "a MIDI-routed track sends no engine notes";
    }
}

TEST(Player, ABlockStartBehindTheLastSamplePlayedIsAJumpOnlyWhereTheHostWentBack)
{
    // A MIDI hit at tick 24,000 plays at sample 400 of a block at 174 BPM. The next block starts
    // behind that sample: after a fall to 60 BPM inside the block (the host reported 174 for it),
    // with and without the host's loop, or because the host located back before the block.
    constexpr int blockSize = 512;
    const double quartersPerSample174 = 174.0 / (60.0 * 44100.0);
    // Tick 24,000 is 0.25 quarter notes, so starting 400 samples earlier at 174 BPM puts the hit
    // at sample 400, about 0.0263 quarter notes in.
    const double firstStart = 0.25 - 400 * quartersPerSample174;
    struct Case
    {
        const char* name;
        double bpm, nextStart;
        bool looping;
        size_t notes;
        bool cutAtTheBlockStart;
    };
    // At 60 BPM the next block starts near 0.2353, behind the hit at 0.25 but ahead of the first
    // block's start at 0.2237. The hit must not repeat there. Starting 0.1 before the first block
    // is a real move back, so the hit plays again and the held note is cut.
    const Case cases[] {
        { "tempo fall", 60.0, firstStart + blockSize / (60.0 * 44100.0) * 60.0, false, 1, false },
        { "tempo fall in the host's loop", 60.0, firstStart + blockSize / (60.0 * 44100.0) * 60.0, true, 1, false },
        { "located back", 174.0, firstStart - 0.1, false, 2, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SequencerRig rig(174.0);
        rig.settings.trackMidiRouting[0] = 1;
        rig.setTrack(0, 0, { noteAt(24000) });
        rig.cue(0);
        rig.runHostBlock(blockSize, firstStart, c.looping, 0.0, 16.0);
        ASSERT_EQ(rig.midi.withStatus(0x90).size(), 1u);
        ASSERT_EQ(rig.midi.withStatus(0x90)[0].sample, 400);

        // Set only after the first block, so that block is still reported and played at 174 BPM.
        rig.transport.bpm = c.bpm;
        const double quartersPerBlock = blockSize * c.bpm / (60.0 * 44100.0);
        // A hundred blocks at 60 BPM cover about 1.16 quarter notes, enough to pass tick 24,000 a
        // second time and to reach the regular note-off near 0.5.
        for (int k = 0; k < 100; ++k)
            rig.runHostBlock(blockSize, c.nextStart + k * quartersPerBlock, c.looping, 0.0, 16.0);

        EXPECT_EQ(rig.midi.withStatus(0x90).size(), c.notes);
        const auto offs = rig.midi.withStatus(0x80);
        ASSERT_FALSE(offs.empty());
        // A note-off at sample 512, the first of the second block, means the player treated the
        // start as a jump; a later one means the note ran on.
        EXPECT_EQ(offs[0].sample == blockSize, c.cutAtTheBlockStart) << "at sample " << offs[0].sample;
    }
}

TEST(Player, AHitThatNewListsMoveAcrossThePositionPlaysOnceInThePass)
{
    // A one-bar loop at 120 BPM. New lists come 300 samples after `changeAfterTick` is reached;
    // the hits are numbered as a rebuild numbers them (step * 4 + repeat).
    auto numbered = [](int hit, int64_t tick) {
        auto e = noteAt(tick);
        e.hit = hit;
        return e;
    };
    using List = std::vector<NoteEvent>;
    struct Case
    {
        const char* name;
        List before;
        std::vector<List> changes; // applied one after another before the next block
        bool muted;
        size_t notes; // in the bar
    };
    // The change comes near tick 25,300, between the old and new places of the moved hits. A hit
    // is known by its number, not its tick: number 4 already played at 24,000 stays silent at
    // 30,000, while number 4 still unplayed and moved behind the position is owed and plays late.
    // A number absent from the old list is owed nothing.
    const Case cases[] {
        { "moved later after it played", { numbered(4, 24000) }, { { numbered(4, 30000) } }, false, 1 },
        { "moved earlier before it played", { numbered(4, 30000) }, { { numbered(4, 24000) } }, false, 1 },
        { "a ratchet moved after its first hit",
          { numbered(4, 24000), numbered(5, 36000) },
          { { numbered(4, 30000), numbered(5, 39000) } },
          false,
          2 },
        { "moved earlier, then another edit",
          { numbered(4, 30000) },
          { { numbered(4, 24000) }, { numbered(4, 24000), numbered(12, 72000) } },
          false,
          2 },
        { "added behind the position", {}, { { numbered(4, 24000) } }, false, 0 },
        { "moved earlier on a muted track", { numbered(4, 30000) }, { { numbered(4, 24000) } }, true, 0 },
    };
    const int64_t changeAt = firstSampleAt(24000, 120, 1) + 300;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SequencerRig rig;
        rig.setLoopLength(0, 4);
        rig.setTrack(0, 0, c.before);
        rig.cue(0);
        rig.runSamples(changeAt, 512);
        rig.target.setTrackAudible(0, ! c.muted);
        // Both lists of the two-edit case arrive before a block runs, so the hit owed from the
        // first edit must survive the second.
        for (const auto& list : c.changes)
            rig.setTrack(0, 0, list);
        // One block runs with the mute in force. Unmuting afterwards shows that a hit owed to a
        // muted track is dropped and not merely put off.
        rig.runSamples(512, 512);
        rig.target.setTrackAudible(0, true);
        rig.runSamples(88200 - changeAt - 512, 512);
        EXPECT_EQ(noteSamples(rig, kickInstrument).size(), c.notes);

        // The next pass plays every hit again.
        rig.runSamples(88200, 512);
        // What was played or owed lasts for one pass only, so the next pass adds the full size of
        // the latest list, also on the track that was muted.
        EXPECT_EQ(noteSamples(rig, kickInstrument).size(), c.notes + c.changes.back().size());
    }
}

TEST(Player, EveryHitFiresAtTheSameSampleWhateverTheBlockSize)
{
    // Four MIDI tracks: every step, swung odd steps, ratchet-like thirds and offset hits.
    std::vector<std::vector<NoteEvent>> tracks(4);
    // 128 steps fill the eight-bar loop exactly, so the same pattern repeats eight times in 64
    // bars.
    for (int step = 0; step < 128; ++step)
    {
        const int64_t base = step * 24000;
        tracks[0].push_back(noteAt(base));
        if (step % 2 == 1)
            tracks[1].push_back(noteAt(base + 4800));
        if (step % 4 == 2)
            for (int k = 0; k < 3; ++k)
                tracks[2].push_back(noteAt(base + k * 8000));
        if (step % 3 == 0)
            tracks[3].push_back(noteAt(base + 7000));
    }

    struct Tempo
    {
        double bpm;
        int64_t num, den;
    };
    // The fraction states 97.3 exactly as 973 / 10, which keeps rounding out of the expected
    // samples. Over 64 bars an accumulated error in the player's position could push a hit onto a
    // neighbouring sample.
    const Tempo tempos[] { { 60.0, 60, 1 }, { 97.3, 973, 10 }, { 120.0, 120, 1 }, { 174.0, 174, 1 } };
    const int blockSizes[] { 1, 32, 128, 441, 4096 };
    const int64_t loopTicks = 8 * ticksPerBar;
    const int64_t totalTicks = 64 * ticksPerBar;

    for (const auto& tempo : tempos)
    {
        // Where each hit belongs over 64 bars, from whole-number arithmetic.
        std::vector<std::pair<int64_t, int>> expected;
        for (int64_t cycle = 0; cycle * loopTicks < totalTicks; ++cycle)
            for (int t = 0; t < 4; ++t)
                for (const auto& e : tracks[(size_t) t])
                    expected.emplace_back(firstSampleAt(cycle * loopTicks + e.startTick, tempo.num, tempo.den), t);
        // Pairs sort by sample and then by track. The fired list is compared unsorted, so hits
        // sharing a sample must also come out in track order.
        std::stable_sort(expected.begin(), expected.end());
        // The run stops just before the sample that reaches bar 64, so the first hits of a ninth
        // pass stay out.
        const int64_t totalSamples = firstSampleAt(totalTicks, tempo.num, tempo.den);

        for (const int blockSize : blockSizes)
        {
            SCOPED_TRACE(testing::Message() << tempo.bpm << " BPM, blocks of " << blockSize);
            SequencerRig rig(tempo.bpm);
            for (int t = 0; t < 4; ++t)
            {
                rig.settings.trackMidiRouting[(size_t) t] = 1;
                // The pitch carries the track number, which is read back below as the first data
                // byte less 60.
                rig.settings.trackPitch[(size_t) t] = 60 + t;
                rig.setTrack(0, t, tracks[(size_t) t]);
            }
            rig.cue(0);
            rig.runSamples(totalSamples, blockSize);

            std::vector<std::pair<int64_t, int>> fired;
            for (const auto& m : rig.midi.withStatus(0x90))
                fired.emplace_back(m.sample, m.data1 - 60);
            ASSERT_EQ(fired.size(), expected.size());
            EXPECT_EQ(fired, expected);
        }
    }
}

TEST(Player, SkippingTheQuietSamplesAtOnceFiresAndPublishesAsSampleBySample)
{
    // Dense and sparse tracks, engine notes and MIDI, a pad switch, a bar request, the host's
    // loop wrapping inside blocks; odd block sizes.
    struct Run
    {
        std::vector<quillon::test::ScoreEventRecord> notes;
        std::vector<quillon::test::MidiRecord> midi;
        std::vector<double> positions;
    };
    // Plays one fixed script twice, the flag being the only difference. Evaluating every sample is
    // the reference for the run that skips the quiet ones.
    const auto play = [](bool skips, double bpm) {
        SequencerRig rig(bpm);
        rig.skipsQuietSamples = skips;
        std::vector<NoteEvent> dense, sparse;
        // A spacing of 3,011 ticks does not divide a step, so hits fall at ever-changing distances
        // from step and block edges.
        for (int64_t tick = 0; tick < 2 * ticksPerBar; tick += 3011)
            dense.push_back(noteAt(tick, 20 + (int) (tick % 100)));
        for (int64_t tick = 7; tick < 2 * ticksPerBar; tick += 96000)
            sparse.push_back(noteAt(tick));
        rig.setTrack(0, 0, dense);
        rig.setTrack(0, 1, sparse);
        rig.setTrack(1, 2, sparse);
        rig.settings.trackMidiRouting[1] = 1;
        rig.setLoopLength(0, 8);
        rig.cue(0);

        Run run;
        const auto keep = [&] { run.positions.push_back(rig.player.beatPosition.load()); };
        // Seven sizes from 1 to 4,096 in rotation, so skipping is tried both in blocks too short
        // to skip much and across long ones.
        const int sizes[] { 1, 3, 100, 441, 1024, 4096, 37 };
        for (int b = 0; b < 60; ++b)
        {
            rig.runBlock(sizes[b % 7]);
            keep();
            if (b == 20)
                rig.cue(1);
            if (b == 40)
                rig.player.requestNextBar(1);
        }
        const double beatsPerSample = bpm / (60.0 * 44100.0);
        // The start positions repeat after three blocks, which adds a jump back to 11.8. From 11.8
        // the loop end is 4,410 samples away at 120 BPM, in the second block, and 1,825 at 290
        // BPM, in the first.
        for (int b = 0; b < 6; ++b)
        {
            rig.runHostBlock(4096, 11.8 + (b % 3) * 4096 * beatsPerSample, true, 8.0, 12.0);
            keep();
        }
        run.notes = rig.engine.events;
        run.midi = rig.midi.events;
        return run;
    };

    for (const double bpm : { 33.3, 120.0, 290.0 })
    {
        SCOPED_TRACE(bpm);
        const auto bySample = play(false, bpm);
        const auto skipping = play(true, bpm);
        // Guards against an empty success: two runs that both played nothing would otherwise
        // compare equal.
        ASSERT_GT(bySample.notes.size(), 100u);
        ASSERT_EQ(skipping.notes.size(), bySample.notes.size());
        for (size_t n = 0; n < bySample.notes.size(); ++n)
        {
            EXPECT_EQ(skipping.notes[n].sample, bySample.notes[n].sample) << n;
            EXPECT_EQ(skipping.notes[n].p, bySample.notes[n].p) << n;
        }
        ASSERT_EQ(skipping.midi.size(), bySample.midi.size());
        for (size_t n = 0; n < bySample.midi.size(); ++n)
        {
            EXPECT_EQ(skipping.midi[n].sample, bySample.midi[n].sample) << n;
            EXPECT_EQ(skipping.midi[n].data1, bySample.midi[n].data1) << n;
        }
        // The doubles are compared exactly, so skipping has to arrive at identical positions, not
        // merely close ones.
        EXPECT_EQ(skipping.positions, bySample.positions);
    }
}

TEST(Player, MidiChannelsAreClampedAndAHitIsNeverVelocityZero)
{
    struct Case
    {
        int channel;
        int velocity;
        int noteOnStatus;
        int sentVelocity;
    };
    // Channels are held to 1 to 16 and sent as 0 to 15 in the low half of the status, so 17 gives
    // 0x9F and -5 gives 0x90. Velocities are held to 1 to 127; 0 becomes 1 because MIDI receivers
    // read a note-on of velocity 0 as a note-off.
    const Case cases[] { { 10, 100, 0x99, 100 }, { 0, 100, 0x90, 100 }, { 17, 100, 0x9F, 100 }, { -5, 64, 0x90, 64 },
                         { 16, 0, 0x9F, 1 },     { 1, -3, 0x90, 1 },    { 1, 1, 0x90, 1 },      { 1, 300, 0x90, 127 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << ", velocity " << c.velocity);
        SequencerRig rig;
        rig.settings.trackMidiRouting[2] = 1;
        rig.settings.trackMidiChannel[2] = c.channel;
        rig.setTrack(0, 2, { noteAt(0, c.velocity) });
        rig.cue(0);
        rig.runSamples(6000, 256);

        ASSERT_EQ(rig.midi.events.size(), 2u);
        EXPECT_EQ(rig.midi.events[0].status, c.noteOnStatus);
        EXPECT_EQ(rig.midi.events[0].data2, c.sentVelocity);
        // The note-off has to use the same clamped channel, or the note would hang: 0x99 is
        // answered by 0x89.
        EXPECT_EQ(rig.midi.events[1].status, c.noteOnStatus - 0x10);
    }
}

TEST(Player, MissingOrEmptyBeatRecordsPlayNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(SequencerRig&)> setUp;
        int playingBeat;
        int playheadBeat; // low byte of the playhead: playing beat + 1, 0 when nothing plays
    };
    // A cued beat whose record exists counts as playing even if it is silent: beat 3 gives
    // playhead byte 4. With a zero loop length, or once the records are gone, the playing beat
    // stays at 0 but the playhead reports nothing.
    const Case cases[] {
        { "a cue of a beat without a record", [](SequencerRig& rig) { rig.player.cueBeat(200, false); }, -1, 0 },
        { "a beat with no event lists", [](SequencerRig& rig) { rig.cue(3); }, 3, 4 },
        { "a beat with an empty event list",
          [](SequencerRig& rig) {
              rig.setTrack(0, 0, {});
              rig.cue(0);
          },
          0, 1 },
        { "a loop length of 0",
          [](SequencerRig& rig) {
              rig.setTrack(0, 0, { noteAt(0) });
              rig.setLoopLength(0, 0);
              rig.cue(0);
          },
          0, 0 },
        { "a snapshot without records",
          [](SequencerRig& rig) {
              rig.setTrack(0, 0, { noteAt(24000) });
              rig.cue(0);
              // The hit is due at sample 5,513, so after 64 samples it is still ahead when the
              // empty snapshot replaces the records under the running player.
              rig.runBlock(64);
              auto command = quillon::EngineCommand::make(quillon::EngineCommand::ReplaceSnapshot);
              command.snapshot = new quillon::engine::Snapshot();
              rig.target.replaceSnapshot(command);
              rig.retirer.retire(command);
          },
          0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SequencerRig rig;
        c.setUp(rig);
        rig.runSamples(20000, 128);
        EXPECT_EQ(rig.player.playingBeat.load(), c.playingBeat);
        EXPECT_TRUE(noteSamples(rig, kickInstrument).empty());
        EXPECT_TRUE(rig.midi.events.empty());
        EXPECT_EQ(rig.player.playhead.load() & 0xFF, c.playheadBeat);
    }
}

TEST(Player, AMutedTrackFiresNothingAndItsPendingNoteOffsGoAtTheBlockStart)
{
    SequencerRig rig;
    rig.settings.trackMidiRouting[1] = 1;
    rig.setTrack(0, 1, { noteAt(0, 90), noteAt(24000, 90) });
    rig.cue(0);
    rig.runSamples(512, 512);
    ASSERT_EQ(rig.midi.withStatus(0x90).size(), 1u);

    // The first hit's note-off is not due until near sample 5,455. Muting must release it at once,
    // or the note would hold on a track that has gone silent.
    rig.target.setTrackAudible(1, false);
    // Long enough to pass step 1 at sample 5,513, where an unmuted track would hit again.
    rig.runSamples(12000, 512);

    const auto offs = rig.midi.withStatus(0x80);
    ASSERT_EQ(offs.size(), 1u);
    EXPECT_EQ(offs[0].sample, 512) << "at the first sample of the next block";
    EXPECT_EQ(offs[0].data2, 0);
    EXPECT_EQ(rig.midi.withStatus(0x90).size(), 1u) << "step 1 of the muted track does not fire";
}

TEST(Player, APublishedPlayheadNamesTheBeatAndTheStep)
{
    SequencerRig rig;
    rig.setTrack(5, 0, { noteAt(0) });
    rig.cue(5);
    const int lastSample = 2 * 5513; // inside step 2
    // The added sample makes sample 11,026 itself the last one evaluated; its tick is about
    // 48,004, just past the start of step 2 at 48,000.
    rig.runSamples(lastSample + 1, 100);

    // Step and beat are both stored plus one, the step above the low byte: step 2 gives 3 and beat
    // 5 gives 6, which leaves 0 free to mean that nothing plays.
    EXPECT_EQ(rig.player.playhead.load(), (3 << 8) | 6);
    EXPECT_NEAR(rig.player.beatPosition.load(), lastSample * rig.ticksPerSample() / 96000.0, 1e-9);
    EXPECT_NEAR(rig.player.loopProgress.load(), lastSample * rig.ticksPerSample() / (8 * ticksPerBar), 1e-7);
    EXPECT_EQ(rig.player.loopBeats.load(), 32.0);
}

namespace
{
// Puts a run of one effect on steps 4 to 7 of a beat and hands it to the player. Each call builds
// a whole new block, so calling it again with another muted value replaces the first.
void setStepEffectRun(SequencerRig& rig, int beat, bool muted)
{
    auto command = quillon::EngineCommand::make(quillon::EngineCommand::SetBeatFX);
    command.beat = beat;
    command.fxBlock = new quillon::BeatFXBlock();
    command.fxBlock->length = 128;
    command.fxBlock->rack.muted = muted;
    for (int s = 4; s <= 7; ++s)
        command.fxBlock->steps[0][(size_t) s] = 2;
    rig.target.setBeatFX(command);
    // The raw block is owned through the command, so the command must go to the retirer after the
    // call.
    rig.retirer.retire(command);
}
} // namespace

TEST(Player, AStepEffectRunIsSentAheadOfEachStepWithWhatIsLeftOfIt)
{
    SequencerRig rig;
    setStepEffectRun(rig, 0, false);
    rig.cue(0);
    rig.runSamples(9 * 5513, 441);

    // 352 engine frames ahead of each step: step 4 (sample 22,050) at 21,698, and so on.
    const auto effects = rig.engine.withInstrument(205);
    ASSERT_EQ(effects.size(), 4u);
    // The step value 2 picks the preset at index 1: stored step values run one above the preset
    // index.
    const auto preset = quillon::FXRackSettings {}.presets[quillon::kFXRepeat][1];
    // The step's start is rounded up before the lead is taken off: step 5 starts at 27,562.5, so
    // 27,563 - 352 = 27,211.
    const int64_t samples[] { 21698, 27211, 32723, 38236 };
    for (int k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(k);
        // 0.125 is one step in seconds at 120 BPM. The fourth value counts the steps left, 4 down
        // to 1, the fifth is 0 only at the run's first step, and the last is the lead of 352
        // frames in seconds.
        const std::vector<double> expected {
            205,       0,         0.125,     (double) (4 - k), k == 0 ? 0.0 : 1.0, 2,
            preset[0], preset[1], preset[2], preset[3],        preset[4],          352.0 / 44100.0
        };
        ASSERT_EQ(effects[(size_t) k].p.size(), expected.size());
        for (size_t j = 0; j < expected.size(); ++j)
            EXPECT_NEAR(effects[(size_t) k].p[j], expected[j], 1e-6) << "p" << j + 1;
        EXPECT_EQ(effects[(size_t) k].sample, samples[k]);
    }
    // The samples run past step 8, so a run that simply ends sends no stop event.
    EXPECT_TRUE(rig.engine.withInstrument(209).empty());
}

TEST(Player, MutingTheEffectsWhilePlayingStopsThemOnceAndSendsNoneAfterwards)
{
    SequencerRig rig;
    setStepEffectRun(rig, 0, false);
    rig.cue(0);
    // Stops inside step 2, before sample 21,698 where the first effect would be sent, so the mute
    // comes ahead of the whole run.
    rig.runSamples(2 * 5513, 441);
    setStepEffectRun(rig, 0, true);
    rig.runSamples(9 * 5513, 441);

    EXPECT_TRUE(rig.engine.withInstrument(205).empty());
    const auto stops = rig.engine.withInstrument(209);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_LT(stops[0].sample, 22050) << "at the next evaluated step";
}

TEST(Player, NoBlockFiresMoreHitsThanItsFramesHoldWhateverTheTempoAndPosition)
{
    // Twelve MIDI tracks with four hits on every step of a one-bar loop. Where a sample spans bars,
    // or its position is no number, a scan that never ends would fire every hit at every sample.
    constexpr int block = 64;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        double bpm;
        double ppq; // at the first block; later blocks move on at the tempo
        bool plays; // false: no hit at all
    };
    const Case cases[] = {
        { "tempo 1e7", 1e7, 0.0, true },         { "tempo 1e30", 1e30, 0.0, true },
        { "tempo +inf", inf, 0.0, false },       { "tempo NaN", nan, 0.0, false },
        { "position NaN", 120.0, nan, false },   { "position +inf", 120.0, inf, false },
        { "position -inf", 120.0, -inf, false }, { "position 1e30", 120.0, 1e30, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SequencerRig rig(c.bpm);
        rig.setLoopLength(0, 4);
        std::vector<NoteEvent> everySixteenth;
        // Hits stand 6,000 ticks apart, a quarter of a step, and 64 of them fill the 384,000-tick
        // bar.
        for (int64_t hit = 0; hit < 64; ++hit)
            everySixteenth.push_back(noteAt(hit * 6000));
        for (int t = 0; t < quillon::kNumTracks; ++t)
        {
            rig.settings.trackMidiRouting[(size_t) t] = 1;
            rig.setTrack(0, t, everySixteenth);
        }
        rig.cue(0);

        const double quartersPerBlock = block / 44100.0 * c.bpm / 60.0;
        std::size_t fired = 0;
        for (int b = 0; b < 8; ++b)
        {
            // With an infinite tempo the first block computes 0 * infinity, so its position is NaN
            // as well as its tempo infinite.
            rig.runHostBlock(block, c.ppq + b * quartersPerBlock);
            const auto now = rig.midi.withStatus(0x90).size();
            // The record keeps growing, so the difference from the previous total gives the hits
            // of this block alone.
            ASSERT_LE(now - fired, (size_t) quillon::engine::Player::maxHitsInBlock(block)) << "block " << b;
            fired = now;
        }
        EXPECT_EQ(fired > 0, c.plays);

        // Sane numbers again: the next bar from its start plays every hit once.
        rig.midi.events.clear();
        rig.transport.bpm = 120.0;
        // Position 4.0 is a bar line and so the start of the one-bar loop. Only whole blocks run,
        // 1,378 of them or 88,192 samples, which still passes the last hit at sample 86,822.
        for (int b = 0; (b + 1) * block <= 88200; ++b)
            rig.runHostBlock(block, 4.0 + b * (block / 44100.0 * 2.0));
        EXPECT_EQ(rig.midi.withStatus(0x90).size(), (size_t) (64 * quillon::kNumTracks));
    }
}

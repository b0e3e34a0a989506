// The Player's whole output over a busy session, compared with a recorded stream: every score event
// and MIDI event with its sample, and what the Player publishes after every block. Any change in
// when or what the sequencer sends shows up as a changed line.
//
// After a deliberate change of playback, write the stream again with KORVANTA_UPDATE_GOLDEN=1 and
// review the difference.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include <juce_core/juce_core.h>

#include "support/SequencerRig.h"

using quillon::engine::EventList;
using quillon::engine::NoteEvent;
using quillon::test::SequencerRig;

namespace
{
constexpr int64_t stepTicks = 24000;
constexpr int64_t barTicks = 16 * stepTicks;

// `count` hits spread over one step from `startTick`, ratchet style: each note-off before the next.
void addRatchet(std::vector<NoteEvent>& events, int64_t startTick, int count, int velocity)
{
    const int64_t spacing = stepTicks / count;
    for (int k = 0; k < count; ++k)
    {
        NoteEvent e;
        e.startTick = startTick + k * spacing;
        e.noteOffTick = e.startTick + spacing - 250;
        e.endTick = e.startTick + spacing;
        e.velocity = velocity - 9 * k;
        e.locks[0] = (uint8_t) (k == 0 ? 0 : 120 + k);
        events.push_back(e);
    }
}

// A pattern over `bars` bars: a hit every `every` steps from `first`, shifted by `offset` ticks,
// with a three-hit ratchet on each `ratchetEvery`-th hit (0: none).
std::vector<NoteEvent> pattern(int bars, int first, int every, int64_t offset, int ratchetEvery, int velocity)
{
    std::vector<NoteEvent> events;
    int n = 0;
    for (int s = first; s < 16 * bars; s += every, ++n)
    {
        const int64_t at = s * stepTicks + offset;
        if (ratchetEvery > 0 && n % ratchetEvery == ratchetEvery - 1)
        {
            addRatchet(events, at, 3, velocity);
            continue;
        }
        auto e = quillon::test::noteAt(at, velocity - (n % 5) * 6);
        e.locks[1] = (uint8_t) (n % 4 == 0 ? 64 : 0);
        events.push_back(e);
    }
    return events;
}

void setFXRows(SequencerRig& rig, int beat, int firstStep)
{
    auto command = quillon::EngineCommand::make(quillon::EngineCommand::SetBeatFX);
    command.beat = beat;
    command.fxBlock = new quillon::BeatFXBlock();
    command.fxBlock->length = 32;
    for (int s = firstStep; s < firstStep + 3; ++s)
        command.fxBlock->steps[0][(size_t) s] = 2;
    command.fxBlock->steps[2][(size_t) firstStep + 8] = 1;
    command.fxBlock->steps[2][(size_t) firstStep + 9] = 1;
    rig.target.setBeatFX(command);
    rig.retirer.retire(command);
}

// Drives the rig like a host and the message thread would, and writes down everything that comes out.
struct Session
{
    // What each line holds.
    static constexpr const char* header =
        "# B <samples done> <playing beat> <pending switch> <loop progress> <block start progress> <beat position>\n"
        "#   <loop beats> <playhead> <randomiser progress> <sounding tracks, bits> <pending note-offs> <transport "
        "ppq>\n"
        "# E <sample> <score event>\n"
        "# M <sample> <status> <data 1> <data 2>\n";

    SequencerRig rig { 174.0 };
    std::ostringstream out;
    std::size_t engineSeen = 0, midiSeen = 0;
    int blockTurn = 0;
    int variationsMade = 0;

    // Hosts cut time in many ways: the block sizes cycle through these.
    static constexpr int blockSizes[] { 1024, 8192, 441, 37, 2048, 1, 6000, 777, 512, 4096 };

    int nextBlockSize() { return blockSizes[(std::size_t)(blockTurn++ % (int) std::size(blockSizes))]; }

    void record()
    {
        auto& p = rig.player;
        int soundingMask = 0;
        std::size_t pendingOffs = 0;
        for (int t = 0; t < quillon::kNumTracks; ++t)
        {
            soundingMask |= p.sounding[(std::size_t) t].load() ? 1 << t : 0;
            pendingOffs += p.pendingNoteOffCount(t);
        }
        char line[400];
        std::snprintf(line, sizeof(line), "B %" PRId64 " %d %d %.9g %.9g %.17g %.17g %d %.9g %x %zu %.17g\n",
                      rig.samplesDone, p.playingBeat.load(), p.pendingSwitch.load(), (double) p.loopProgress.load(),
                      (double) p.blockStartProgress.load(), p.beatPosition.load(), p.loopBeats.load(),
                      p.playhead.load(), (double) p.randomiserProgress.load(), soundingMask, pendingOffs,
                      rig.transport.positionPpq);
        out << line;

        for (; engineSeen < rig.engine.events.size(); ++engineSeen)
        {
            const auto& e = rig.engine.events[engineSeen];
            out << "E " << e.sample << ' ' << e.text << '\n';
        }
        for (; midiSeen < rig.midi.events.size(); ++midiSeen)
        {
            const auto& m = rig.midi.events[midiSeen];
            out << "M " << m.sample << ' ' << m.status << ' ' << m.data1 << ' ' << m.data2 << '\n';
        }
    }

    // The message thread's answer to variation requests: a copy of the pad with thinned-out hits,
    // other velocities and its own effect rows.
    void answerVariations()
    {
        quillon::PlayerEvent event;
        while (rig.playerEvents.tryDequeue(event))
        {
            if (event.kind != quillon::PlayerEvent::VariationWanted)
                continue;
            const auto* own = rig.store.record(event.beat);
            if (own == nullptr)
                continue;
            auto* variation = new quillon::engine::BeatRecord();
            variation->beat = own->beat;
            variation->variationOf = event.beat;
            variation->setLoopLength(own->loopLength);
            variation->fxBlock = own->fxBlock;
            variation->fxRowsVaried = variationsMade % 2 == 1;
            // Every other variation counts its steps on another grid than the pad's effects.
            variation->tracks[0].stepTicks = variationsMade % 2 == 1 ? 16000 : own->tracks[0].stepTicks;
            variation->fxBlock.steps[0][(std::size_t)(variationsMade % 8)] = 3;
            for (std::size_t t = 0; t < own->tracks.size(); ++t)
            {
                if (own->tracks[t].events == nullptr)
                    continue;
                auto events = std::make_unique<EventList>();
                int k = 0;
                for (auto e : *own->tracks[t].events)
                {
                    if (k++ % 3 == variationsMade % 3)
                        continue;
                    e.velocity = 20 + (e.velocity + 13 * variationsMade) % 100;
                    events->push_back(e);
                }
                variation->tracks[t].events = std::move(events);
            }
            ++variationsMade;
            auto command = quillon::EngineCommand::make(quillon::EngineCommand::SetPreparedBeat);
            command.beatRecord = variation;
            rig.target.setPreparedBeat(command);
            rig.retirer.retire(command);
        }
        rig.freeRetired();
    }

    // Where the internal clock stands, in ticks.
    double positionTicks() const
    {
        const auto& t = rig.transport;
        return t.lastBlockPpq == DBL_MAX ? 0.0 : (t.lastBlockPpq + t.lastBlockBeats) * 96000.0;
    }

    void play(int64_t samples, bool playing = true)
    {
        for (int64_t done = 0; done < samples;)
        {
            const auto n = (int) std::min<int64_t>(nextBlockSize(), samples - done);
            rig.runBlock(n, playing);
            done += n;
            record();
            answerVariations();
        }
    }

    // Plays on until the internal clock reaches `tick` (to the sample).
    void playToTick(double tick)
    {
        const double remaining = (tick - positionTicks()) / rig.ticksPerSample();
        if (remaining > 0.0)
            play((int64_t) std::ceil(remaining));
    }

    void playBars(double bars) { play((int64_t) std::llround(bars * (double) barTicks / rig.ticksPerSample())); }

    // A host looping quarter notes loopStart..loopEnd from `startPpq`, reporting the wrapped
    // position in the block after each wrap.
    void hostPlay(int blocks, double startPpq, double loopStart, double loopEnd)
    {
        double ppq = startPpq;
        for (int b = 0; b < blocks; ++b)
        {
            const int n = nextBlockSize();
            rig.runHostBlock(n, ppq, true, loopStart, loopEnd);
            record();
            answerVariations();
            ppq += n * rig.transport.bpm / (60.0 * rig.transport.sampleRate);
            if (ppq >= loopEnd)
                ppq = loopStart + (ppq - loopEnd);
        }
    }
};

std::string busySessionStream()
{
    Session s;
    s.out << Session::header;
    auto& rig = s.rig;

    // Pad 0: one bar on engine tracks and two MIDI tracks, with ratchets, swing and a choke pair.
    rig.setLoopLength(0, 4);
    rig.setTrack(0, 0, pattern(1, 0, 4, 0, 3, 120));
    rig.setTrack(0, 1, pattern(1, 4, 8, 0, 2, 110));
    rig.setTrack(0, 4, pattern(1, 0, 4, 0, 0, 90));
    rig.setTrack(0, 5, pattern(1, 1, 4, 4800, 0, 80));
    rig.setTrack(0, 6, pattern(1, 2, 3, 3000, 2, 100));
    rig.setTrack(0, 7, pattern(1, 1, 2, 4800, 4, 70));
    rig.setTrack(0, 11, pattern(1, 3, 5, 7000, 0, 60));
    setFXRows(rig, 0, 4);
    // Pad 1: one bar, another groove.
    rig.setLoopLength(1, 4);
    rig.setTrack(1, 0, pattern(1, 0, 3, 0, 2, 115));
    rig.setTrack(1, 2, pattern(1, 4, 8, 2000, 0, 105));
    rig.setTrack(1, 6, pattern(1, 0, 2, 0, 5, 90));
    // Pad 2: four bars, sparse and late.
    rig.setLoopLength(2, 16);
    rig.setTrack(2, 3, pattern(4, 2, 7, 11000, 2, 100));
    rig.setTrack(2, 7, pattern(4, 0, 4, 0, 3, 95));
    rig.setTrack(2, 9, pattern(4, 5, 6, 0, 0, 85));
    setFXRows(rig, 2, 9);

    auto& settings = rig.settings;
    settings.trackMidiRouting[6] = settings.trackMidiRouting[7] = 1;
    settings.trackMidiChannel[6] = 10;
    settings.trackMidiChannel[7] = 2;
    settings.trackPitch[7] = 50;
    settings.chokeGroup[4] = settings.chokeGroup[5] = 1;
    settings.trackLayer[1] = 2;
    settings.trackLayer[11] = 7;
    settings.sampleRegions[11].loop = true;
    rig.engine.frames[9][0] = 0; // a track without a sample sends nothing but still sounds

    rig.cue(0);
    s.playBars(1.3);

    // A track muted and unmuted mid-pattern.
    rig.target.setTrackAudible(6, false);
    rig.target.setTrackAudible(1, false);
    s.playBars(0.45);
    rig.target.setTrackAudible(6, true);
    rig.target.setTrackAudible(1, true);
    s.playBars(0.6);

    // A bar jump on the internal clock.
    rig.player.requestNextBar(1);
    s.playBars(1.2);

    // The randomiser on: variations every cycle, then every second one.
    rig.player.setRandomiserCycles(1);
    s.playBars(2.2);
    rig.player.setRandomiserCycles(2);
    s.playBars(2.1);
    // A locked pad plays its own events, whatever variation is ready.
    rig.player.setBeatLocked(0, true);
    s.playBars(1.2);
    rig.player.setBeatLocked(0, false);
    s.playBars(0.9);

    // A cue while playing switches at the next bar line; the variation goes with it.
    rig.cue(1);
    s.playBars(1.7);

    // The "Pad" parameter just after a bar line switches at once; later in the bar it waits.
    s.playToTick(std::ceil(s.positionTicks() / (double) barTicks) * (double) barTicks + 3000.0);
    rig.player.cueBeat(2, true);
    s.playBars(2.5);
    s.playToTick(std::floor(s.positionTicks() / (double) barTicks) * (double) barTicks + (double) barTicks + 30000.0);
    rig.player.cueBeat(0, true);
    s.playBars(1.6);

    // Edits of the playing pad: a new list, a new loop length, a new tempo.
    rig.player.setRandomiserCycles(0);
    rig.setTrack(0, 4, pattern(1, 1, 2, 1200, 3, 88));
    s.playBars(0.8);
    rig.setLoopLength(0, 8);
    s.playBars(1.3);
    rig.transport.bpm = 133.7;
    s.playBars(1.4);

    // The pad's rendered audio plays for a while, then the engine is away for a moment.
    rig.slotAudioMode = 1;
    s.playBars(0.5);
    rig.slotAudioMode = 0;
    s.playBars(0.4);
    rig.engineRunning = false;
    s.playBars(0.3);
    rig.engineRunning = true;
    s.playBars(0.3);

    // A sparse pad: nothing else happens between a track's unmuting and its one hit, and the
    // hit of a muted track is never heard.
    rig.setLoopLength(3, 4);
    rig.setTrack(3, 2, { quillon::test::noteAt(0, 100), quillon::test::noteAt(4 * stepTicks, 100) });
    rig.setTrack(3, 10, { quillon::test::noteAt(8 * stepTicks, 90), quillon::test::noteAt(13 * stepTicks, 80) });
    rig.cue(3);
    s.playToTick(std::ceil(s.positionTicks() / (double) barTicks) * (double) barTicks + 0.5 * stepTicks);
    rig.target.setTrackAudible(10, false);
    s.playToTick(std::floor(s.positionTicks() / (double) barTicks) * (double) barTicks + 7.5 * stepTicks);
    rig.target.setTrackAudible(10, true);
    s.playToTick(std::floor(s.positionTicks() / (double) barTicks) * (double) barTicks + 12.5 * stepTicks);
    rig.target.setTrackAudible(10, false);
    s.playBars(0.5);
    rig.target.setTrackAudible(10, true);
    rig.cue(0);
    s.playBars(0.3);

    // Stop, and start again from the top.
    s.play(3000, false);
    s.play(2000, false);
    s.playBars(1.1);

    // A host looping quarter notes 1..3.37 (off the step grid), entered at 3.1, wrapping inside its
    // blocks; then a loop over a bar without hits.
    rig.transport.bpm = 141.0;
    s.hostPlay(40, 3.1, 1.0, 3.37);
    s.hostPlay(20, 6.9, 4.0, 8.0);
    // The host's loop moves to quarter notes 2..5 with the randomiser on.
    rig.player.setRandomiserCycles(1);
    s.hostPlay(50, 4.6, 2.0, 5.0);
    s.play(1000, false);

    return s.out.str();
}
} // namespace

TEST(PlayerStream, ABusySessionSendsTheRecordedStream)
{
    const auto stream = busySessionStream();
    const auto golden = juce::File(KORVANTA_SOURCE_DIR).getChildFile("tests/engine/sequencer/PlayerStream.txt");
    if (juce::SystemStats::getEnvironmentVariable("KORVANTA_UPDATE_GOLDEN", {}) == "1")
    {
        ASSERT_TRUE(golden.replaceWithData(stream.data(), stream.size()));
    }

    ASSERT_TRUE(golden.existsAsFile()) << golden.getFullPathName();
    juce::StringArray expected;
    golden.readLines(expected);
    juce::StringArray actual;
    actual.addLines(juce::String(stream));
    expected.removeEmptyStrings();
    actual.removeEmptyStrings();

    // The first differing line says where the stream went another way.
    const int common = std::min(expected.size(), actual.size());
    for (int k = 0; k < common; ++k)
        ASSERT_EQ(actual[k].toStdString(), expected[k].toStdString()) << "line " << k + 1;
    EXPECT_EQ(actual.size(), expected.size());
}

TEST(PlayerStream, TheRecordedSessionRunsThroughEveryKindOfOutput)
{
    // The recorded stream only proves something if the session does what it claims: every pad
    // plays, a switch waits for its bar line, the randomiser runs, the host loop wraps, and
    // engine notes, cuts, step effects, stops and MIDI on both channels go out.
    std::istringstream lines(busySessionStream());
    std::set<int> beats;
    bool waitedForSwitch = false, randomised = false, hostWrapped = false;
    double lastPpq = 0.0;
    std::set<std::string> eventKinds;
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "B")
        {
            int64_t samples = 0;
            int beat = 0, pending = 0;
            float loopProgress = 0.0f, startProgress = 0.0f, randomiser = 0.0f;
            double position = 0.0, loopBeats = 0.0, ppq = 0.0;
            int playhead = 0;
            fields >> samples >> beat >> pending >> loopProgress >> startProgress >> position >> loopBeats >> playhead
                >> randomiser;
            std::string sounding, offs;
            fields >> sounding >> offs >> ppq;
            beats.insert(beat);
            waitedForSwitch |= pending != -1;
            randomised |= randomiser > 0.0f;
            hostWrapped |= ppq < lastPpq && ppq > 1.0;
            lastPpq = ppq;
        }
        else if (kind == "E")
        {
            std::string sample, i, instrument;
            fields >> sample >> i >> instrument;
            eventKinds.insert("i" + instrument);
        }
        else if (kind == "M")
        {
            std::string sample, status, note;
            fields >> sample >> status >> note;
            eventKinds.insert("m" + status + "/" + note);
        }
    }

    EXPECT_EQ(beats, (std::set<int> { 0, 1, 2, 3 }));
    EXPECT_TRUE(waitedForSwitch);
    EXPECT_TRUE(randomised);
    EXPECT_TRUE(hostWrapped);

    struct Case
    {
        const char* kind;
        const char* what;
    };
    const Case cases[] {
        { "i1", "a cut" },
        { "i2", "a kick note" },
        { "i12", "an unmuted track's hit" },
        { "i6", "a choked hat" },
        { "i205", "a step effect" },
        { "i209", "an effects stop" },
        { "m153/41", "a note-on on channel 10" },
        { "m137/41", "a note-off on channel 10" },
        { "m145/50", "a note-on on channel 2" },
        { "m129/50", "a note-off on channel 2" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(eventKinds.count(c.kind), 1u) << c.what;
    EXPECT_EQ(eventKinds.count("i11"), 0u) << "track 9 has no sample";
}

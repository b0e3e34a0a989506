/*
 * Feeds hand-built commands to an engine command dispatcher and checks what comes out: calls on a
 * recording target, bytes in a MIDI buffer, text on the error stream and commands passed on for
 * retirement. The table of handlers goes through apply, one command at a time; the other tests
 * queue their commands and let drain empty the queue. gtest builds the fixture anew for each test,
 * so queues, recorded calls and MIDI start empty every time.
 */
#include <gtest/gtest.h>

#include "engine/csound/Csound.h"
#include "engine/csound/EngineCommandDispatcher.h"
#include "engine/commands/ResourceRetirer.h"
#include "support/CapturedOutput.h"

namespace
{
// Writes down what reaches the sequencer side, in order; keeps nothing it is given.
struct RecordingTarget : quillon::EngineCommandDispatcher::Target
{
    std::vector<std::string> calls;

    void setTrackAudible(int track, bool audible) override
    {
        calls.push_back("audible " + std::to_string(track) + (audible ? " on" : " off"));
    }
    void resetStepStates() override { calls.push_back("reset steps"); }
    void cueBeat(int beat) override { calls.push_back("cue " + std::to_string(beat)); }
    void setBeatLength(int beat, int length) override
    {
        calls.push_back("length " + std::to_string(beat) + " " + std::to_string(length));
    }
    void setBeatFX(quillon::EngineCommand&) override { calls.push_back("fx"); }
    void setTrackEvents(quillon::EngineCommand& c) override { calls.push_back("events " + std::to_string(c.track)); }
    void setStepEntry(const quillon::EngineCommand& c) override
    {
        calls.push_back("step entry " + std::to_string(c.stepEntry));
    }
    void replaceSnapshot(quillon::EngineCommand&) override { calls.push_back("snapshot"); }
    void setPreparedBeat(quillon::EngineCommand&) override { calls.push_back("prepared"); }
    // The reference is not const, so a handler could take the audio out of the command. This one
    // leaves the pointer where it is, which the retirement test relies on.
    void setSlotAudio(quillon::EngineCommand& c) override { calls.push_back("slot audio " + std::to_string(c.slot)); }
};

struct DispatcherFixture : testing::Test
{
    Csound engine;
    quillon::SpscQueue<quillon::EngineCommand> commands { 4, 512 };
    quillon::SpscQueue<quillon::EngineCommand> resourceOut { 4, 512 };
    // Members are built in the order they are declared, so the queue must stand above the retirer,
    // and the engine, retirer and target above the dispatcher constructed from them.
    quillon::ResourceRetirer retirer { resourceOut };
    RecordingTarget target;
    quillon::EngineCommandDispatcher dispatcher { engine, retirer, target };
    juce::MidiBuffer midi;

    // A failed ASSERT here returns from push alone: the test is marked as failed but its body runs
    // on.
    void push(const quillon::EngineCommand& c) { ASSERT_TRUE(commands.tryEnqueue(c)); }

    static quillon::EngineCommand make(quillon::EngineCommand::Kind kind) { return quillon::EngineCommand::make(kind); }
};
} // namespace

TEST_F(DispatcherFixture, AnUnknownKindIsReportedAndTheRestStillDrainsInOrder)
{
    auto audible = make(quillon::EngineCommand::SetTrackAudible);
    audible.track = 3;
    audible.audible = 1;
    push(audible);

    auto unknown = make(quillon::EngineCommand::CueBeat);
    // Overwriting the kind of a valid command makes one that make's enum parameter does not offer
    // by name; -3 below covers the negative side.
    unknown.kind = 25;
    push(unknown);

    auto cue = make(quillon::EngineCommand::CueBeat);
    cue.beat = 5;
    push(cue);

    auto negative = make(quillon::EngineCommand::CueBeat);
    negative.kind = -3;
    push(negative);

    auto length = make(quillon::EngineCommand::SetBeatLength);
    length.beat = 2;
    length.length = 16;
    push(length);

    // These kinds must pass silently: the two expected error lines belong to 25 and -3, and no
    // handler call is expected for the six.
    for (int reserved : { 1, 8, 9, 10, 11, 14 })
    {
        auto c = make(quillon::EngineCommand::CueBeat);
        c.kind = reserved;
        push(c);
    }

    quillon::test::CapturedOutput output;
    dispatcher.drain(commands, midi);
    output.finish();

    EXPECT_EQ(output.err(), "Unhandled case\nUnhandled case\n");
    EXPECT_EQ(target.calls, (std::vector<std::string> { "audible 3 on", "cue 5", "length 2 16" }));
    EXPECT_EQ(commands.sizeApprox(), 0u);
}

TEST_F(DispatcherFixture, EveryTargetKindReachesItsHandler)
{
    // Each command carries the same track, step entry and slot, with three different values (4, 9,
    // 16), so a handler given the wrong field would show in the recorded text.
    struct Case
    {
        quillon::EngineCommand::Kind kind;
        std::string call;
    };
    const Case cases[] = {
        { quillon::EngineCommand::ResetStepStates, "reset steps" },
        { quillon::EngineCommand::SetBeatFX, "fx" },
        { quillon::EngineCommand::SetTrackEvents, "events 4" },
        { quillon::EngineCommand::SetStepEntry, "step entry 9" },
        { quillon::EngineCommand::ReplaceSnapshot, "snapshot" },
        { quillon::EngineCommand::SetPreparedBeat, "prepared" },
        { quillon::EngineCommand::SetSlotAudio, "slot audio 16" },
    };
    for (const auto& c : cases)
    {
        auto command = make(c.kind);
        command.track = 4;
        command.stepEntry = 9;
        command.slot = 16;
        // The target outlives each round; without clearing, the second case would still hold the
        // first one's call.
        target.calls.clear();
        dispatcher.apply(command, midi);
        EXPECT_EQ(target.calls, std::vector<std::string> { c.call });
    }
}

TEST_F(DispatcherFixture, MidiNotesGoOutAtTheFirstSampleWithClampedChannels)
{
    // The status byte is 0x90 or 0x80 plus the clamped channel less one: channel 0 becomes 1 and
    // gives 0x90, 17 becomes 16 and gives 0x9F. Notes keep their low seven bits, so 200 goes out
    // as 72.
    struct Case
    {
        quillon::EngineCommand::Kind kind;
        int channel, note;
        uint8_t status, data1, data2;
    };
    const Case cases[] = {
        { quillon::EngineCommand::MidiNoteOn, 0, 60, 0x90, 60, 90 },
        { quillon::EngineCommand::MidiNoteOn, 17, 61, 0x9F, 61, 90 },
        { quillon::EngineCommand::MidiNoteOn, 10, 36, 0x99, 36, 90 },
        { quillon::EngineCommand::MidiNoteOff, 0, 60, 0x80, 60, 64 },
        { quillon::EngineCommand::MidiNoteOff, 2, 200, 0x81, 200 & 0x7F, 64 },
    };
    for (const auto& c : cases)
    {
        auto command = make(c.kind);
        command.midiChannel = c.channel;
        command.midiNote = c.note;
        push(command);
    }

    dispatcher.drain(commands, midi);

    // All events share sample 0, and a MidiBuffer keeps events of equal position in the order they
    // were added, so the index can walk the cases alongside.
    std::size_t i = 0;
    for (const auto metadata : midi)
    {
        // Stops before reading past the table if too many events came out; the count after the
        // loop catches too few.
        ASSERT_LT(i, std::size(cases));
        const auto& c = cases[i++];
        EXPECT_EQ(metadata.samplePosition, 0);
        ASSERT_EQ(metadata.numBytes, 3);
        EXPECT_EQ(metadata.data[0], c.status);
        EXPECT_EQ(metadata.data[1], c.data1);
        EXPECT_EQ(metadata.data[2], c.data2);
    }
    EXPECT_EQ(i, std::size(cases));
}

TEST_F(DispatcherFixture, WhatAHandlerDoesNotKeepIsRetiredNotLeaked)
{
    auto slotAudio = make(quillon::EngineCommand::SetSlotAudio);
    slotAudio.slot = 16;
    // The command holds a raw owning pointer. As the target does not take it, the same pointer has
    // to turn up in the outgoing queue, where the test becomes its owner and frees it.
    slotAudio.slotAudio = new juce::AudioBuffer<float>(2, 16);
    auto* buffer = slotAudio.slotAudio;
    push(slotAudio);

    dispatcher.drain(commands, midi);

    quillon::EngineCommand retired;
    ASSERT_TRUE(resourceOut.tryDequeue(retired));
    EXPECT_EQ(retired.slotAudio, buffer);
    quillon::freeOwnedObjects(retired);
}

TEST_F(DispatcherFixture, EngineStartedDoesNotWakeAnEngineThatNeverStarted)
{
    // The engine is only constructed here, so the command alone must not set its running flag.
    push(make(quillon::EngineCommand::EngineStarted));
    dispatcher.drain(commands, midi);
    EXPECT_FALSE(engine.running.load());
}

/*
 * Checks note learning first with MIDI played through a headless host, then on two bare atomics
 * without audio. One atomic holds the code of the view that is learning, the other the note
 * learned. A view starts with its code, reads the note under that code and releases the code when
 * done.
 */
#include <gtest/gtest.h>

#include "engine/processor/NoteLearn.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "support/HeadlessHost.h"

namespace quillon
{
namespace
{
juce::MidiBuffer oneMessage(const juce::MidiMessage& message)
{
    juce::MidiBuffer buffer;
    buffer.addEvent(message, 3);
    return buffer;
}
} // namespace

TEST(NoteLearn, ANoteTakenThroughTheHostIsLearnedUntilItsNoteOff)
{
    test::HeadlessHost host(44100.0, 64);
    auto& processor = host.processor();
    NoteLearn learn { processor.pitchListen, processor.lastNoteOn };
    const int code = NoteLearn::padCode(4);

    host.processBlock(64, oneMessage(juce::MidiMessage::noteOn(1, 50, (juce::uint8) 90)));
    learn.start(code);
    EXPECT_EQ(learn.learnedNoteFor(code), -1) << "a note held before learning starts does not count";

    host.processBlock(64, oneMessage(juce::MidiMessage::noteOn(2, 62, (juce::uint8) 90)));
    EXPECT_EQ(learn.learnedNoteFor(code), 62);
    host.processBlock(64, oneMessage(juce::MidiMessage::noteOff(1, 50)));
    EXPECT_EQ(learn.learnedNoteFor(code), 62) << "another note's release leaves it";
    host.processBlock(64, oneMessage(juce::MidiMessage::noteOff(2, 62)));
    EXPECT_EQ(learn.learnedNoteFor(code), -1);
    // The note-off clears the note, not the learning: the code stays in place.
    EXPECT_EQ(processor.pitchListen.load(), code);
}

TEST(NoteLearn, AViewReleasesOnlyItsOwnCode)
{
    // Target 0 means nobody is learning; -1 means no note.
    std::atomic<int> target { 0 }, learned { -1 };
    NoteLearn learn { target, learned };
    const int track = NoteLearn::trackCode(3), pad = NoteLearn::padCode(3);
    // Index 3 gives 0x100 + 3 for a track and 0x200 + 3 for a pad, so equal indices never collide.
    ASSERT_EQ(track, 0x103);
    ASSERT_EQ(pad, 0x203);

    learn.start(track);
    // Stands in for a played note, which the pad's start must clear or the pad would show 40.
    learned.store(40);
    learn.start(pad); // the pad panel takes over while the track view still learns
    EXPECT_EQ(learned.load(), -1);
    EXPECT_FALSE(learn.holds(track));
    EXPECT_EQ(learn.learnedNoteFor(track), -1);

    EXPECT_FALSE(learn.release(track)) << "the track view stops late";
    EXPECT_EQ(target.load(), pad);
    EXPECT_TRUE(learn.release(pad));
    EXPECT_EQ(target.load(), 0);
    EXPECT_FALSE(learn.release(pad));
}
} // namespace quillon

// The randomiser end to end, with the factory sounds: a playing pad is heard in a new version
// every few loop cycles while the project keeps what it held, and the switch to a new version is
// heard without a click, a bad sample or a hanging MIDI note.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"
#include "support/EventBuilders.h"
#include "support/MessageLoop.h"
#include "support/OutputChecks.h"
#include "support/ProcessorPlayback.h"

namespace quillon::test
{
namespace
{
constexpr int pad = 0;
constexpr int blockSize = 512;
constexpr int cycleSamples = samplesPerBarAt120; // a one-bar loop at 120 BPM
constexpr int midiChannel = 10;

// A one-bar groove on most tracks, and two step effects; `midiTracks` are heard as MIDI.
void fillGroove(QuillonAudioProcessor& processor, const std::vector<int>& midiTracks)
{
    const std::pair<int, BeatEventList> groove[] {
        { 0, hitsAt({ 0, 6, 8, 10 }, 110) },
        { 1, hitsAt({ 3, 11 }, 80) },
        { 2, hitsAt({ 4, 12 }, 105) },
        { 3, hitsAt({ 12 }, 90) },
        { 4, hitsAt({ 0, 2, 4, 6, 8, 10, 12 }, 85) },
        { 5, hitsAt({ 14 }, 80) },
        { 6, hitsAt({ 13, 15 }, 70) },
        { 9, hitsAt({ 0, 4, 8, 12 }, 50) },
        { 11, hitsAt({ 1, 5, 9, 13 }, 60) },
    };
    setPadLoopBars(processor, pad, 0, 0);
    for (const auto& [track, events] : groove)
        editPadTrack(processor, pad, track, events);

    auto& project = *processor.projectState;
    BeatFXRows rows {};
    for (int s = 4; s < 8; ++s)
        rows[0][(size_t) s] = 2;
    rows[2][10] = rows[2][11] = 1;
    project.writeBeatFXLanes(pad, {}, rows, "fx", true);

    for (const int t : midiTracks)
    {
        project.setTrackMidiRouted(t, true);
        project.setTrackMidiChannel(t, midiChannel);
    }
}

// The strongest levels of all three kinds of change.
void setStrongestLevels(QuillonAudioProcessor& processor)
{
    auto& temporary = processor.projectState->temporaryState;
    temporary.setProperty(keys::MutateNotesOff, false, nullptr);
    temporary.setProperty(keys::RandomiserAmountKey, 0.2, nullptr);
    temporary.setProperty(keys::MutateLocksLevel, 4, nullptr);
    temporary.setProperty(keys::MutateFXLevel, 4, nullptr);
}

// Lets the processor's timer answer whatever the player reported (a varied copy is prepared
// there), as a host's message thread does between audio blocks.
bool followPlayer(QuillonAudioProcessor& processor)
{
    return runMessageLoopUntil([&] { return processor.engineHost.playerEventQueue.sizeApprox() == 0; });
}

// A host playing the groove from the first step, its start followed on the message thread.
struct GrooveHost
{
    GrooveHost(int randomiserCycles, const std::vector<int>& midiTracks)
    {
        // A fixed seed, so that a failure shows again on the next run.
        processor.beatGeneration.rng.seed(7u);
        fillGroove(processor, midiTracks);
        setStrongestLevels(processor);
        processor.setRandomiserCycles(randomiserCycles);
        startPlayingPad(fixture, pad);
        EXPECT_TRUE(followPlayer(processor));
    }

    // Plays `cycles` loop cycles block by block, the message thread running between blocks.
    void play(int cycles)
    {
        const int end = host.numCollected() + cycles * cycleSamples;
        while (host.numCollected() < end)
        {
            host.processBlock(std::min(blockSize, end - host.numCollected()));
            ASSERT_TRUE(followPlayer(processor)) << "the timer never answered the player";
        }
    }

    // Stops the transport and plays one more block, so that every note still on is ended.
    void stop()
    {
        host.transport().playing = false;
        host.processBlock(blockSize);
    }

    PlayingHost fixture { 44100.0, blockSize };
    HeadlessHost& host = fixture.host;
    QuillonAudioProcessor& processor = fixture.processor;
};

// One MIDI note-on as heard: where in its loop cycle, which note, how loud.
using Note = std::tuple<int, int, int>;

// The note-ons of each loop cycle, in order.
std::vector<std::vector<Note>> notesPerCycle(const HeadlessHost& host, int cycles)
{
    std::vector<std::vector<Note>> perCycle((size_t) cycles);
    for (const auto& m : host.midiOutput())
    {
        if (! m.message.isNoteOn())
            continue;
        const auto cycle = (size_t) (m.samplePosition / cycleSamples);
        if (cycle < perCycle.size())
            perCycle[cycle].emplace_back((int) (m.samplePosition % cycleSamples), m.message.getNoteNumber(),
                                         (int) m.message.getVelocity());
    }
    for (auto& notes : perCycle)
        std::sort(notes.begin(), notes.end());
    return perCycle;
}

// Note-ons minus note-offs of every note, all channels; zero when nothing is left on.
int notesLeftOn(const HeadlessHost& host)
{
    int open = 0;
    for (const auto& m : host.midiOutput())
        open += m.message.isNoteOn() ? 1 : m.message.isNoteOff() ? -1 : 0;
    return open;
}

struct ProjectRecord
{
    juce::String tree;
    juce::StringArray undo, redo;
    int inTransaction;

    explicit ProjectRecord(ProjectStateService& project)
        : tree(project.stateTree.toXmlString()), undo(project.undoManager.getUndoDescriptions()),
          redo(project.undoManager.getRedoDescriptions()),
          inTransaction(project.undoManager.getNumActionsInCurrentTransaction())
    {
    }

    bool operator==(const ProjectRecord& o) const
    {
        return tree == o.tree && undo == o.undo && redo == o.redo && inTransaction == o.inTransaction;
    }
};
} // namespace

TEST(RandomiserPlayback, ThePlayingPadVariesFromCycleToCycleWhileTheProjectStaysAsItWas)
{
    // Every track of the groove is heard as MIDI here, so that every changed hit shows.
    const std::vector<int> allAsMidi { 0, 1, 2, 3, 4, 5, 6, 9, 11 };
    constexpr int cycles = 7;

    GrooveHost stored(0, allAsMidi);
    stored.play(cycles);
    const auto storedNotes = notesPerCycle(stored.host, cycles);
    ASSERT_FALSE(storedNotes[0].empty());
    for (int c = 1; c < cycles; ++c)
        ASSERT_EQ(storedNotes[(size_t) c], storedNotes[0]) << "without the randomiser every cycle is the stored beat";

    struct Case
    {
        int randomiserCycles;
    };
    for (const auto& c : { Case { 1 }, Case { 2 } })
    {
        SCOPED_TRACE("a new version every " + std::to_string(c.randomiserCycles) + " cycles");
        GrooveHost varied(c.randomiserCycles, allAsMidi);
        const ProjectRecord before(*varied.processor.projectState);
        varied.play(cycles);
        const auto notes = notesPerCycle(varied.host, cycles);

        // Until the first boundary that takes a version, the stored beat plays.
        for (int k = 0; k < c.randomiserCycles; ++k)
            EXPECT_EQ(notes[(size_t) k], storedNotes[0]) << "cycle " << k;

        // Then a new version at every boundary that takes one, kept until the next.
        int differing = 0;
        std::vector<std::vector<Note>> versions;
        for (int k = c.randomiserCycles; k < cycles; ++k)
        {
            differing += notes[(size_t) k] != storedNotes[0] ? 1 : 0;
            if (k % c.randomiserCycles == 0)
                versions.push_back(notes[(size_t) k]);
            else
                EXPECT_EQ(notes[(size_t) k], notes[(size_t) k - 1]) << "cycle " << k << " keeps its version";
        }
        EXPECT_GE(differing, 2);
        EXPECT_NE(std::adjacent_find(versions.begin(), versions.end(), std::not_equal_to<>()), versions.end())
            << "each version is drawn afresh from the stored beat";

        EXPECT_TRUE(ProjectRecord(*varied.processor.projectState) == before) << "the project is unchanged";
    }
}

TEST(RandomiserPlayback, TheSwitchToANewVersionMakesNoClickBadSampleOrHangingNote)
{
    // One track or more of every instrument group is heard as MIDI; the others play audio.
    const std::vector<int> someAsMidi { 1, 3, 4, 6, 11 };
    constexpr int cycles = 5;

    GrooveHost stored(0, someAsMidi);
    stored.play(cycles);
    const float hitsOwnJump = largestJump(stored.host, 0, cycles * cycleSamples);
    ASSERT_GT(hitsOwnJump, 0.01f);

    GrooveHost varied(1, someAsMidi);
    varied.play(cycles);
    EXPECT_TRUE(allFinite(varied.host));
    EXPECT_LE(largestDifference(varied.host, stored.host, 0, cycleSamples), 1.0e-6f)
        << "the first cycle is the stored beat, to the sample";
    EXPECT_GT(largestDifference(varied.host, stored.host, cycleSamples, cycles * cycleSamples), 0.01f)
        << "the versions are heard";
    for (int k = 1; k < cycles; ++k)
    {
        const int boundary = k * cycleSamples;
        EXPECT_LE(largestJump(varied.host, boundary - blockSize, boundary + 4 * blockSize), hitsOwnJump)
            << "a click at boundary " << k;
    }

    for (auto* fixture : { &stored, &varied })
    {
        fixture->stop();
        EXPECT_FALSE(fixture->host.midiOutput().empty());
        EXPECT_EQ(notesLeftOn(fixture->host), 0) << "a MIDI note left on";
        for (int t = 0; t < kNumTracks; ++t)
            EXPECT_EQ(fixture->processor.player.pendingNoteOffCount(t), 0u) << "track " << t;
    }
}
} // namespace quillon::test

// The processor's timer: the host's "Pad", the project's selected pad and the editor follow the
// pad the sequencer plays; the host's Swing reaches the project; FX blocks are re-sent on request.
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/DeletionWatch.h"
#include "support/GestureCounter.h"
#include "support/ProcessorPlayback.h"
#include "support/RecordingProjectListener.h"

namespace quillon::test
{
namespace
{
// The note sits at sample 0, so the block that receives the buffer acts on it from its first
// sample.
juce::MidiBuffer noteOn(int note)
{
    juce::MidiBuffer buffer;
    buffer.addEvent(juce::MidiMessage::noteOn(1, note, (juce::uint8) 100), 0);
    return buffer;
}

// One call of padChangeCallback. The comparison lets a whole list of calls be checked at once,
// which covers their number and order too.
struct PadChange
{
    int pad;
    bool hasRenderedBeat;
    bool operator==(const PadChange& o) const { return pad == o.pad && hasRenderedBeat == o.hasRenderedBeat; }
};
} // namespace

TEST(QuillonAudioProcessorTimer, TheHostParameterAndTheSelectedPadFollowThePlayingPad)
{
    struct Case
    {
        const char* name;
        std::function<void(PlayingHost&)> makeSwitch;
        int pad;
        // How often the timer opens a change gesture on the host's "Pad". None is expected when
        // the parameter already shows the playing pad, because the host chose it or nothing
        // changed.
        int gestures;
        bool renderedFile;
        std::vector<PadChange> reported;
    };
    // The parameter counts pads from 1 and the project from 0, so a host value of 3 means pad 2.
    // Notes count from 36: note 40 is pad 4, which the host then sees as 5, and note 36 is pad 0.
    const Case cases[] = {
        { "the host picks pad 3",
          [](PlayingHost& f) { f.host.setParameter(*f.processor.parameters.pad, 3.0f); },
          2,
          0,
          false,
          { { 2, false } } },
        { "a MIDI note picks pad 4",
          [](PlayingHost& f) { f.host.processBlock(64, noteOn(40)); },
          4,
          1,
          false,
          { { 4, false } } },
        { "a pad with its rendered audio on disk",
          [](PlayingHost& f) { f.host.processBlock(64, noteOn(40)); },
          4,
          1,
          true,
          { { 4, true } } },
        { "the pad that is already selected",
          [](PlayingHost& f) { f.host.processBlock(64, noteOn(36)); },
          0,
          0,
          false,
          {} },
    };
    for (const auto& c : cases)
    {
        PlayingHost fixture(44100.0, 64);
        auto& processor = fixture.processor;
        auto& project = *processor.projectState;
        // Three of the four cases choose their pad by a note, which needs this mode.
        processor.midiMode.store(true);
        // A known starting point: the last case picks pad 0 again and has to cause no gesture and
        // no report.
        project.setSelectedBeat(0);
        std::vector<PadChange> reported;
        processor.padChangeCallback = [&](int pad, bool rendered) { reported.push_back({ pad, rendered }); };
        if (c.renderedFile)
        {
            const auto file = fixture.userFolder.root().getChildFile("pad.wav");
            ASSERT_TRUE(file.replaceWithText("audio"));
            project.renderedBeatFiles[(size_t) c.pad] = file.getFullPathName();
        }
        // A folder or a missing file is no rendered audio.
        project.renderedBeatFiles[2] = fixture.userFolder.root().getFullPathName();

        GestureCounter gestures(*processor.parameters.pad);
        c.makeSwitch(fixture);
        // A value set by the host is noticed only when a block runs, so this block is what lets
        // the first case take effect; the assertion below then confirms that the player has
        // switched before the timer is asked to follow.
        fixture.host.processBlock(64);
        ASSERT_EQ(processor.player.playingBeat.load(), c.pad) << c.name;

        // The timer is called by hand, so the work of exactly one tick is measured.
        processor.timerCallback();
        EXPECT_EQ(processor.parameters.pad->get(), c.pad + 1) << c.name;
        EXPECT_EQ(gestures.gestures, c.gestures) << c.name;
        EXPECT_EQ(project.getSelectedBeat(), c.pad) << c.name;
        EXPECT_EQ(reported, c.reported) << c.name;

        // The audio thread takes the timer's own change of "Pad" for what it is: no second cue.
        fixture.host.processBlock(64);
        // Back at -1, the marker no longer expects a change of the parameter: the audio thread has
        // met the timer's value and used the marker up.
        EXPECT_EQ(processor.expectedPadIndex.load(), -1) << c.name;
        EXPECT_EQ(processor.player.cue, -1) << c.name;
        EXPECT_EQ(processor.engineHost.playerEventQueue.sizeApprox(), 0u) << c.name;
        processor.timerCallback();
        EXPECT_EQ(reported.size(), c.reported.size()) << c.name;
    }
}

TEST(QuillonAudioProcessorTimer, WithoutAnEditorThePadStillFollows)
{
    PlayingHost fixture(44100.0, 64);
    auto& processor = fixture.processor;
    processor.midiMode.store(true);
    // Note 43 is pad 7, which the host sees as 8. No padChangeCallback is set here, so the timer
    // has to manage with an empty one.
    fixture.host.processBlock(64, noteOn(36 + 7));
    processor.timerCallback();
    EXPECT_EQ(processor.parameters.pad->get(), 8);
    EXPECT_EQ(processor.projectState->getSelectedBeat(), 7);
}

// A pad switch the player reported before a project was loaded belongs to the project that was
// replaced: the loaded project keeps its own pad.
TEST(QuillonAudioProcessorTimer, APadSwitchReportedBeforeALoadLeavesTheLoadedPadAlone)
{
    PlayingHost fixture(44100.0, 64);
    auto& processor = fixture.processor;
    processor.projectState->setSelectedBeat(5);
    juce::MemoryBlock saved;
    processor.getStateInformation(saved);

    // Moves away from the saved pad, so that finding 5 again can only come from the load.
    processor.projectState->setSelectedBeat(0);
    // Stands in for a switch to pad 2 that the player reported just before the load. If the timer
    // still followed it, the project would end on pad 2 and the host would show 3.
    ASSERT_TRUE(processor.engineHost.playerEventQueue.tryEnqueue({ PlayerEvent::SwitchedBeat, 2 }));
    processor.setStateInformation(saved.getData(), (int) saved.getSize());
    processor.timerCallback();

    EXPECT_EQ(processor.projectState->getSelectedBeat(), 5);
    EXPECT_EQ(processor.parameters.pad->get(), 6);
}

TEST(QuillonAudioProcessorTimer, TheSwingParameterReachesTheProjectOnlyWhenItChanges)
{
    PlayingHost fixture(44100.0, 64);
    auto& processor = fixture.processor;
    auto& project = *processor.projectState;
    RecordingProjectListener listener(project);

    struct Case
    {
        float parameter;
        double projectSwing;
        int notifications;
    };
    // The cases build on each other, since the project keeps its swing from one to the next. 1.5
    // is held to 1.0 and counts as a change from 0.0; the second -0.2 is held to 0.0 again, equals
    // what the project has and notifies nobody.
    const Case cases[] = {
        { 0.3f, 0.3, 1 },
        { 0.3f, 0.3, 0 },
        { 1.0f, 1.0, 1 },
        { 0.0f, 0.0, 1 },
        // A host value out of range counts as the nearest end.
        { 1.5f, 1.0, 1 },
        { -0.2f, 0.0, 1 },
        { -0.2f, 0.0, 0 },
    };
    for (const auto& c : cases)
    {
        fixture.host.setParameter(*processor.parameters.swing, c.parameter);
        // Cleared after the host's change and before the tick, so only notifications the timer
        // causes are counted.
        listener.clear();
        processor.timerCallback();
        // The parameter is a float and the project's swing a double: 0.3f is about 0.30000001, so
        // an exact comparison with 0.3 would fail.
        EXPECT_NEAR(project.swingAmount, c.projectSwing, 1e-6) << c.parameter;
        EXPECT_EQ(listener.count("onDidChangeSwing()"), c.notifications) << c.parameter;
    }

    // The processor, a listener too, sends the rebuilt project to the engine.
    fixture.host.setParameter(*processor.parameters.swing, 0.5f);
    processor.timerCallback();
    ASSERT_NE(processor.engineHost.commandQueue.peek(), nullptr);
    EXPECT_EQ(processor.engineHost.commandQueue.peek()->kind, EngineCommand::ReplaceSnapshot);
}

TEST(QuillonAudioProcessorTimer, SyncingTheSelectedPadWhilePlayingCuesItOnceAndSwitchesAtTheBarLine)
{
    PlayingHost fixture(44100.0, 512);
    auto& processor = fixture.processor;
    auto& project = *processor.projectState;
    // Both pads get a pattern, so there is something to play before and after the switch.
    for (const int pad : { 0, 3 })
        fillPad(processor, pad, pad, { 0, 4 });
    startPlayingPad(fixture, 0);
    // Stops inside the first bar, which leaves room to see the cue waiting before the bar line is
    // reached.
    fixture.host.render(firstSampleOfStep(2));
    processor.timerCallback();
    ASSERT_EQ(processor.player.playingBeat.load(), 0);
    ASSERT_EQ(project.getSelectedBeat(), 0);

    std::vector<PadChange> reported;
    processor.padChangeCallback = [&](int pad, bool rendered) { reported.push_back({ pad, rendered }); };
    GestureCounter gestures(*processor.parameters.pad);
    // Selecting the pad changes only the project; the call below carries it to the host's
    // parameter, as pad 3 + 1 = 4, within a single gesture.
    project.setSelectedBeat(3);
    processor.syncSelectedBeat();
    EXPECT_EQ(processor.parameters.pad->get(), 4);
    EXPECT_EQ(gestures.gestures, 1);

    // The cue waits for the bar line; the parameter's own change is not taken for a second cue.
    fixture.host.processBlock(512);
    EXPECT_EQ(processor.player.pendingSwitch.load(), 3);
    EXPECT_EQ(processor.player.playingBeat.load(), 0);
    EXPECT_EQ(processor.expectedPadIndex.load(), -1);
    processor.timerCallback();
    EXPECT_EQ(project.getSelectedBeat(), 3);

    // Renders the rest of the bar, which is its length less what has been collected so far, and
    // one block of 512 more so that the player is certainly across the line.
    fixture.host.render(samplesPerBarAt120 - fixture.host.numCollected() + 512);
    EXPECT_EQ(processor.player.playingBeat.load(), 3);
    processor.timerCallback();
    EXPECT_EQ(processor.parameters.pad->get(), 4);
    EXPECT_EQ(gestures.gestures, 1) << "the host already shows the pad";
    EXPECT_EQ(project.getSelectedBeat(), 3);
    // The selection was made before the player switched, so the timer finds project and playing
    // pad in agreement and has nothing to report.
    EXPECT_TRUE(reported.empty()) << "the pad was already the selected one";
}

TEST(QuillonAudioProcessorTimer, EmptyVariationSlotsStayEmptyAndDiscardingPostsNoRequest)
{
    PlayingHost fixture(44100.0, 64);
    auto& processor = fixture.processor;
    auto& store = processor.beatStore;
    auto& player = processor.player;
    // The first block's switch to the selected pad is followed before the test's own events.
    processor.timerCallback();
    ASSERT_EQ(processor.engineHost.playerEventQueue.sizeApprox(), 0u);

    // Taking a variation when none is prepared must leave both slots null.
    player.onPlayerTakesVariation();
    EXPECT_EQ(store.variationInUse(), nullptr);
    EXPECT_EQ(store.preparedVariation(), nullptr);

    // One variation in use, one waiting; the test thread stands in for the audio thread.
    for (int k = 0; k < 2; ++k)
    {
        auto* incoming = new engine::BeatRecord();
        // Hands the new record over to the store, together with the retirer through which a record
        // that is no longer wanted goes to the freeing thread.
        store.installPreparedVariation(incoming, processor.engineHost.retirer);
        // Only the first record is moved into use; the second then fills the prepared slot, so
        // both slots are occupied for the discard below.
        if (k == 0)
            player.onPlayerTakesVariation();
    }
    ASSERT_NE(store.variationInUse(), nullptr);
    ASSERT_NE(store.preparedVariation(), nullptr);

    watchDeletion(store.preparedVariation());
    // With no pad (-1) and the discard flag set, both slots are emptied and no VariationWanted
    // event is posted.
    player.onPlayerNeedsVariation(-1, true);
    EXPECT_EQ(store.variationInUse(), nullptr);
    EXPECT_EQ(store.preparedVariation(), nullptr);
    EXPECT_EQ(processor.engineHost.playerEventQueue.sizeApprox(), 0u);
    // The discard only passes the record on, and deletion follows on another thread, hence the
    // wait. The next check makes sure that the freeing thread did it, since the audio thread,
    // played here by the test, must not free memory.
    ASSERT_TRUE(waitForWatchedDeletion(5000));
    EXPECT_EQ(watchedObjectDeleter(), processor.engineHost.memoryFreeThread->getThreadId());

    // A wanted variation of the playing pad is asked of the timer.
    player.onPlayerNeedsVariation(2, false);
    const auto* event = processor.engineHost.playerEventQueue.peek();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->kind, PlayerEvent::VariationWanted);
    EXPECT_EQ(event->beat, 2);
}

TEST(QuillonAudioProcessorTimer, AChangeOfTheFXRackResendsEveryPadsFXOnce)
{
    PlayingHost fixture(44100.0, 64);
    auto& processor = fixture.processor;
    // Notifying with -1 concerns all pads at once. It only leaves a mark for the timer, so nothing
    // is in the queue until the next tick.
    processor.projectState->notifyBeatFXChanged(-1);
    EXPECT_EQ(processor.engineHost.commandQueue.sizeApprox(), 0u);

    processor.timerCallback();
    EXPECT_FALSE(processor.engineMirror.resendAllBeatFX);
    std::vector<int> beats;
    EngineCommand command;
    while (processor.engineHost.commandQueue.tryDequeue(command))
    {
        EXPECT_EQ(command.kind, EngineCommand::SetBeatFX);
        beats.push_back(command.beat);
        // Once taken from the queue, a command's objects belong to the test, and without this call
        // they would leak.
        freeOwnedObjects(command);
    }
    // One command for each of the 16 pads, in order; a missing or repeated pad would show in the
    // list.
    EXPECT_EQ(beats, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }));

    processor.timerCallback();
    EXPECT_EQ(processor.engineHost.commandQueue.sizeApprox(), 0u);
}
// An idle instance's timer finds nothing to do at any tick (no lock taken, nothing freed or sent)
// until something changes; then the tick that follows it does the work, and the next is idle again.
TEST(QuillonAudioProcessorTimer, WithNothingChangedNoTickFindsWorkAndAChangeWakesOneTick)
{
    PlayingHost fixture(44100.0, 256);
    auto& processor = fixture.processor;
    // Plays out what start-up leaves behind, such as the first switch to the selected pad. Three
    // rounds let the audio thread and the timer answer each other before ticks are counted.
    const auto settle = [&] {
        for (int i = 0; i < 3; ++i)
        {
            fixture.host.processBlock(256);
            processor.timerCallback();
        }
    };
    settle();

    const struct
    {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        { "nothing", [] {} },
        { "the host's Swing", [&] { fixture.host.setParameter(*processor.parameters.swing, 0.4f); } },
        { "the FX rack", [&] { processor.projectState->notifyBeatFXChanged(-1); } },
        { "the host's Pad",
          [&] {
              fixture.host.setParameter(*processor.parameters.pad, 3.0f);
              // "Pad" needs a block before the tick: the audio thread has to notice the new value
              // and switch, and the timer follows that switch. Swing and the FX rack are picked up
              // by the timer directly.
              fixture.host.processBlock(256);
          } },
    };
    for (const auto& c : changes)
    {
        SCOPED_TRACE(c.name);
        c.change();
        // The counter keeps running through all the cases, so each one measures its own
        // difference.
        const auto before = processor.timerTicksWithWork;
        processor.timerCallback();
        EXPECT_EQ(processor.timerTicksWithWork - before, c.name == std::string("nothing") ? 0 : 1);

        const auto afterChange = processor.timerTicksWithWork;
        // Thirty ticks are about a second at 33 ms each. Blocks run in between, so if the audio
        // thread answered the timer's own changes with new events, they would show up here as
        // extra work.
        for (int tick = 0; tick < 30; ++tick)
        {
            fixture.host.processBlock(256);
            processor.timerCallback();
        }
        EXPECT_EQ(processor.timerTicksWithWork, afterChange);
    }
}
} // namespace quillon::test

// The processor as the engine interface of the project and the views, as a project listener and
// as a listener of its host parameters.
#include <gtest/gtest.h>

#include <functional>

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/commands/Snapshot.h"
#include "model/Keys.h"
#include "model/PadContentKeys.h"
#include "support/CapturedOutput.h"
#include "support/DeletionWatch.h"
#include "support/EventBuilders.h"
#include "support/HeadlessHost.h"
#include "support/MessageLoop.h"
#include "support/ProcessorPlayback.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
namespace
{
// The test thread stands in for the audio thread: nothing else reads the queue here.
std::vector<EngineCommand> takeCommands(QuillonAudioProcessor& processor)
{
    // The copies returned still hold the raw pointers of their commands, so a caller that expects
    // events or a snapshot must pass each one to freeOwnedObjects when done. Emptying the queue
    // also separates one case from the next: a command left behind would be counted for the
    // following call.
    std::vector<EngineCommand> commands;
    EngineCommand command;
    while (processor.engineHost.commandQueue.tryDequeue(command))
        commands.push_back(command);
    return commands;
}

// Member order matters: the folder and the capture are constructed before the host that builds the
// processor, and destroyed after it. The processor reference points into the host, so it has to
// stay below it.
struct UnpreparedHost
{
    TemporaryUserFolder userFolder;
    CapturedOutput quiet;
    HeadlessHost host { 44100.0, 64, HeadlessHost::Preparation::none };
    QuillonAudioProcessor& processor = host.processor();
};

// Same order of members as above, but with the host's default preparation, for the test that needs
// a running engine and its channels.
struct PreparedHost
{
    TemporaryUserFolder userFolder;
    CapturedOutput quiet;
    HeadlessHost host { 44100.0, 64 };
    QuillonAudioProcessor& processor = host.processor();
};

// A command as "kind beat track", INT_MAX fields left out.
std::string describe(const EngineCommand& c)
{
    // The kind appears as its plain number, so renumbering the command kinds changes the expected
    // strings below. Kind 6 with beat 3 and track 7 reads "6 b3 t7"; the length is added for
    // SetBeatLength alone, so whatever that field holds in another kind cannot break a comparison.
    std::string text = std::to_string(c.kind);
    if (c.beat != INT_MAX)
        text += " b" + std::to_string(c.beat);
    if (c.track != INT_MAX)
        text += " t" + std::to_string(c.track);
    if (c.kind == EngineCommand::SetBeatLength)
        text += " len" + std::to_string(c.length);
    return text;
}

// Describes and frees what the commands carry: the test stands in for the freeing thread too.
std::vector<std::string> takeDescribed(QuillonAudioProcessor& processor)
{
    std::vector<std::string> described;
    for (auto& c : takeCommands(processor))
    {
        // The text is taken before the free, so nothing here reads a command whose events or
        // snapshot are gone.
        described.push_back(describe(c));
        freeOwnedObjects(c);
    }
    return described;
}

// The commands that resend one pad, in the order they must be queued: length, FX, then the tracks
// upwards from 0. wholePad(3, 32) starts "4 b3 len32", "5 b3", "6 b3 t0". The vectors are compared
// whole, so a changed order fails as well as a missing command.
std::vector<std::string> wholePad(int beat, int quarterNotes)
{
    std::vector<std::string> expected { "4 b" + std::to_string(beat) + " len" + std::to_string(quarterNotes),
                                        "5 b" + std::to_string(beat) };
    for (int t = 0; t < kNumTracks; ++t)
        expected.push_back("6 b" + std::to_string(beat) + " t" + std::to_string(t));
    return expected;
}
} // namespace

TEST(QuillonAudioProcessorSync, MutingATrackQueuesItsAudibleFlag)
{
    UnpreparedHost fixture;
    auto& processor = fixture.processor;

    // The calls are stored as lambdas and run one at a time in the loop, so the queue holds the
    // commands of a single case when it is read.
    struct Case
    {
        std::function<void()> call;
        std::vector<std::pair<int, int>> trackAndAudible;
    };
    // The queued flag is the inverse of the argument: muting track 3 gives 0, unmuting track 11
    // gives 1. setTrackAudible is expected to invert in the same way, so true gives 0. Muting all
    // tracks sends one command per track, in ascending order.
    const Case cases[] = {
        { [&] { processor.setTrackMuted(3, true); }, { { 3, 0 } } },
        { [&] { processor.setTrackMuted(11, false); }, { { 11, 1 } } },
        { [&] { processor.setTrackAudible(0, true); }, { { 0, 0 } } },
        { [&] { processor.muteAllTracks(); },
          { { 0, 0 },
            { 1, 0 },
            { 2, 0 },
            { 3, 0 },
            { 4, 0 },
            { 5, 0 },
            { 6, 0 },
            { 7, 0 },
            { 8, 0 },
            { 9, 0 },
            { 10, 0 },
            { 11, 0 } } },
    };
    for (const auto& c : cases)
    {
        c.call();
        const auto commands = takeCommands(processor);
        // An assertion rather than an expectation, because the loop below indexes both lists with
        // the same i.
        ASSERT_EQ(commands.size(), c.trackAndAudible.size());
        for (size_t i = 0; i < commands.size(); ++i)
        {
            EXPECT_EQ(commands[i].kind, EngineCommand::SetTrackAudible);
            EXPECT_EQ(commands[i].track, c.trackAndAudible[i].first);
            EXPECT_EQ((int) commands[i].audible, c.trackAndAudible[i].second);
            // The beat stays at INT_MAX: the flag belongs to the track and names no pad.
            EXPECT_EQ(commands[i].beat, INT_MAX);
        }
    }

    // The next block applies what is queued.
    processor.setTrackMuted(5, true);
    // Seeing one queued command first shows that the empty queue afterwards is the work of the
    // block.
    ASSERT_EQ(processor.engineHost.commandQueue.sizeApprox(), 1u);
    fixture.host.processBlock(64);
    EXPECT_EQ(processor.engineHost.commandQueue.sizeApprox(), 0u);
}

TEST(QuillonAudioProcessorSync, KeepsPadNotesLocksSyncAndTempo)
{
    UnpreparedHost fixture;
    auto& processor = fixture.processor;

    processor.setBeatMidiPitch(0, 60);
    processor.setBeatMidiPitch(15, 127);
    processor.setBeatMidiPitch(16, 10); // not a pad: refused
    processor.setBeatMidiPitch(-1, 10);
    processor.setBeatLocked(4, true);
    processor.setBeatLocked(16, true);
    processor.setBeatLocked(-1, true);
    processor.setSyncEnabled(false);

    // Untouched pads start at note 36 plus their index, so pad 1 holds 37 and pad 14 holds 50.
    // Comparing the whole array also catches a refused index, 16 or -1, that would have written
    // into some other pad.
    std::array<int, 16> notes {};
    for (int p = 0; p < 16; ++p)
        notes[(size_t) p] = 36 + p;
    notes[0] = 60;
    notes[15] = 127;
    EXPECT_EQ(processor.getBeatMidiPitches(), notes);

    // Only pad 4 may be locked; the calls for 16 and -1 must leave no trace in the other fifteen.
    std::array<bool, 16> locks {};
    locks[4] = true;
    EXPECT_EQ(processor.getBeatLocks(), locks);
    EXPECT_FALSE(processor.syncEnabled.load());

    // 97.5 has an exact binary form, so the trip from float to double can be compared for
    // equality.
    processor.tempoValue.store(97.5f);
    EXPECT_EQ(processor.getTempo(), 97.5);
}

TEST(QuillonAudioProcessorSync, SyncingTheSelectedPadFollowsItWithTheHostParameterAndCuesIt)
{
    UnpreparedHost fixture;
    auto& processor = fixture.processor;

    // The two scales differ by one: selected and expectedPad count pads from 0, the host parameter
    // counts from 1. Selecting 6 while the parameter shows 1 moves it to 7 and stores 6 as the
    // expected pad. When the parameter does not move, no pad is expected and -1 remains.
    struct Case
    {
        int selected;
        int padBefore;
        int padAfter;
        int expectedPad;
    };
    const Case cases[] = {
        { 4, 5, 5, -1 }, // "Pad" already shows pad 4
        { 6, 1, 7, 6 },
        { 0, 16, 1, 0 },
        { 20, 3, 3, -1 }, // not a pad: the parameter stays, the cue still goes out
    };
    for (const auto& c : cases)
    {
        *processor.parameters.pad = c.padBefore;
        // Cleared after the parameter is set up and before the sync, so the value read below can
        // come neither from the previous case nor from the setup.
        processor.expectedPadIndex.store(-1);
        processor.projectState->setSelectedBeat(c.selected);
        processor.syncSelectedBeat();

        EXPECT_EQ(processor.parameters.pad->get(), c.padAfter) << c.selected;
        EXPECT_EQ(processor.expectedPadIndex.load(), c.expectedPad) << c.selected;
        const auto commands = takeCommands(processor);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].kind, EngineCommand::CueBeat);
        EXPECT_EQ(commands[0].beat, c.selected);
    }
}

TEST(QuillonAudioProcessorSync, ProjectNotificationsUpdateTheEnginesCopies)
{
    UnpreparedHost fixture;
    auto& processor = fixture.processor;
    auto& project = *processor.projectState;

    // The region notification carries only the index, so the region must be in the project tree
    // before it is sent. The two trailing ones of the string are expected to arrive as the reverse
    // and loop flags together.
    project.getProjectState()
        .getOrCreateChildWithName(keys::SampleRegions, nullptr)
        .setProperty(regionKey(2), "0.25 0.75 1 1", nullptr);
    project.getProjectState().setProperty(keys::MidiModeKey, true, nullptr);

    struct Case
    {
        std::function<void()> notify;
        std::function<bool()> took;
    };
    const Case cases[] = {
        { [&] { project.notifyTrackPitchChanged(3, 50); },
          [&] { return processor.engineMirror.trackPitch[3].load() == 50; } },
        { [&] { project.notifyTrackMidiRoutingChanged(7, 1); },
          [&] { return processor.engineMirror.trackMidiRouting[7].load() == 1; } },
        { [&] { project.notifyTrackMidiChannelChanged(11, 16); },
          [&] { return processor.engineMirror.trackMidiChannel[11].load() == 16; } },
        { [&] { project.notifyMidiModeChanged(); }, [&] { return processor.midiMode.load(); } },
        { [&] { project.notifySampleRegionChanged(2); },
          [&] {
              const auto& r = processor.engineMirror.sampleRegions[2];
              return r.start == 0.25f && r.end == 0.75f && r.flags == (TrackRegion::reverse | TrackRegion::loop);
          } },
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        // The result is polled while messages run, so a case passes whether its copy is updated at
        // once or by a later message.
        cases[i].notify();
        EXPECT_TRUE(runMessageLoopUntil(cases[i].took)) << "case " << i;
    }

    // A change of the FX rack reaches every pad from the next timer tick, which may come before
    // the loop above looks at the flag: wait for the resend itself.
    std::vector<std::string> resent;
    // Nothing has emptied the queue since the test began, so the notifications above must have
    // queued no command: one would stand at the head of resent and fail the comparison.
    project.notifyBeatFXChanged(-1);
    EXPECT_TRUE(runMessageLoopUntil([&] {
        for (auto& c : takeDescribed(processor))
            resent.push_back(c);
        // Each poll empties the queue and adds to resent, so a resend spread over several polls is
        // still collected whole. The count alone is not enough; the flag must be down too, or
        // another resend would be due.
        return resent.size() >= (size_t) kNumPads && ! processor.engineMirror.resendAllBeatFX;
    }));
    std::vector<std::string> everyPadsFX;
    for (int b = 0; b < kNumPads; ++b)
        everyPadsFX.push_back("5 b" + std::to_string(b));
    EXPECT_EQ(resent, everyPadsFX);

    // Values that name no track or pad change nothing.
    const auto pitches = processor.engineMirror.trackPitch[0].load();
    project.notifyTrackPitchChanged(12, 99);
    project.notifySampleRegionChanged(12);
    // Pending messages are delivered before the checks; otherwise a late wrong update could slip
    // past them.
    drainMessages();
    EXPECT_EQ(processor.engineMirror.trackPitch[0].load(), pitches);
    // Index 11 is the last region before the refused 12, where a clamped index would land.
    EXPECT_EQ(processor.engineMirror.sampleRegions[11].flags, 0);
    EXPECT_EQ(takeCommands(processor).size(), 0u);
}

TEST(QuillonAudioProcessorSync, EachProjectNotificationSendsItsCommands)
{
    UnpreparedHost fixture;
    fixture.quiet.finish();
    auto& processor = fixture.processor;
    auto& project = *processor.projectState;
    // The end bar is included: bars 2 to 3 are two bars of 4 quarter notes, hence the length 8
    // expected for pad 6. Pads without a range are expected to have 32.
    project.getBeat(6).setProperty(keys::StartBeatKey, 2, nullptr);
    project.getBeat(6).setProperty(keys::EndBeatKey, 3, nullptr);

    using Commands = std::vector<std::string>;
    struct Case
    {
        const char* name;
        std::function<void()> notify;
        Commands expected;
    };
    // A swing change must send the same single command as a newly set project, with no pad or
    // track in it. The empty lists matter as much: out-of-range indices, and notifications that
    // concern only the project or the views, must queue nothing.
    const Case cases[] = {
        { "project set", [&] { project.notifyDidSetProjectState(); }, { "15" } },
        { "swing", [&] { project.notifySwingChanged(); }, { "15" } },
        { "pad set", [&] { project.notifyBeatChanged(3); }, wholePad(3, 32) },
        { "pad set with a two-bar loop range", [&] { project.notifyBeatChanged(6); }, wholePad(6, 8) },
        { "pad track set", [&] { project.notifyBeatTrackChanged(3, 7); }, { "6 b3 t7" } },
        { "pad FX", [&] { project.notifyBeatFXChanged(15); }, { "5 b15" } },
        { "FX rack", [&] { project.notifyBeatFXChanged(-1); }, {} },
        { "pad locks", [&] { project.notifyBeatLocksChanged(0); }, wholePad(0, 32) },
        { "locks of no pad", [&] { project.notifyBeatLocksChanged(16); }, {} },
        { "locks of every pad", [&] { project.notifyBeatLocksChanged(-1); }, {} },
        { "pad set out of range", [&] { project.notifyBeatChanged(16); }, {} },
        { "pad track out of range", [&] { project.notifyBeatTrackChanged(2, 12); }, {} },
        { "FX of no pad", [&] { project.notifyBeatFXChanged(99); }, {} },
        { "pad note", [&] { project.notifyBeatPitchChanged(2, 50); }, {} },
        { "held", [&] { project.notifyHeldChanged(); }, {} },
        { "lock slots", [&] { project.notifyLockSlotsChanged(); }, {} },
        { "pad names", [&] { project.notifyPadNamesChanged(); }, {} },
        { "prompt", [&] { project.notifyPromptChanged(0); }, {} },
        { "preset name", [&] { project.notifyPresetNameChanged(); }, {} },
        { "clear selection", [&] { project.notifyClearSelection(); }, {} },
        { "track states", [&] { project.notifyTrackStatesChanged(); }, {} },
    };
    // Notifications arrive synchronously here; no message loop runs, so the timer stays out of it.
    for (const auto& c : cases)
    {
        c.notify();
        EXPECT_EQ(takeDescribed(processor), c.expected) << c.name;
    }
    EXPECT_TRUE(processor.engineMirror.resendAllBeatFX) << "the FX rack change is left to the timer";
}

TEST(QuillonAudioProcessorSync, SentPadsCarryTheirNotesAndAResyncBringsEveryPadAndTrackSetting)
{
    UnpreparedHost fixture;
    fixture.quiet.finish();
    auto& processor = fixture.processor;
    auto& project = *processor.projectState;

    // Two hits on either side of the loop start: the window set below covers bar 1 alone, counted
    // from 0, so step 1 falls outside it and only step 20 is sent.
    project.getBeatSlot(2).tracks[4] = { hit(1), hit(20, 90, 0, true, 2) };
    project.getBeat(2).setProperty(keys::StartBeatKey, 1, nullptr);
    project.getBeat(2).setProperty(keys::EndBeatKey, 1, nullptr);
    project.getBeat(9).setProperty(keys::BeatPitchKey, 71, nullptr);
    project.setTrackPitch(4, 60);
    project.setTrackMidiRouted(4, true);
    project.setTrackMidiChannel(4, 9);
    project.getProjectState().setProperty(keys::MidiModeKey, true, nullptr);
    drainMessages();
    // Empties the queue of whatever the setters above caused, so the single command counted next
    // comes from sendBeatTrackToEngine.
    takeDescribed(processor);
    EXPECT_EQ(processor.engineMirror.trackMidiChannel[4].load(), 9) << "the listener publishes it to the sequencer";

    processor.sendBeatTrackToEngine(2, 4);
    auto commands = takeCommands(processor);
    ASSERT_EQ(commands.size(), 1u);
    ASSERT_NE(commands[0].events, nullptr);
    // Bar 1 only: step 20 is the window's step 4, ratcheted.
    std::vector<int64_t> starts;
    for (const auto& e : *commands[0].events)
        starts.push_back(e.startTick);
    // A step is 24000 ticks here, so step 4 starts at 96000. The ratchet of 2 splits the step in
    // halves, which puts the second event 12000 ticks later, at 108000.
    EXPECT_EQ(starts, (std::vector<int64_t> { 96000, 108000 }));
    // The track's pitch from the project travels inside the events themselves.
    EXPECT_EQ(commands[0].events->front().trackNote, 60);
    freeOwnedObjects(commands[0]);

    // The resync brings every copy back from the project, whatever they held.
    processor.engineMirror.trackPitch[4].store(0);
    processor.engineMirror.trackMidiRouting[4].store(0);
    processor.engineMirror.trackMidiChannel[4].store(1);
    processor.engineMirror.padNotes[9].store(0);
    processor.midiMode.store(false);
    // Like the copies above, the request is set to the opposite of what the resync must leave, so
    // a resync that skipped it could not pass.
    processor.player.resetRequest.store(false);

    processor.resyncEngine();
    commands = takeCommands(processor);
    ASSERT_EQ(commands.size(), 1u);
    ASSERT_EQ(commands[0].kind, EngineCommand::ReplaceSnapshot);
    ASSERT_NE(commands[0].snapshot, nullptr);
    // This reference points into the snapshot, so every read through it must come before
    // freeOwnedObjects below.
    const auto& beats = commands[0].snapshot->beats;
    ASSERT_EQ(beats.size(), 16u);
    // Start and end are both bar 1, which makes one bar of 4 quarter notes; each track of the pad
    // must carry that same length.
    EXPECT_EQ(beats[2].loopLength, 4);
    EXPECT_EQ(beats[0].loopLength, 32);
    for (const auto& track : beats[2].tracks)
        EXPECT_EQ(track.loopLength, 4);
    ASSERT_NE(beats[2].tracks[4].events, nullptr);
    EXPECT_EQ(beats[2].tracks[4].events->size(), 2u);
    EXPECT_EQ(beats[2].beat, -1);
    freeOwnedObjects(commands[0]);

    EXPECT_EQ(processor.getBeatMidiPitches()[9], 71);
    EXPECT_EQ(processor.engineMirror.trackPitch[4].load(), 60);
    EXPECT_EQ(processor.engineMirror.trackMidiRouting[4].load(), 1);
    EXPECT_EQ(processor.engineMirror.trackMidiChannel[4].load(), 9);
    EXPECT_TRUE(processor.midiMode.load());
    EXPECT_TRUE(processor.player.resetRequest.load());
}

TEST(QuillonAudioProcessorSync, ParameterChangesReachTheEngineChannels)
{
    PreparedHost fixture;
    auto& processor = fixture.processor;
    auto& p = processor.parameters;

    // The first block sends the parameters' own values, before the parameter tree ever reported.
    fixture.host.processBlock(64);
    ASSERT_TRUE(processor.engineHost.liveEngine.running.load());
    EXPECT_FALSE(processor.channelsDirty.load());
    // Channel names count tracks from 1 while the parameter arrays count from 0: decay[11] feeds
    // "decay12".
    EXPECT_FLOAT_EQ((float) engineChannel(processor, "bellfreq1"), p.bellFreq[0]->get());
    EXPECT_FLOAT_EQ((float) engineChannel(processor, "decay12"), p.decay[11]->get());

    struct Case
    {
        juce::RangedAudioParameter* parameter;
        float value;
        const char* channel;
    };
    // Several channels are named unlike the parameter that feeds them: drive goes to "pitch",
    // pitch to "macroC", send1 to "macroA" and send3 to "delay". Take the pairs from this table,
    // not from the names.
    const Case cases[] = {
        { p.volume[3], -6.0f, "volume4" },         { p.send3[0], 0.5f, "delay1" },
        { p.drive[5], 0.25f, "pitch6" },           { p.send1[2], 0.75f, "macroA3" },
        { p.pitch[11], -0.5f, "macroC12" },        { p.driveMode[1], 2.0f, "driveMode2" },
        { p.eqBands[2].gain[4], 3.0f, "hsgain5" }, { p.eqBands[3].q[0], 4.0f, "phq1" },
    };
    for (const auto& c : cases)
    {
        fixture.host.setParameter(*c.parameter, c.value);
        // Read back from the parameter instead of using c.value, so any rounding to its range
        // applies to both sides.
        const auto expected = c.parameter->convertFrom0to1(c.parameter->getValue());
        // The change is picked up once the flag is raised, so the block must not run before that.
        // The flag was down after the previous block, so it cannot be left over from an earlier
        // case.
        ASSERT_TRUE(runMessageLoopUntil([&] { return processor.channelsDirty.load(); })) << c.channel;

        fixture.host.processBlock(64);
        EXPECT_FALSE(processor.channelsDirty.load());
        EXPECT_FLOAT_EQ((float) engineChannel(processor, c.channel), expected) << c.channel;
    }
}

TEST(QuillonAudioProcessorSync, RenderedPadAudioIsInstalledAndTheReplacedBufferRetired)
{
    UnpreparedHost fixture;
    auto& processor = fixture.processor;

    // Queues one buffer and runs a block to apply it. The buffer is given away with the command:
    // the test never deletes it.
    auto send = [&](int slot, juce::AudioBuffer<float>* buffer, double rate) {
        auto command = EngineCommand::make(EngineCommand::SetSlotAudio);
        command.slot = slot;
        command.slotAudio = buffer;
        command.slotAudioRate = rate;
        processor.pushCommand(command);
        fixture.host.processBlock(64);
    };

    auto* first = new juce::AudioBuffer<float>(2, 100);
    send(2, first, 48000.0);
    EXPECT_EQ(processor.padAudio.slotAudio[2].get(), first);
    EXPECT_EQ(processor.padAudio.slotAudioRate[2], 48000.0);

    auto* second = new juce::AudioBuffer<float>(2, 100);
    // The watch has to be set before the replacement is sent, since another thread may delete the
    // buffer as soon as the block has run.
    quillon::test::watchDeletion(first);
    send(2, second, 44100.0);
    EXPECT_EQ(processor.padAudio.slotAudio[2].get(), second);
    EXPECT_EQ(processor.padAudio.slotAudioRate[2], 44100.0);
    ASSERT_TRUE(quillon::test::waitForWatchedDeletion(5000));
    // The replaced buffer must be deleted on the freeing thread, not on the one that processed the
    // block.
    EXPECT_EQ(quillon::test::watchedObjectDeleter(), processor.engineHost.memoryFreeThread->getThreadId());

    // A slot outside the pads changes nothing; its buffer is retired all the same.
    auto* stray = new juce::AudioBuffer<float>(1, 8);
    quillon::test::watchDeletion(stray);
    send(16, stray, 44100.0);
    EXPECT_EQ(processor.padAudio.slotAudio[2].get(), second);
    ASSERT_TRUE(quillon::test::waitForWatchedDeletion(5000));

    quillon::test::watchDeletion(second);
    // A null buffer empties the slot, and the one it held is retired like any replaced buffer.
    send(2, nullptr, 0.0);
    EXPECT_EQ(processor.padAudio.slotAudio[2], nullptr);
    EXPECT_TRUE(quillon::test::waitForWatchedDeletion(5000));
}
} // namespace quillon::test

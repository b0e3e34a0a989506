/*
 * Drives the track and pad state of ProjectStateService: mute, solo, selection, pitches, MIDI
 * routing and channels. The tests compare what a call leaves in the trees and caches, what a fake
 * engine was told and which callbacks a recording listener saw. Mute, solo and selection live in
 * temporary state outside the undo history, while the solo mode flag and the pad notes can be
 * undone. The solo tests run their calls in sequence, since a release restores the mutes
 * remembered when solo mode began.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "model/ProjectStateService.h"
#include "support/FakeEngineUpdater.h"
#include "support/RecordingProjectListener.h"

namespace quillon
{
namespace
{
using test::FakeEngineUpdater;
using test::RecordingProjectListener;

std::vector<int> soloedTracks(const ProjectStateService& service)
{
    std::vector<int> soloed;
    for (int t = 0; t < kNumTracks; ++t)
        if (service.isTrackSoloed(t))
            soloed.push_back(t);
    return soloed;
}

// Ascending, the order the tests expect from getMutedTracks(), so the vectors compare without
// sorting; allBut({ 3 }) is 0 to 2 and 4 to 11.
std::vector<int> allBut(std::initializer_list<int> kept)
{
    std::vector<int> tracks;
    for (int t = 0; t < kNumTracks; ++t)
        if (std::find(kept.begin(), kept.end(), t) == kept.end())
            tracks.push_back(t);
    return tracks;
}

// The mute state the engine was last told per track.
std::map<int, bool> engineMutes(const FakeEngineUpdater& engine)
{
    // A later call for the same track overwrites the earlier one. Tracks without a call have no
    // entry, so the map is empty when the service runs without the engine.
    std::map<int, bool> mutes;
    for (const auto& call : engine.calls)
        if (call.startsWith("setTrackMuted("))
        {
            // Takes apart the text between the brackets: setTrackMuted(5,1) gives 5 and 1, so
            // track 5 maps to true.
            const auto args = juce::StringArray::fromTokens(
                call.fromFirstOccurrenceOf("(", false, false).upToLastOccurrenceOf(")", false, false), ",", "");
            mutes[args[0].getIntValue()] = args[1].getIntValue() != 0;
        }
    return mutes;
}

// Attached to temporaryState, it also hears changes in child nodes, because a ValueTree listener
// is told about the whole subtree. The node type goes in front of the property so that an entry
// shows which child changed, as in Track4.IsTrackSelected.
struct CountingTreeListener : juce::ValueTree::Listener
{
    juce::StringArray changes;
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override
    {
        changes.add(tree.getType().toString() + "." + property.toString());
    }
};
} // namespace

TEST(ProjectStateTrackStates, SoloScenariosRestoreTheMutesFromBeforeSoloModeBegan)
{
    using Action = std::function<void(ProjectStateService&)>;
    // One action and the full state expected straight after it. The steps of a case build on each
    // other, so inserting or moving one changes what the later ones must expect.
    struct Step
    {
        const char* what;
        Action action;
        std::vector<int> soloed;
        std::vector<int> muted;
        bool soloMode;
        // The mutes noted when solo mode began. They stay in place after it ends, so a release
        // step expects the same set as the solo before it.
        std::set<int> mutedBeforeSolo;
        // Tells whether a track states change is raised, not whether a value changed: muting track
        // 12 raises one although nothing else moves, while soloing track 12 raises none.
        bool notifies = true;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };

    const Action mute5And7 = [](auto& s) {
        s.setTrackMute(5, true);
        s.setTrackMute(7, true);
    };
    // Entering solo mode saves the mutes of the other tracks and mutes everything except the
    // soloed track; leaving it brings the saved ones back. With 5 and 7 muted, solo 3 saves { 5, 7
    // }. A following solo 9 must not save again, or release 9 would restore the mutes that solo 3
    // itself had set. With 3 and 5 muted, solo 3 saves only 5, so track 3 stays unmuted after its
    // release.
    const Case cases[] = {
        { "exclusive solo and release",
          { { "mute 5, 7", mute5And7, {}, { 5, 7 }, false, {} },
            { "solo 3", [](auto& s) { s.setTrackSolo(3, true, false); }, { 3 }, allBut({ 3 }), true, { 5, 7 } },
            { "release 3", [](auto& s) { s.setTrackSolo(3, false, false); }, {}, { 5, 7 }, false, { 5, 7 } } } },
        { "additive solos, last one released",
          { { "mute 5, 7", mute5And7, {}, { 5, 7 }, false, {} },
            { "solo 3", [](auto& s) { s.setTrackSolo(3, true, false); }, { 3 }, allBut({ 3 }), true, { 5, 7 } },
            { "cmd-solo 6",
              [](auto& s) { s.setTrackSolo(6, true, true); },
              { 3, 6 },
              allBut({ 3, 6 }),
              true,
              { 5, 7 } },
            { "cmd-release 3", [](auto& s) { s.setTrackSolo(3, false, true); }, { 6 }, allBut({ 6 }), true, { 5, 7 } },
            { "cmd-release 6", [](auto& s) { s.setTrackSolo(6, false, true); }, {}, { 5, 7 }, false, { 5, 7 } } } },
        { "exclusive solo inside solo mode keeps the first memory",
          { { "mute 5, 7", mute5And7, {}, { 5, 7 }, false, {} },
            { "solo 3", [](auto& s) { s.setTrackSolo(3, true, false); }, { 3 }, allBut({ 3 }), true, { 5, 7 } },
            { "solo 9", [](auto& s) { s.setTrackSolo(9, true, false); }, { 9 }, allBut({ 9 }), true, { 5, 7 } },
            { "release 9", [](auto& s) { s.setTrackSolo(9, false, false); }, {}, { 5, 7 }, false, { 5, 7 } } } },
        { "the soloed track's own mute is not remembered",
          { { "mute 3, 5",
              [](auto& s) {
                  s.setTrackMute(3, true);
                  s.setTrackMute(5, true);
              },
              {},
              { 3, 5 },
              false,
              {} },
            { "solo 3", [](auto& s) { s.setTrackSolo(3, true, false); }, { 3 }, allBut({ 3 }), true, { 5 } },
            { "release 3", [](auto& s) { s.setTrackSolo(3, false, false); }, {}, { 5 }, false, { 5 } } } },
        { "cmd-solo outside solo mode is an exclusive solo",
          { { "cmd-solo 2", [](auto& s) { s.setTrackSolo(2, true, true); }, { 2 }, allBut({ 2 }), true, {} },
            { "cmd-solo 11",
              [](auto& s) { s.setTrackSolo(11, true, true); },
              { 2, 11 },
              allBut({ 2, 11 }),
              true,
              {} } } },
        { "mute of a soloed track changes nothing",
          { { "solo 4", [](auto& s) { s.setTrackSolo(4, true, false); }, { 4 }, allBut({ 4 }), true, {} },
            { "mute 4", [](auto& s) { s.setTrackMute(4, true); }, { 4 }, allBut({ 4 }), true, {} },
            { "unmute 1", [](auto& s) { s.setTrackMute(1, false); }, { 4 }, allBut({ 1, 4 }), true, {} } } },
        { "tracks outside 0..11 are ignored",
          { { "solo 12", [](auto& s) { s.setTrackSolo(12, true, false); }, {}, {}, false, {}, false },
            { "solo -1", [](auto& s) { s.setTrackSolo(-1, true, true); }, {}, {}, false, {}, false },
            { "mute 12", [](auto& s) { s.setTrackMute(12, true); }, {}, {}, false, {} } } },
    };

    // Both rounds expect identical results, as the track state must not depend on an engine being
    // attached.
    for (const bool withEngine : { true, false })
        for (const auto& c : cases)
        {
            // Declared before the service, which is given a pointer to it, so that it is destroyed
            // after the service.
            FakeEngineUpdater engine;
            ProjectStateService service(withEngine ? &engine : nullptr);
            RecordingProjectListener recorder(service);

            for (const auto& step : c.steps)
            {
                SCOPED_TRACE(std::string(c.name) + " / " + step.what);
                recorder.clear();
                step.action(service);

                EXPECT_EQ(soloedTracks(service), step.soloed);
                EXPECT_EQ(service.getMutedTracks(), step.muted);
                EXPECT_EQ(service.isInSoloMode(), step.soloMode);
                EXPECT_EQ(service.mutedBeforeSolo, step.mutedBeforeSolo);
                EXPECT_EQ(recorder.count("onDidChangeTrackStates()") > 0, step.notifies);
                // The two counts agree only if no other kind of callback was raised.
                EXPECT_EQ(recorder.calls.size(), recorder.count("onDidChangeTrackStates()"));

                // The engine follows every mute it was told about.
                for (const auto& [track, muted] : engineMutes(engine))
                    EXPECT_EQ(muted, service.isTrackMuted(track)) << track;
            }
            // Only the solo mode flag reaches the undo history: undoing everything leaves the tracks.
            const auto soloed = soloedTracks(service);
            const auto muted = service.getMutedTracks();
            // undo() returns false once the history is empty, which ends the loop.
            while (service.undoManager.undo())
            {
            }
            EXPECT_FALSE(service.isInSoloMode()) << c.name;
            EXPECT_EQ(soloedTracks(service), soloed) << c.name;
            EXPECT_EQ(service.getMutedTracks(), muted) << c.name;
        }
}

TEST(ProjectStateTrackStates, OneSoloCallTellsTheEngineEveryTrackAndRaisesOneStatesChange)
{
    FakeEngineUpdater engine;
    ProjectStateService service(&engine);
    RecordingProjectListener recorder(service);

    service.setTrackSolo(3, true, false);

    // The order counts in this comparison: the soloed track is unmuted first, then the other
    // eleven are muted in ascending order.
    juce::StringArray expected { "setTrackMuted(3,0)" };
    for (int t : allBut({ 3 }))
        expected.add("setTrackMuted(" + juce::String(t) + ",1)");
    EXPECT_EQ(engine.calls, expected);
    EXPECT_EQ(recorder.calls, juce::StringArray("onDidChangeTrackStates()"));

    engine.calls.clear();
    service.setTrackSolo(6, true, true);
    // The other tracks are already muted by the first solo, so adding 6 sends just the one mute
    // that changes.
    EXPECT_EQ(engine.calls, juce::StringArray("setTrackMuted(6,0)"));
}

TEST(ProjectStateTrackStates, SoloModeJoinsTheOpenTransactionAndItsUndoLeavesTheTrackFlags)
{
    FakeEngineUpdater engine;
    ProjectStateService service(&engine);
    service.setTrackMute(5, true);
    EXPECT_FALSE(service.undoManager.canUndo());

    service.undoManager.beginNewTransaction("Set step active");
    // Gives the transaction a change of its own, 32 to 16, whose undo can be seen beside that of
    // the solo mode flag.
    service.getBeat(0).setProperty("BeatCount", 16, &service.undoManager);
    service.setTrackSolo(3, true, false);
    EXPECT_EQ(service.undoManager.getUndoDescriptions(), juce::StringArray("Set step active"));

    // The undo turns solo mode off but leaves the soloed and muted tracks as they are.
    ASSERT_TRUE(service.undoManager.undo());
    EXPECT_FALSE(service.isInSoloMode());
    EXPECT_EQ((int) service.getBeat(0)["BeatCount"], 32);
    EXPECT_EQ(soloedTracks(service), std::vector<int>({ 3 }));
    EXPECT_EQ(service.getMutedTracks(), allBut({ 3 }));

    // With solo mode off, a Command-release takes the plain path and brings back the old mutes.
    service.setTrackSolo(3, false, true);
    EXPECT_TRUE(soloedTracks(service).empty());
    // The remembered { 5 } outlived the undo, so the release can still restore it.
    EXPECT_EQ(service.getMutedTracks(), std::vector<int>({ 5 }));
    EXPECT_FALSE(service.isInSoloMode());
    // Lists all twelve tracks, because the solo already told the engine about each of them; the
    // last call per track must now match the restored mutes.
    EXPECT_EQ(engineMutes(engine), (std::map<int, bool> { { 0, false },
                                                          { 1, false },
                                                          { 2, false },
                                                          { 3, false },
                                                          { 4, false },
                                                          { 5, true },
                                                          { 6, false },
                                                          { 7, false },
                                                          { 8, false },
                                                          { 9, false },
                                                          { 10, false },
                                                          { 11, false } }));
}

TEST(ProjectStateTrackStates, TrackPitchIsComparedWithTheCacheAndWrittenWithoutUndo)
{
    struct Case
    {
        int track;
        int note;
        int cachedBefore;
        juce::StringArray calls;
        int stored;
    };
    // Track 0 starts at note 36 and track 11 at 69. Writing the same note again skips the pitch
    // callback but still raises the states change, while a track outside 0..11 raises nothing.
    const Case cases[] = {
        { 0, 36, 36, { "onDidChangeTrackStates()" }, 36 },
        { 0, 40, 36, { "onDidChangeTrackPitch(0,40)", "onDidChangeTrackStates()" }, 40 },
        { 11, 0, 69, { "onDidChangeTrackPitch(11,0)", "onDidChangeTrackStates()" }, 0 },
        { 12, 50, -1, {}, -1 },
        { -1, 50, -1, {}, -1 },
    };
    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        RecordingProjectListener recorder(service);
        service.setTrackPitch(c.track, c.note);

        EXPECT_EQ(recorder.calls, c.calls) << c.track << " " << c.note;
        // Skips the rejected tracks, whose index must not reach the cache: -1 cast to size_t
        // becomes a huge number.
        if (c.stored >= 0)
        {
            EXPECT_EQ(service.getTrackPitch(c.track), c.stored);
            EXPECT_EQ(service.trackPitchCache[(size_t) c.track], c.stored);
        }
        EXPECT_FALSE(service.undoManager.canUndo());
    }

    // The tree alone does not count: a note equal to the cache writes nothing even when the tree differs.
    ProjectStateService service(nullptr);
    // Written past the service, so the tree holds 50 while the cache keeps 38, the note passed
    // next.
    service.getProjectState().getChildWithName("TrackPitches").setProperty("TrackPitch2", 50, nullptr);
    service.setTrackPitch(2, 38);
    EXPECT_EQ(service.getTrackPitch(2), 50);
}

TEST(ProjectStateTrackStates, ResetPitchMappingReportsEveryTrackAndChangedOnesTwice)
{
    ProjectStateService service(nullptr);
    service.setTrackPitch(2, 60);
    service.setTrackPitch(9, 70);
    // Attached after the two pitch writes so that their callbacks are not counted.
    RecordingProjectListener recorder(service);

    service.resetPitchMapping();

    const int notes[] = { 36, 37, 38, 39, 42, 46, 41, 47, 43, 51, 49, 69 };
    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto call = "onDidChangeTrackPitch(" + juce::String(t) + "," + juce::String(notes[t]) + ")";
        EXPECT_EQ(recorder.count(call), (t == 2 || t == 9) ? 2 : 1) << t;
        EXPECT_EQ(service.getTrackPitch(t), notes[t]);
    }
    EXPECT_EQ(recorder.count("onDidChangeTrackStates()"), 12);
    // Each track raises one pitch callback, and a track whose note really changed raises one more.
    // Tracks 2 and 9 had been moved to 60 and 70, which gives 12 + 2 = 14 pitch callbacks beside
    // the 12 states changes.
    EXPECT_EQ(recorder.calls.size(), 12 + 14);
}

TEST(ProjectStateTrackStates, BeatPitchIsOneUnnamedUndoStepAndAlwaysReachesEngineAndListeners)
{
    FakeEngineUpdater engine;
    ProjectStateService service(&engine);
    RecordingProjectListener recorder(service);

    service.setBeatPitch(4, 60);
    EXPECT_EQ(service.getBeatPitch(4), 60);
    EXPECT_EQ(engine.calls, juce::StringArray("setBeatMidiPitch(4,60)"));
    EXPECT_EQ(recorder.calls, juce::StringArray("onDidChangeBeatPitch(4,60)"));
    EXPECT_EQ(service.undoManager.getUndoDescriptions(), juce::StringArray(""));
    ASSERT_TRUE(service.undoManager.undo());
    // Pad 4 starts at 36 + 4 = 40, so the undo returns to that note.
    EXPECT_EQ(service.getBeatPitch(4), 40);

    // A pad without a node still tells the engine and the listeners, and adds no undo step.
    ProjectStateService missing(&engine);
    RecordingProjectListener missingRecorder(missing);
    engine.calls.clear();
    // Removed without the undo manager, so the canUndo() check below sees only what setBeatPitch
    // does.
    missing.getBeats().removeChild(missing.getBeat(7), nullptr);
    missing.setBeatPitch(7, 50);
    EXPECT_EQ(engine.calls, juce::StringArray("setBeatMidiPitch(7,50)"));
    EXPECT_EQ(missingRecorder.calls, juce::StringArray("onDidChangeBeatPitch(7,50)"));
    EXPECT_FALSE(missing.undoManager.canUndo());

    // Pads outside 0..15 never reach the engine.
    engine.calls.clear();
    missing.setBeatPitch(16, 50);
    missing.setBeatPitch(-1, 50);
    EXPECT_TRUE(engine.calls.isEmpty());

    // Without an engine the tree and the listeners still change.
    ProjectStateService headless(nullptr);
    headless.setBeatPitch(0, 48);
    EXPECT_EQ(headless.getBeatPitch(0), 48);
}

TEST(ProjectStateTrackStates, DefaultPadMappingHoldsOnlyWhileEveryPadPlaysItsOwnNote)
{
    struct Case
    {
        int pad;
        int note;
        bool isDefault;
    };
    // By default pad n plays note 36 + n, so pad 15 plays 51. Writing a pad's own note keeps the
    // mapping default. Note 36 on pad 8 breaks it, since that pad's own note is 44, even though 36
    // belongs to another pad.
    const Case cases[] = { { 0, 36, true }, { 0, 37, false }, { 15, 51, true }, { 15, 52, false }, { 8, 36, false } };
    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        EXPECT_TRUE(service.isDefaultPadMapping());
        service.setBeatPitch(c.pad, c.note);
        EXPECT_EQ(service.isDefaultPadMapping(), c.isDefault) << c.pad << " " << c.note;
    }
}

TEST(ProjectStateTrackStates, MidiRoutingNotifiesOnlyOnChangeAndPlaybackFollowsAnyRoutedTrack)
{
    ProjectStateService service(nullptr);
    RecordingProjectListener recorder(service);

    service.setTrackMidiRouted(4, true);
    EXPECT_TRUE(service.getTrackMidiRouting(4));
    EXPECT_EQ((int) service.getTrackMidiRoutings()["TrackMidiRouting4"], 1);
    EXPECT_TRUE((bool) service.temporaryState["IsMidiPlaybackEnabled"]);
    EXPECT_EQ(recorder.calls, juce::StringArray("onDidChangeTrackMidiRouting(4,1)"));

    recorder.clear();
    // Switched off by hand to show that a repeated call sets the playback flag again, even though
    // the routing did not change and no listener is told.
    service.temporaryState.setProperty("IsMidiPlaybackEnabled", false, nullptr);
    service.setTrackMidiRouted(4, true);
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_TRUE((bool) service.temporaryState["IsMidiPlaybackEnabled"]);

    service.setAllTracksMidiRouted(true);
    EXPECT_TRUE(service.isAnyTrackMidiRouted());
    // Track 4 was already routed, so 12 - 1 = 11 tracks change.
    EXPECT_EQ(recorder.calls.size(), 11);
    service.setAllTracksMidiRouted(false);
    EXPECT_FALSE(service.isAnyTrackMidiRouted());
    EXPECT_FALSE((bool) service.temporaryState["IsMidiPlaybackEnabled"]);
    EXPECT_EQ(recorder.count("onDidChangeTrackMidiRouting(4,0)"), 1);
    EXPECT_FALSE(service.undoManager.canUndo());

    service.setTrackMidiRouted(12, true);
    EXPECT_FALSE(service.getTrackMidiRoutings().hasProperty("TrackMidiRouting12"));
}

TEST(ProjectStateTrackStates, MidiChannelIsClampedCachedAndNotifiedOnlyOnChange)
{
    struct Case
    {
        int channel;
        int expected;
        bool notified;
    };
    // Applied in order to track 3 of one project.
    const Case cases[] = { { 10, 10, true }, { 10, 10, false }, { 0, 1, true }, { 40, 16, true }, { 99, 16, false } };

    ProjectStateService service(nullptr);
    RecordingProjectListener recorder(service);
    for (const auto& c : cases)
    {
        recorder.clear();
        // The clamped channel is what counts as a change: 40 becomes 16 and notifies, then 99 also
        // becomes 16 and stays silent.
        service.setTrackMidiChannel(3, c.channel);
        EXPECT_EQ(service.getTrackMidiChannel(3), c.expected) << c.channel;
        EXPECT_EQ(service.trackMidiChannelCache[3], c.expected) << c.channel;
        const auto call = "onDidChangeTrackMidiChannel(3," + juce::String(c.expected) + ")";
        EXPECT_EQ(recorder.calls, c.notified ? juce::StringArray(call) : juce::StringArray()) << c.channel;
    }
    EXPECT_FALSE(service.undoManager.canUndo());

    // Stored channels from a loaded project read inside 1..16.
    const std::pair<int, int> stored[] = { { 0, 1 }, { -5, 1 }, { 17, 16 }, { 16, 16 }, { 1, 1 } };
    for (const auto& [value, expected] : stored)
    {
        // Goes around the setter, which would clamp first; here the getter has to bring 17 down to
        // 16 and -5 up to 1.
        service.getTrackMidiRoutings().setProperty("TrackMidiChannel7", value, nullptr);
        EXPECT_EQ(service.getTrackMidiChannel(7), expected) << value;
    }
}

TEST(ProjectStateTrackStates, SelectionRefusesToDropTheOnlyTrackWhileOneMustStaySelected)
{
    struct Case
    {
        bool keepOne;
        std::vector<int> selectedBefore;
        int track;
        bool selected;
        bool selectedAfter;
        int statesChanges;
    };
    // With keepOneTrackSelected on, deselecting 4 is refused if it is the only selection but
    // allowed while 6 is selected too. With it off, the last selected track may be dropped.
    const Case cases[] = {
        { true, { 4 }, 4, false, true, 0 },     { false, { 4 }, 4, false, false, 1 },
        { true, { 4, 6 }, 4, false, false, 1 }, { true, {}, 2, true, true, 1 },
        { false, { 2 }, 2, true, true, 1 }, // no change still raises the states change
        { true, {}, 12, true, false, 0 },
    };
    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        for (int t : c.selectedBefore)
            service.setTrackSelected(t, true);
        service.keepOneTrackSelected = c.keepOne;
        // Attached after the preparing selections, which raise states changes of their own.
        RecordingProjectListener recorder(service);
        CountingTreeListener tree;
        service.temporaryState.addListener(&tree);

        service.setTrackSelected(c.track, c.selected);

        EXPECT_EQ(service.isTrackSelected(c.track), c.selectedAfter) << c.track;
        EXPECT_EQ(recorder.count("onDidChangeTrackStates()"), c.statesChanges) << c.track;
        // Picks out the refused deselection. The value stays true, yet one property message is
        // sent. The track number excludes the ignored track 12, which raises no states change
        // either.
        if (c.keepOne && c.statesChanges == 0 && c.track == 4)
        {
            EXPECT_EQ(tree.changes, juce::StringArray("Track4.IsTrackSelected")); // views refresh their toggle
        }
        // The tree keeps plain pointers to its listeners, and this one is destroyed before the
        // service, so it has to be detached first.
        service.temporaryState.removeListener(&tree);
        EXPECT_FALSE(service.undoManager.canUndo());
    }
}

TEST(ProjectStateTrackStates, SmallTemporaryValuesReadTheirDefaultsAndStayOutOfTheUndoHistory)
{
    ProjectStateService service(nullptr);
    EXPECT_EQ(service.getRandomiserCycles(), 0);
    service.temporaryState.removeProperty("RandomiserCycleKey", nullptr);
    EXPECT_EQ(service.getRandomiserCycles(), 0);
    service.temporaryState.setProperty("RandomiserCycleKey", 3, nullptr);
    EXPECT_EQ(service.getRandomiserCycles(), 3);

    service.setSelectedBar(5);
    EXPECT_EQ((int) service.superTemporaryState["SelectedBeatEditorBarID"], 5);

    // A missing track node reads as neither muted, soloed nor selected; a missing pitch as its GM note.
    service.temporaryState.getChildWithName("Tracks").removeAllChildren(nullptr);
    EXPECT_FALSE(service.isTrackMuted(0));
    EXPECT_FALSE(service.isTrackSoloed(0));
    EXPECT_TRUE(service.getMutedTracks().empty());
    service.getProjectState().removeChild(service.getProjectState().getChildWithName("TrackPitches"), nullptr);
    EXPECT_EQ(service.getTrackPitch(4), 42);
    // Track 4 falls back to 42, while a track outside the kit has no note to fall back to and
    // gives 0.
    EXPECT_EQ(service.getTrackPitch(12), 0);

    // Writing a pitch brings the node back.
    service.setTrackPitch(4, 44);
    // The new note differs from the default 42, so the write is not skipped as equal to the cache.
    EXPECT_EQ(service.getTrackPitch(4), 44);
    EXPECT_FALSE(service.undoManager.canUndo());
}
} // namespace quillon

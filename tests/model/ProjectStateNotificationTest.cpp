/*
 * Checks how ProjectStateService tells its listeners about changes, both when a notify method is
 * called directly and when the underlying juce::ValueTree is edited. Typically a test builds a new
 * service, prepares it, registers a recorder, makes one change and compares the recorded calls, in
 * order, with the expected strings. Tree edits also refresh cached data such as the decoded track
 * events and MIDI channels, so several tests compare that cache with the tree. Edits made on the
 * test's own thread are announced before the call returns, whereas edits from a worker thread are
 * posted and arrive once the message loop runs. The tests also read and set service members
 * directly, such as the listener list and the decode flag.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include <juce_events/juce_events.h>

#include "model/EventPacking.h"
#include "model/ProjectStateService.h"
#include "support/EventBuilders.h"
#include "support/MessageLoop.h"
#include "support/RecordingProjectListener.h"

namespace quillon
{
namespace
{
using test::RecordingProjectListener;

// Counts beat notifications; never removes itself, so destroying it leaves a dead entry behind.
struct PlainListener : public ProjectStateService::Listener
{
    // Shared by both overrides, so a test that expects zero calls covers pad and track
    // notifications alike.
    int calls = 0;
    // Runs after the count has gone up, so a callback can test calls == 1 to act on the first
    // notification only. It may be left empty.
    std::function<void()> onCall;
    void onDidSetBeat(int) override
    {
        ++calls;
        if (onCall)
            onCall();
    }
    // Counts but does not run onCall. The worker-thread test at the end edits a track, so a late
    // delivery would show up here.
    void onDidSetBeatTrack(int, int) override { ++calls; }
};

// Returns the child of the given type, appending an empty one if it is absent. A ValueTree is a
// handle to a shared node, so the append changes the caller's tree although parent is passed by
// value. That append is itself a tree change: where it is announced, a test that creates a child
// and then sets a property sees two calls.
juce::ValueTree childOf(juce::ValueTree parent, const juce::Identifier& type)
{
    auto child = parent.getChildWithName(type);
    if (! child.isValid())
    {
        child = juce::ValueTree(type);
        parent.appendChild(child, nullptr);
    }
    return child;
}

// Replaces the service's project node. The old one is removed first so that stateTree holds a
// single project. The callers pass a copy, because a ValueTree node can have only one parent.
void attachProject(ProjectStateService& service, const juce::ValueTree& project)
{
    service.stateTree.removeAllChildren(nullptr);
    service.stateTree.appendChild(project, nullptr);
}
} // namespace

// Calls each notify method with one dead and one live listener registered. The live one must get
// exactly the expected call, and the dead entry must be passed over without harm.
TEST(ProjectStateNotification, EveryNotifyRaisesItsOperationAndRemovesOrSkipsDeadEntries)
{
    struct Case
    {
        std::function<void(ProjectStateService&)> notify;
        const char* expected;
        // True if the notify method also erases dead entries from the list, false if it only skips
        // them. With one dead and one live entry, the list ends at size 1 or stays at 2.
        bool removesDead;
    };
    const Case cases[] = {
        { [](auto& s) { s.notifyDidSetProjectState(); }, "onDidSetProjectState()", true },
        { [](auto& s) { s.notifyBeatChanged(4); }, "onDidSetBeat(4)", true },
        { [](auto& s) { s.notifyBeatPitchChanged(2, 40); }, "onDidChangeBeatPitch(2,40)", true },
        { [](auto& s) { s.notifyTrackPitchChanged(1, 37); }, "onDidChangeTrackPitch(1,37)", true },
        { [](auto& s) { s.notifyTrackMidiRoutingChanged(3, 1); }, "onDidChangeTrackMidiRouting(3,1)", true },
        { [](auto& s) { s.notifyTrackMidiChannelChanged(3, 9); }, "onDidChangeTrackMidiChannel(3,9)", true },
        { [](auto& s) { s.notifySwingChanged(); }, "onDidChangeSwing()", true },
        { [](auto& s) { s.notifyBeatFXChanged(-1); }, "onDidChangeBeatFX(-1)", true },
        { [](auto& s) { s.notifyHeldChanged(); }, "onDidChangeHeld()", true },
        { [](auto& s) { s.notifyPadNamesChanged(); }, "onDidChangePadNames()", true },
        { [](auto& s) { s.notifyTrackStatesChanged(); }, "onDidChangeTrackStates()", true },
        { [](auto& s) { s.notifyPresetNameChanged(); }, "onDidChangePresetName()", true },
        { [](auto& s) { s.notifyBeatTrackChanged(5, 11); }, "onDidSetBeatTrack(5,11)", true },
        { [](auto& s) { s.notifyPromptChanged(0); }, "onDidChangePrompt(0)", true },
        { [](auto& s) { s.notifyClearSelection(); }, "onDidRequestClearSelection()", true },
        { [](auto& s) { s.notifyMidiModeChanged(); }, "onDidChangeMidiMode()", true },
        { [](auto& s) { s.notifySampleRegionChanged(7); }, "onDidChangeSampleRegion(7)", false },
        { [](auto& s) { s.notifyBeatLocksChanged(9); }, "onDidChangeBeatLocks(9)", false },
        { [](auto& s) { s.notifyLockSlotsChanged(); }, "onDidChangeLockSlots()", false },
    };

    for (const auto& c : cases)
    {
        // A new service per case, because a notify method that erases the dead entry would leave
        // nothing to check for the next one.
        ProjectStateService service(nullptr);
        {
            PlainListener dead;
            service.addListener(&dead);
        }
        // The recorder registers itself on construction, which is why the list has two entries
        // without an addListener call here.
        RecordingProjectListener live(service);
        ASSERT_EQ(service.listeners.size(), 2u);

        c.notify(service);

        // Compares the whole list, so an extra or repeated call fails as well as a missing one.
        EXPECT_EQ(live.calls, juce::StringArray(c.expected)) << c.expected;
        EXPECT_EQ(service.listeners.size(), c.removesDead ? 1u : 2u) << c.expected;
    }
}

TEST(ProjectStateNotification, ListenersAreCalledInOrderOfAddingAndTwiceWhenAddedTwice)
{
    ProjectStateService service(nullptr);
    juce::StringArray order;
    // Writes its name into a list shared by all instances, so the order of calls across listeners
    // becomes visible.
    struct Named : ProjectStateService::Listener
    {
        Named(juce::StringArray& o, const char* n) : order(o), name(n) {}
        void onDidSetBeat(int) override { order.add(name); }
        juce::StringArray& order;
        const char* name;
    };
    Named a(order, "a"), b(order, "b");
    service.addListener(&a);
    service.addListener(&b);
    service.addListener(&a);

    service.notifyBeatChanged(0);
    EXPECT_EQ(order, juce::StringArray({ "a", "b", "a" }));

    // One removal takes out both entries of a: the list goes from a, b, a to just b.
    service.removeListener(&a);
    order.clear();
    service.notifyBeatChanged(0);
    EXPECT_EQ(order, juce::StringArray("b"));
    service.removeListener(&b);
    EXPECT_TRUE(service.listeners.empty());
}

// Three entries are registered: kept, one whose listener has been destroyed, and removed. Removing
// the last one also sweeps out the dead one, so 3 becomes 1.
TEST(ProjectStateNotification, RemoveListenerAlsoDropsDeadEntries)
{
    ProjectStateService service(nullptr);
    PlainListener kept;
    service.addListener(&kept);
    {
        PlainListener gone;
        service.addListener(&gone);
    }
    PlainListener removed;
    service.addListener(&removed);

    service.removeListener(&removed);
    ASSERT_EQ(service.listeners.size(), 1u);
    EXPECT_EQ(service.listeners.front().get(), &kept);
}

// The listener list changes in the middle of a notification. The walk must neither call a listener
// that is gone nor reach one that was added during it.
TEST(ProjectStateNotification, CallbacksMayAddRemoveAndDestroyListenersDuringTheWalk)
{
    ProjectStateService service(nullptr);
    PlainListener first, added;
    // Held by pointer so that the callback can destroy it while the notification is still running.
    auto second = std::make_unique<PlainListener>();
    PlainListener third;

    first.onCall = [&] {
        // Limits the changes to the first notification. Without it, the second one would add the
        // same listener again and the final counts would differ.
        if (first.calls == 1)
        {
            service.removeListener(&third); // removed before its turn: not called any more
            second.reset(); // destroyed without removing itself: skipped
            service.addListener(&added); // joins from the next notification on
        }
    };
    // Must be added first, so that its callback runs before the turns of second and third.
    // Otherwise they would already have been called.
    service.addListener(&first);
    service.addListener(second.get());
    service.addListener(&third);

    service.notifyBeatChanged(1);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(third.calls, 0);
    EXPECT_EQ(added.calls, 0);
    // Three entries, less the removed third and the dead second, plus the added one, gives 2.
    // Since second was still alive when removeListener ran, its entry had to be dropped later than
    // that.
    ASSERT_EQ(service.listeners.size(), 2u); // first and added; the dead entry was dropped

    service.notifyBeatChanged(1);
    EXPECT_EQ(first.calls, 2);
    EXPECT_EQ(added.calls, 1);
    EXPECT_EQ(third.calls, 0);
}

// A callback changes service state and starts another notification before the outer one has
// finished. Both must complete, with the nested one delivered in full.
TEST(ProjectStateNotification, ListenerMayCallBackIntoTheServiceFromItsCallback)
{
    ProjectStateService service(nullptr);
    // Registered before the re-entrant listener, so it records the outer call with 2 before the
    // nested call with 8.
    RecordingProjectListener recorder(service);
    PlainListener reentrant;
    reentrant.onCall = [&] {
        // The nested notification reaches this listener again with calls at 2. The check stops it
        // there instead of recursing without end.
        if (reentrant.calls == 1)
            service.setMessageLabel("nested");
        if (reentrant.calls == 1)
            service.notifyBeatChanged(8);
    };
    service.addListener(&reentrant);

    service.notifyBeatChanged(2);
    EXPECT_EQ(recorder.calls, juce::StringArray({ "onDidSetBeat(2)", "onDidSetBeat(8)" }));
    EXPECT_EQ(service.superTemporaryState["MessageLabel"].toString(), "nested");
}

// Edits the tree directly and checks which notification follows. Numbers in property names become
// arguments: FX12_3 gives pad 12, Lock4_2_7 gives pad 4, and Regionx, which has no number, gives
// 0. FX99_0 shows that the pad number is passed on without a range check.
TEST(ProjectStateNotification, PropertyChangesRaiseTheirNotification)
{
    struct Case
    {
        const char* what;
        std::function<void(ProjectStateService&)> change;
        // An empty list means that the edit must stay silent, as for a pad note set directly or a
        // change in a temporary tree that is not attached to the project.
        juce::StringArray expected;
    };
    // Returns a handle to the live project node, so edits made through it are seen by the service.
    const auto project = [](ProjectStateService& s) { return s.getProjectState(); };
    const Case cases[] = {
        { "preset name", [&](auto& s) { project(s).setProperty("presetName", "Funk", nullptr); },
          juce::StringArray("onDidChangePresetName()") },
        { "track events",
          [](auto& s) { s.getBeatTrack(3, 5).setProperty("TrackEventsV3", packEventsV3({ test::hit(1) }), nullptr); },
          juce::StringArray("onDidSetBeatTrack(3,5)") },
        { "prompt", [](auto& s) { s.getPrompt(0).setProperty("PromptGenre", "Techno", nullptr); },
          juce::StringArray("onDidChangePrompt(0)") },
        { "swing", [&](auto& s) { childOf(project(s), "TrackSwings").setProperty("TrackSwing3", true, nullptr); },
          juce::StringArray({ "onDidChangeSwing()", "onDidChangeSwing()" }) },
        { "swing flags removed",
          [&](auto& s) {
              // Creates the node so that there is something to remove. The append and the removal
              // raise one call each, hence the two expected.
              childOf(project(s), "TrackSwings");
              project(s).removeChild(project(s).getChildWithName("TrackSwings"), nullptr);
          },
          juce::StringArray({ "onDidChangeSwing()", "onDidChangeSwing()" }) },
        { "pad name", [&](auto& s) { childOf(project(s), "PadNames").setProperty("Name2", "Intro", nullptr); },
          juce::StringArray({ "onDidChangePadNames()", "onDidChangePadNames()" }) },
        { "FX lane", [&](auto& s) { childOf(project(s), "FXLanes").setProperty("FX12_3", "0100", nullptr); },
          juce::StringArray("onDidChangeBeatFX(12)") },
        { "FX lane of no pad", [&](auto& s) { childOf(project(s), "FXLanes").setProperty("FX99_0", "1", nullptr); },
          juce::StringArray("onDidChangeBeatFX(99)") },
        { "FX rack", [&](auto& s) { childOf(project(s), "FXRack").setProperty("Muted", true, nullptr); },
          juce::StringArray("onDidChangeBeatFX(-1)") },
        { "step locks", [&](auto& s) { childOf(project(s), "StepLocks").setProperty("Lock4_2_7", "00", nullptr); },
          juce::StringArray("onDidChangeBeatLocks(4)") },
        { "lock slots", [&](auto& s) { childOf(project(s), "LockSlots").setProperty("Slots3", "0,1", nullptr); },
          juce::StringArray("onDidChangeLockSlots()") },
        { "sample region",
          [&](auto& s) { childOf(project(s), "SampleRegions").setProperty("Region7", "0 1 0 0", nullptr); },
          juce::StringArray("onDidChangeSampleRegion(7)") },
        { "region without number",
          [&](auto& s) { childOf(project(s), "SampleRegions").setProperty("Regionx", "", nullptr); },
          juce::StringArray("onDidChangeSampleRegion(0)") },
        { "pad note", [](auto& s) { s.getBeat(3).setProperty("BeatPitchKey", 50, nullptr); }, {} },
        { "pad note undone and redone",
          [](auto& s) {
              // The edit itself raises nothing, but undo and redo do. Undo puts back 39, the note
              // this pad had before, and redo sets 50 again, so the recorder sees those two values
              // in that order.
              s.getBeat(3).setProperty("BeatPitchKey", 50, &s.undoManager);
              s.undoManager.undo();
              s.undoManager.redo();
          },
          juce::StringArray({ "onDidChangeBeatPitch(3,39)", "onDidChangeBeatPitch(3,50)" }) },
        { "held tracks", [&](auto& s) { project(s).setProperty("HeldTracks", 3, nullptr); }, {} },
        { "detached temporary track",
          [](auto& s) { s.getTrackState(2).setProperty("IsTrackMute", true, nullptr); },
          {} },
        { "super temporary", [](auto& s) { s.setMessageLabel("hello"); }, {} },
        { "pad names removed",
          [&](auto& s) {
              childOf(project(s), "PadNames");
              project(s).removeChild(project(s).getChildWithName("PadNames"), nullptr);
          },
          juce::StringArray({ "onDidChangePadNames()", "onDidChangePadNames()" }) },
    };

    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        // Attached before the change runs, so calls caused by creating a child node are recorded
        // along with those for the property.
        RecordingProjectListener recorder(service);
        c.change(service);
        EXPECT_EQ(recorder.calls, c.expected) << c.what;
    }
}

// A packed track property written to the tree is decoded into the cache, unless skipTrackDecode
// says the cache is already right. The announcement comes in both cases.
TEST(ProjectStateNotification, ChangedTrackEventsAreDecodedUnlessTheCacheIsCurrent)
{
    ProjectStateService service(nullptr);
    RecordingProjectListener recorder(service);
    const std::vector<BeatEventV3> events { test::hit(0), test::hit(8, 90, 3, true, 3) };

    service.getBeatTrack(3, 5).setProperty("TrackEventsV3", packEventsV3(events), nullptr);
    EXPECT_EQ(service.getBeatSlot(3).tracks[5], events);
    EXPECT_EQ(recorder.calls, juce::StringArray("onDidSetBeatTrack(3,5)"));

    recorder.clear();
    // With the flag set, the empty block goes into the tree but is not decoded, so the cache keeps
    // the two earlier events. The flag is cleared right after the edit so that later changes are
    // decoded again.
    service.skipTrackDecode = true;
    service.getBeatTrack(3, 5).setProperty("TrackEventsV3", juce::MemoryBlock(), nullptr);
    service.skipTrackDecode = false;
    EXPECT_EQ(service.getBeatSlot(3).tracks[5], events);
    EXPECT_EQ(recorder.calls, juce::StringArray("onDidSetBeatTrack(3,5)"));
}

// A change on a temporary track node names no pad of its own, so the selected pad supplies it: pad
// 6 and track 2 give onDidSetBeatTrack(6,2).
TEST(ProjectStateNotification, AttachedTemporaryTrackChangeRedecodesThatTrackOfTheSelectedPad)
{
    ProjectStateService service(nullptr);
    // Under the project, the temporary tree's track nodes reach the dispatch as a pad's do.
    service.getProjectState().appendChild(service.temporaryState, nullptr);
    service.setSelectedBeat(6);

    // The cache drifted from the tree: the dispatch brings it back.
    service.getBeatSlot(6).tracks[2] = { test::hit(4) };
    // Created after the setup, so attaching the tree and selecting the pad are not recorded.
    RecordingProjectListener recorder(service);
    service.getTrackState(2).setProperty("IsTrackMute", true, nullptr);

    EXPECT_EQ(recorder.calls, juce::StringArray("onDidSetBeatTrack(6,2)"));
    // The hit was written only to the cache. Decoding the tree, which has no events for this
    // track, therefore empties it.
    EXPECT_TRUE(service.getBeatSlot(6).tracks[2].empty());
}

// Pad 40 is selected and also exists as a node. The change is still announced with 40, but the
// cache has no slot for that pad and must not be touched.
TEST(ProjectStateNotification, OutOfRangeSelectedPadNeverIndexesTheCache)
{
    ProjectStateService service(nullptr);
    service.getProjectState().appendChild(service.temporaryState, nullptr);
    service.setSelectedBeat(40);
    // A loaded project may carry a pad node beyond the sixteen pads.
    juce::ValueTree beat40("Beat40");
    juce::ValueTree tracks("Tracks");
    tracks.appendChild(juce::ValueTree("Track1"), nullptr);
    beat40.appendChild(tracks, nullptr);
    service.getBeats().appendChild(beat40, nullptr);

    RecordingProjectListener recorder(service);
    service.getTrackState(1).setProperty("IsTrackSolo", true, nullptr);
    EXPECT_EQ(recorder.calls, juce::StringArray("onDidSetBeatTrack(40,1)"));
    // The node named Beat40 is in the tree, yet getBeat refuses the number, so code that looks a
    // pad up this way gets an invalid tree.
    EXPECT_FALSE(service.getBeat(40).isValid());
}

// Swapping a pad node must refresh all of that pad's tracks and raise one pad-level call, not one
// per track.
TEST(ProjectStateNotification, ReplacedPadIsDecodedWholeAndAnnounced)
{
    ProjectStateService service(nullptr);
    RecordingProjectListener recorder(service);

    auto beats = service.getBeats();
    // The copy is detached from the project, so filling in its tracks raises no calls.
    auto replacement = service.getBeat(7).createCopy();
    const std::vector<BeatEventV3> kick { test::hit(0), test::hit(64) };
    const std::vector<BeatEventV3> hat { test::hit(2, 60) };
    replacement.getChildWithName("Tracks").getChild(0).setProperty("TrackEventsV3", packEventsV3(kick), nullptr);
    replacement.getChildWithName("Tracks").getChild(4).setProperty("TrackEventsV3", packEventsV3(hat), nullptr);
    service.getBeatSlot(7).tracks[9] = { test::hit(1) }; // stale, not in the new node

    // Looked up before the removal, since the old node has no index afterwards. The replacement
    // goes back to the same position.
    const auto index = beats.indexOf(service.getBeat(7));
    beats.removeChild(index, nullptr);
    beats.addChild(replacement, index, nullptr);

    EXPECT_EQ(recorder.calls, juce::StringArray("onDidSetBeat(7)"));
    EXPECT_EQ(service.getBeatSlot(7).tracks[0], kick);
    EXPECT_EQ(service.getBeatSlot(7).tracks[4], hat);
    // The new node has no events for track 9, so the decode must clear the stale entry and not
    // just fill in the tracks that have data.
    EXPECT_TRUE(service.getBeatSlot(7).tracks[9].empty());

    recorder.clear();
    beats.appendChild(juce::ValueTree("Beat16"), nullptr); // no such pad: ignored
    EXPECT_TRUE(recorder.calls.isEmpty());
}

// A project that lacks the TrackMidiRoutings node gets one on attach, with no track routed to MIDI
// and every channel at 1.
TEST(ProjectStateNotification, AttachedProjectWithoutRoutingsGetsDefaultsAndIsAnnounced)
{
    ProjectStateService service(nullptr);
    RecordingProjectListener recorder(service);

    auto loaded = service.getProjectState().createCopy();
    loaded.removeChild(loaded.getChildWithName("TrackMidiRoutings"), nullptr);
    const std::vector<BeatEventV3> snare { test::hit(4), test::hit(12) };
    // Goes by position: child 2 of Beats is pad 2, its first child holds the tracks, and child 2
    // of that is track 2. This matches the slot checked below.
    loaded.getChildWithName("Beats").getChild(2).getChild(0).getChild(2).setProperty("TrackEventsV3",
                                                                                     packEventsV3(snare), nullptr);
    attachProject(service, loaded);

    const auto routings = service.getTrackMidiRoutings();
    ASSERT_TRUE(routings.isValid());
    EXPECT_TRUE(service.missingMidiRoutings);
    for (int t = 0; t < 12; ++t)
    {
        EXPECT_FALSE(service.getTrackMidiRouting(t));
        EXPECT_EQ(service.getTrackMidiChannel(t), 1);
    }
    EXPECT_FALSE((bool) service.temporaryState["IsMidiPlaybackEnabled"]);
    // Needed besides the check above, because a property that is not there also reads as false.
    EXPECT_TRUE(service.temporaryState.hasProperty("IsMidiPlaybackEnabled"));
    EXPECT_EQ(service.getBeatSlot(2).tracks[2], snare);
    // These are the only two calls, so filling in the default routings and decoding the tracks are
    // not announced one by one.
    EXPECT_EQ(recorder.calls, juce::StringArray({ "onDidSetProjectState()", "onDidChangeTrackStates()" }));
}

// With legacyMidiPlayback set, a project without routings gets all twelve tracks routed to MIDI.
// The second half shows that the flag changes nothing when the project has its own routings.
TEST(ProjectStateNotification, OlderProjectThatPlayedMidiIsRoutedToMidiOnAttach)
{
    ProjectStateService service(nullptr);
    RecordingProjectListener recorder(service);

    auto loaded = service.getProjectState().createCopy();
    loaded.removeChild(loaded.getChildWithName("TrackMidiRoutings"), nullptr);
    // Must be set before the attach, which reads the flag and clears it.
    service.legacyMidiPlayback = true;
    attachProject(service, loaded);

    for (int t = 0; t < 12; ++t)
        EXPECT_TRUE(service.getTrackMidiRouting(t)) << t;
    EXPECT_TRUE((bool) service.temporaryState["IsMidiPlaybackEnabled"]);
    EXPECT_FALSE(service.legacyMidiPlayback);
    EXPECT_EQ(recorder.count("onDidChangeTrackMidiRouting(0,1)"), 1);
    EXPECT_EQ(recorder.count("onDidChangeTrackMidiRouting(11,1)"), 1);
    // The routing calls come earlier in the list. The project and track-state announcements stay
    // last, so a listener hears them once the routings are in place.
    EXPECT_EQ(recorder.calls[recorder.calls.size() - 2], "onDidSetProjectState()");
    EXPECT_EQ(recorder.calls[recorder.calls.size() - 1], "onDidChangeTrackStates()");

    // A project that has its routings keeps them, whatever the legacy flag says.
    auto withRoutings = service.getProjectState().createCopy();
    auto routings = withRoutings.getChildWithName("TrackMidiRoutings");
    // The copy carries the routings switched on by the first attach. All of them are set to 0, so
    // a routed track afterwards could only come from the legacy flag.
    for (int t = 0; t < 12; ++t)
        routings.setProperty(trackMidiRoutingKey(t), 0, nullptr);
    routings.setProperty(trackMidiChannelKey(3), 5, nullptr);
    // Channels are limited to 1 to 16 in the cache: 99 becomes 16, the 0 below becomes 1, and 5
    // stays as it is.
    routings.setProperty(trackMidiChannelKey(4), 99, nullptr);
    routings.setProperty(trackMidiChannelKey(5), 0, nullptr);
    // Set again because the first attach cleared it.
    service.legacyMidiPlayback = true;
    attachProject(service, withRoutings);
    EXPECT_FALSE(service.missingMidiRoutings);
    EXPECT_FALSE(service.isAnyTrackMidiRouted());
    EXPECT_FALSE(service.legacyMidiPlayback);
    EXPECT_EQ(service.trackMidiChannelCache[3], 5);
    EXPECT_EQ(service.trackMidiChannelCache[4], 16);
    EXPECT_EQ(service.trackMidiChannelCache[5], 1);
}

// Edits made on a worker thread must reach listeners on the message thread, in the order they were
// made and with the same arguments as a direct edit.
TEST(ProjectStateNotification, WorkerThreadChangeArrivesOnTheMessageThreadWithTheSameArguments)
{
    ProjectStateService service(nullptr);
    RecordingProjectListener recorder(service);
    const std::vector<BeatEventV3> events { test::hit(16, 77) };
    // The tree handles are fetched, and FXLanes is created if absent, before the worker starts.
    // The worker then makes exactly three edits, one for each expected call.
    auto track = service.getBeatTrack(3, 5);
    auto fxLanes = childOf(service.getProjectState(), "FXLanes");
    auto project = service.getProjectState();

    std::thread worker([&] {
        track.setProperty("TrackEventsV3", packEventsV3(events), nullptr);
        fxLanes.setProperty("FX12_3", "1", nullptr);
        project.appendChild(juce::ValueTree("PadNames"), nullptr);
    });
    // Joined before the recorder is read, so all three edits are finished and anything still
    // pending is in the message queue.
    worker.join();
    EXPECT_TRUE(recorder.calls.isEmpty()); // posted, not yet delivered

    // Runs the loop until the third call arrives. If that fails, the assertion ends the test
    // before the list is compared.
    ASSERT_TRUE(test::runMessageLoopUntil([&] { return recorder.calls.size() >= 3; }));
    EXPECT_EQ(recorder.calls,
              juce::StringArray({ "onDidSetBeatTrack(3,5)", "onDidChangeBeatFX(12)", "onDidChangePadNames()" }));
    EXPECT_TRUE(recorder.allOnMessageThread);
    EXPECT_EQ(service.getBeatSlot(3).tracks[5], events);
}

// The service is destroyed while a posted change is still waiting. Delivery must notice this and
// do nothing.
TEST(ProjectStateNotification, WorkerThreadChangeIsDroppedWhenTheServiceIsGone)
{
    // Held by pointer so that it can be destroyed between posting and delivery. The listener is a
    // local that outlives it, so its count can still be read at the end.
    auto service = std::make_unique<ProjectStateService>(nullptr);
    PlainListener listener;
    service->addListener(&listener);
    // This handle keeps the track node alive after the service is gone, since ValueTree nodes are
    // reference counted.
    auto track = service->getBeatTrack(1, 1);

    std::thread worker([&] { track.setProperty("TrackEventsV3", packEventsV3({ test::hit(3) }), nullptr); });
    worker.join();
    // Has to come after the join, so that the change is already posted, and before the drain, so
    // that it is not yet delivered.
    service.reset();

    test::drainMessages();
    EXPECT_EQ(listener.calls, 0);
}
} // namespace quillon

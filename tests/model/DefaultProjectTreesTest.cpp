/*
 * Pins what a newly built ProjectStateService holds: the saved State tree, the two temporary trees
 * beside it and the plain members that mirror them. Each test builds its own service, so no edit
 * carries over to another test. Names are compared as whole ordered lists, so a property or child
 * that is added, dropped, renamed or moved fails the test even if its value is right. The last
 * test sends a project through XML and back, where plain values turn into text and must still read
 * as the same numbers and flags.
 */
#include <gtest/gtest.h>

#include "model/DefaultProjectTrees.h"
#include "model/ProjectStateService.h"

namespace quillon
{
namespace
{
// Keeps index order, so one comparison with a literal list checks the number, spelling and order
// of the properties together.
juce::StringArray propertyNames(const juce::ValueTree& tree)
{
    juce::StringArray names;
    for (int i = 0; i < tree.getNumProperties(); ++i)
        names.add(tree.getPropertyName(i).toString());
    return names;
}

// Lists the type of each direct child in tree order and keeps repeats, so the result also fixes
// the number of children.
juce::StringArray childTypes(const juce::ValueTree& tree)
{
    juce::StringArray types;
    for (const auto& child : tree)
        types.add(child.getType().toString());
    return types;
}

// Expects the bare form: 32 lower-case hex digits without dashes. Index 12 is the thirteenth
// digit, where a UUID carries its version. The length test runs first, so that index is in range
// by the time it is read.
bool isVersion4Uuid(const juce::String& uuid)
{
    return uuid.length() == 32 && uuid.containsOnly("0123456789abcdef") && uuid[12] == '4';
}
} // namespace

TEST(DefaultProjectTrees, StateHoldsOneProjectWithPropertiesAndChildrenInSavedOrder)
{
    ProjectStateService service(nullptr);
    EXPECT_EQ(service.stateTree.getType().toString(), "State");
    EXPECT_EQ(service.stateTree.getNumProperties(), 0);
    // An assertion that stops the test, because everything after it reads the one project inside
    // this tree.
    ASSERT_EQ(childTypes(service.stateTree), juce::StringArray("ProjectState"));

    const auto project = service.getProjectState();
    EXPECT_EQ(propertyNames(project), juce::StringArray({ "IsSyncEnabled", "ProjectVersion", "projectUUID",
                                                          "presetName", "MidiModeKey", "PromptCount", "BeatCount" }));
    EXPECT_EQ(childTypes(project), juce::StringArray({ "Prompts", "TrackPitches", "TrackMidiRoutings", "Beats" }));

    // projectUUID has its name checked above but no value here, because it differs from project to
    // project; the UUID test below covers its form.
    EXPECT_TRUE((bool) project["IsSyncEnabled"]);
    EXPECT_EQ((int) project["ProjectVersion"], 2);
    EXPECT_EQ(project["presetName"].toString(), "Default");
    EXPECT_FALSE((bool) project["MidiModeKey"]);
    EXPECT_EQ((int) project["PromptCount"], 1);
    EXPECT_EQ((int) project["BeatCount"], 16);
}

TEST(DefaultProjectTrees, PromptPitchesAndBeatsHoldTheirDefaults)
{
    ProjectStateService service(nullptr);
    const auto project = service.getProjectState();

    const auto prompts = project.getChildWithName("Prompts");
    ASSERT_EQ(childTypes(prompts), juce::StringArray("Prompt0"));
    const auto prompt = prompts.getChild(0);
    EXPECT_EQ(propertyNames(prompt),
              juce::StringArray({ "PromptGenre", "PromptTemperature", "DurationInBeats", "PromptComplexityLevel",
                                  "PromptDensityLevel", "PromptIntensityLevel" }));
    EXPECT_EQ(prompt["PromptGenre"].toString(), "Hip-Hop");
    EXPECT_EQ((double) prompt["PromptTemperature"], 0.0);
    EXPECT_EQ((int) prompt["DurationInBeats"], 32);
    EXPECT_EQ((int) prompt["PromptComplexityLevel"], 1);
    EXPECT_EQ((int) prompt["PromptDensityLevel"], 1);
    EXPECT_EQ((int) prompt["PromptIntensityLevel"], 0);

    const auto pitches = project.getChildWithName("TrackPitches");
    // The index is the track number and the notes do not rise with it: track 5 has 46, track 6 has
    // 41. Sorting this table or filling it by a formula would give tracks the wrong sound.
    const int notes[] = { 36, 37, 38, 39, 42, 46, 41, 47, 43, 51, 49, 69 };
    ASSERT_EQ(pitches.getNumProperties(), 12);
    for (int t = 0; t < 12; ++t)
    {
        EXPECT_EQ(pitches.getPropertyName(t).toString(), "TrackPitch" + juce::String(t));
        EXPECT_EQ((int) pitches.getProperty(pitches.getPropertyName(t)), notes[t]);
        // The cache must agree with the tree straight after construction, so that a reader of
        // either one gets the same note for a track.
        EXPECT_EQ(service.trackPitchCache[(size_t) t], notes[t]);
    }

    const auto beats = project.getChildWithName("Beats");
    ASSERT_EQ(beats.getNumChildren(), 16);
    for (int b = 0; b < 16; ++b)
    {
        const auto beat = beats.getChild(b);
        EXPECT_EQ(beat.getType().toString(), "Beat" + juce::String(b));
        EXPECT_EQ(propertyNames(beat),
                  juce::StringArray({ "BeatCount", "StartBeatKey", "EndBeatKey", "BeatPitchKey" }));
        // BeatCount appears on two levels with different values: 16 on the project, equal to its
        // number of beat children, and 32 on each single beat.
        EXPECT_EQ((int) beat["BeatCount"], 32);
        EXPECT_EQ((int) beat["StartBeatKey"], 0);
        EXPECT_EQ((int) beat["EndBeatKey"], 7);
        // Beats get consecutive pitches from 36 up, so beat 0 has 36 and beat 15 has 51. The
        // getBeatPitch checks after the loop repeat these two ends through the service.
        EXPECT_EQ((int) beat["BeatPitchKey"], 36 + b);

        ASSERT_EQ(childTypes(beat), juce::StringArray("Tracks"));
        const auto tracks = beat.getChild(0);
        ASSERT_EQ(tracks.getNumChildren(), 12);
        for (int t = 0; t < 12; ++t)
        {
            const auto track = tracks.getChild(t);
            EXPECT_EQ(track.getType().toString(), "Track" + juce::String(t));
            EXPECT_EQ(propertyNames(track), juce::StringArray({ "TrackEvents", "TrackEventsV3" }));
            EXPECT_EQ(track["TrackEvents"].toString(), "");
            // An empty track must hold a binary value of zero bytes, not a void or text value.
            // This has to stop the test on failure, because getBinaryData returns null for other
            // kinds of value and the next line dereferences it.
            ASSERT_TRUE(track["TrackEventsV3"].isBinaryData());
            EXPECT_EQ(track["TrackEventsV3"].getBinaryData()->getSize(), 0u);
        }
    }
    EXPECT_EQ(service.getBeatPitch(0), 36);
    EXPECT_EQ(service.getBeatPitch(15), 51);
}

TEST(DefaultProjectTrees, TemporaryTreesHoldTheirDefaults)
{
    ProjectStateService service(nullptr);

    const auto& temporary = service.temporaryState;
    EXPECT_EQ(temporary.getType().toString(), "TemporaryProjectState");
    // The temporary tree is a root of its own. Hanging it under the project would put selection,
    // mute and solo flags into the project's XML.
    EXPECT_FALSE(temporary.getParent().isValid());
    EXPECT_EQ(propertyNames(temporary),
              juce::StringArray({ "SelectedGeneratedBeatSlotID", "SelectedPromptBeatID", "IsInSoloMode", "MidiModeKey",
                                  "RandomiserCycleKey", "RandomiserAmountKey", "IsMidiPlaybackEnabled" }));
    // This literal is 0.01f widened to double. The comparison is exact, so a default stored as the
    // double 0.01 would fail.
    EXPECT_EQ((double) temporary["RandomiserAmountKey"], 0.009999999776482582);
    EXPECT_FALSE((bool) temporary["IsMidiPlaybackEnabled"]);
    ASSERT_EQ(childTypes(temporary), juce::StringArray("Tracks"));
    const auto tracks = temporary.getChild(0);
    ASSERT_EQ(tracks.getNumChildren(), 12);
    for (int t = 0; t < 12; ++t)
    {
        const auto track = tracks.getChild(t);
        EXPECT_EQ(track.getType().toString(), "Track" + juce::String(t));
        EXPECT_EQ(propertyNames(track), juce::StringArray({ "IsTrackSelected", "IsTrackMute", "IsTrackSolo" }));
        EXPECT_FALSE((bool) track["IsTrackSelected"] || (bool) track["IsTrackMute"] || (bool) track["IsTrackSolo"]);
    }

    const auto& superTemporary = service.superTemporaryState;
    EXPECT_EQ(superTemporary.getType().toString(), "SuperTemporaryProjectState");
    // Only names and order are pinned for this tree; its starting values are not checked here.
    EXPECT_EQ(propertyNames(superTemporary), juce::StringArray({ "IsEventGenerationRunning", "IsBeatGeneratedKey",
                                                                 "MessageLabel", "SelectedBeatEditorBarID" }));
    EXPECT_EQ(superTemporary.getNumChildren(), 0);
}

TEST(DefaultProjectTrees, EveryProjectGetsItsOwnVersion4Uuid)
{
    ProjectStateService first(nullptr);
    ProjectStateService second(nullptr);
    const auto a = first.getProjectState()["projectUUID"].toString();
    const auto b = second.getProjectState()["projectUUID"].toString();
    EXPECT_TRUE(isVersion4Uuid(a)) << a;
    EXPECT_TRUE(isVersion4Uuid(b)) << b;
    EXPECT_NE(a, b);
    // A random digit at index 12 would be a 4 once in 16 tries, so a single good result proves
    // little. Twenty in a row rule out luck.
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(isVersion4Uuid(makeProjectUUID()));
}

TEST(DefaultProjectTrees, ServiceMembersStartAsAFreshProject)
{
    ProjectStateService service(nullptr);
    EXPECT_EQ(service.projectVersion, 2);
    ASSERT_EQ(service.beatSlots.size(), 16u);
    for (const auto& slot : service.beatSlots)
    {
        // Matches the BeatCount property of each beat in the tree, so the slots and the tree start
        // out in step.
        EXPECT_EQ(slot->beatCount, 32);
        for (int t = 0; t < 12; ++t)
            EXPECT_TRUE(slot->tracks[(size_t) t].empty() && slot->legacyTracks[(size_t) t].empty());
    }
    // There are 13 labels but 12 tracks, so the two lists do not pair up one to one.
    ASSERT_EQ(service.midiNoteLabels.size(), 13u);
    EXPECT_EQ(service.midiNoteLabels.front(), "C2  Kick");
    EXPECT_EQ(service.midiNoteLabels.back(), "F#3 Maracas");
    for (const auto channel : service.trackMidiChannelCache)
        EXPECT_EQ(channel, 1);
    EXPECT_EQ(service.trackList, std::vector<int>({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }));
    EXPECT_EQ(service.midiFileSettings->ticksPerQuarterNote, 960);
    // The engine's resolution is 100 times that of the file: 96000 / 960 = 100.
    EXPECT_EQ(service.midiFileSettings->engineTicksPerQuarterNote, 96000);
    EXPECT_EQ(service.midiFileSettings->noteNumbers[8], 32);
    // Filling in the defaults must leave no undo step, or an undo on an untouched project would
    // take the defaults apart.
    EXPECT_FALSE(service.undoManager.canUndo());
    ASSERT_NE(service.presetService, nullptr);
    EXPECT_EQ(service.presetService->presetName.getValue().toString(), "Default");
}

TEST(DefaultProjectTrees, ValuesReadBackFromXmlTextKeepTheirMeaning)
{
    ProjectStateService service(nullptr);
    auto project = service.getProjectState();
    // HeldTracks is not among the default properties, so this also covers an integer added later.
    // The null undo manager keeps the edits out of the history.
    project.setProperty("HeldTracks", 6, nullptr);
    project.setProperty("IsSyncEnabled", false, nullptr);

    const auto xml = project.createXml();
    ASSERT_NE(xml, nullptr);
    const auto rebuilt = juce::ValueTree::fromXml(*xml);

    // XML attributes carry no type, so the number comes back as the text "2" and the casts must
    // parse it. The false flag is written as "0", which has to read as false and not as true for
    // being non-empty text.
    EXPECT_TRUE(rebuilt["ProjectVersion"].isString());
    EXPECT_EQ((int) rebuilt["ProjectVersion"], 2);
    EXPECT_EQ((int) rebuilt["HeldTracks"], 6);
    EXPECT_FALSE((bool) rebuilt["IsSyncEnabled"]);

    // Binary events survive the round trip as binary.
    const auto track = rebuilt.getChildWithName("Beats").getChild(3).getChild(0).getChild(5);
    // The track is empty here, so this checks that the kind of value survives, not its contents.
    EXPECT_TRUE(track["TrackEventsV3"].isBinaryData());
}
} // namespace quillon

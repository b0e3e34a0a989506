/*
 * Checks the getters that supply the inputs of a generation: selected pad and prompt, genre,
 * levels, mutation amounts and the tracks to fill. The cases write raw properties into the
 * project, temporaryState or a pad or prompt node and look at what the getter makes of them. Some
 * values are written as text, because a project read from a file holds text. Absent nodes and
 * properties must give a usable default, and out-of-range mutation levels are brought into range.
 */
#include <gtest/gtest.h>

#include "model/ProjectStateService.h"

namespace quillon
{
TEST(ProjectStateGenerationInputs, SelectedPadIsStoredWithoutUndoOrRangeCheck)
{
    ProjectStateService service(nullptr);
    EXPECT_EQ(service.getSelectedBeat(), 0);
    // Pad 20 does not exist but is stored and returned all the same, so whoever reads the
    // selection can't take it for a valid pad number.
    for (const int pad : { 7, 15, 20 })
    {
        service.setSelectedBeat(pad);
        EXPECT_EQ(service.getSelectedBeat(), pad);
    }
    EXPECT_FALSE(service.undoManager.canUndo());
}

TEST(ProjectStateGenerationInputs, GenresMapToTheGeneratorsGenres)
{
    struct Case
    {
        const char* stored;
        const char* genre;
        int index;
    };
    // House, Rap and Dubstep are turned into Mixed, index 7. A name that is not known passes
    // through unchanged but gets index 0, the same as Hip-Hop, so the index alone does not tell
    // them apart. Case matters: "house" counts as unknown and is not turned into Mixed.
    const Case cases[] = {
        { "Hip-Hop", "Hip-Hop", 0 },
        { "House", "Mixed", 7 },
        { "Rap", "Mixed", 7 },
        { "Dubstep", "Mixed", 7 },
        { "Techno", "Techno", 2 },
        { "Drum'n'Bass", "Drum'n'Bass", 5 },
        { "Random", "Random", 6 },
        { "Mixed", "Mixed", 7 },
        { "house", "house", 0 },
        { "Polka", "Polka", 0 },
        { "", "", 0 },
    };
    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        service.getPrompt(0).setProperty("PromptGenre", c.stored, nullptr);
        EXPECT_EQ(service.getPromptGenre(0), c.genre) << c.stored;
        EXPECT_EQ(service.getPromptGenreIndex(), c.index) << c.stored;
    }
}

TEST(ProjectStateGenerationInputs, PromptLookupsFollowTheSelectedPrompt)
{
    ProjectStateService service(nullptr);
    EXPECT_EQ(service.getSelectedPrompt(), 0);
    EXPECT_EQ(service.getPrompt(0).getType().toString(), "Prompt0");
    EXPECT_FALSE(service.getPrompt(1).isValid());
    // Prompt 0 starts with density 1, whereas prompt 3 below has no node and reads as 0.
    EXPECT_EQ(service.getPromptDensityLevel(0), 1);
    EXPECT_EQ(service.getPromptIntensityLevel(0), 0);
    EXPECT_EQ(service.getPromptDensityLevel(3), 0);
    EXPECT_EQ(service.getPromptGenre(3), "");

    // A prompt that does not exist reads as defaults everywhere.
    service.temporaryState.setProperty("SelectedPromptBeatID", 2, nullptr);
    // Prompt 0 would give 1 here, so the 0 shows that the lookup went to the selected prompt 2,
    // which has no node.
    EXPECT_EQ(service.getGenerationLevel(0, false), 0);
    EXPECT_EQ(service.getPromptGenreIndex(), 0);
}

TEST(ProjectStateGenerationInputs, GenerationLevelsPerComponent)
{
    ProjectStateService service(nullptr);
    auto prompt = service.getPrompt(0);
    prompt.setProperty("PromptDensityLevel", 2, nullptr);
    prompt.setProperty("PromptIntensityLevel", 1, nullptr);
    prompt.setProperty("LocksDensityLevel", "1", nullptr); // text, as read from a file
    prompt.setProperty("FXTensionLevel", 2, nullptr);

    struct Case
    {
        int component;
        bool tension;
        int level;
    };
    // The first number picks the prompt's own levels (0), the lock levels (1) or the FX levels
    // (2), and 5 reads like 2. Where no property was set, as for { 1, true } and { 2, false }, the
    // level is 0.
    const Case cases[] = {
        { 0, false, 2 }, { 0, true, 1 }, { 1, false, 1 }, { 1, true, 0 },
        { 2, false, 0 }, { 2, true, 2 }, { 5, true, 2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(service.getGenerationLevel(c.component, c.tension), c.level) << c.component << c.tension;
}

TEST(ProjectStateGenerationInputs, NoteMutationIsTheNearestAmountStepInSinglePrecision)
{
    struct Case
    {
        juce::var amount;
        int level;
    };
    // The change from level 0 to 1 lies between 0.035 and 0.04, and the one from 2 to 3 between
    // 0.12 and 0.15. An amount below zero still gives level 0, and 0.5 gives the same level as
    // 0.15.
    const Case cases[] = {
        { juce::var(), 0 }, // absent: the default 0.01
        { 0.01, 0 },        { 0.04, 1 }, { 0.08, 2 }, { 0.12, 2 }, { 0.5, 3 },    { 0.15, 3 },
        { 0.035, 0 },       { 0.0, 0 },  { -1.0, 0 }, { 0.2, 3 },  { "0.05", 1 }, // text, as read from a file
    };
    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        // Removes the property instead of leaving it alone, so the case does not depend on what a
        // new service starts with.
        if (c.amount.isVoid())
            service.temporaryState.removeProperty("RandomiserAmountKey", nullptr);
        else
            service.temporaryState.setProperty("RandomiserAmountKey", c.amount, nullptr);
        EXPECT_EQ(service.getMutateLevel(0), c.level) << c.amount.toString();

        // The switch wins over any amount: -1 means no mutation, which differs from level 0, the
        // smallest one.
        service.temporaryState.setProperty("MutateNotesOff", true, nullptr);
        EXPECT_EQ(service.getMutateLevel(0), -1) << c.amount.toString();
    }
}

TEST(ProjectStateGenerationInputs, LockAndFxMutationLevels)
{
    struct Case
    {
        juce::var stored;
        int level;
    };
    // The stored number is one higher than the level, since 0 is needed for off: 1 gives level 0
    // and 3 gives level 2. From 4 upwards the level stays at 3, and everything below 1 is off.
    const Case cases[] = {
        { juce::var(), -1 }, { 0, -1 }, { 1, 0 }, { 3, 2 }, { 4, 3 }, { 9, 3 }, { -2, -1 }, { "2", 1 },
    };
    for (const auto& c : cases)
    {
        for (const auto& [component, key] : { std::pair { 1, "MutateLocksLevel" }, std::pair { 2, "MutateFXLevel" } })
        {
            ProjectStateService service(nullptr);
            if (! c.stored.isVoid())
                service.temporaryState.setProperty(key, c.stored, nullptr);
            EXPECT_EQ(service.getMutateLevel(component), c.level) << key << " " << c.stored.toString();
        }
    }
}

TEST(ProjectStateGenerationInputs, TracksToGenerateAreUnheldAndSelectedWhenAnyAreSelected)
{
    struct Case
    {
        std::vector<int> selected;
        int held;
        std::vector<int> unheld;
        std::vector<int> toGenerate;
    };
    // Being held wins over being selected: with 0 and 4 selected and 4 held, only 0 is left. If
    // the one selected track is held, the result is empty and does not fall back to the unheld
    // tracks. Tracks come out in rising order, whatever the order of selection, and 0xfff holds
    // all twelve.
    const Case cases[] = {
        { {}, 0, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
        { { 0, 4 }, 1 << 4, { 0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11 }, { 0 } },
        { {}, (1 << 1) | (1 << 2), { 0, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, { 0, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
        { { 7 }, 1 << 7, { 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11 }, {} },
        { { 11, 3 }, 0, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, { 3, 11 } },
        { {}, 0xfff, {}, {} },
    };
    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        for (const auto t : c.selected)
            service.getTrackState(t).setProperty("IsTrackSelected", true, nullptr);
        // A mask of 0 is not written, so those rows run with the property absent.
        if (c.held != 0)
            service.getProjectState().setProperty("HeldTracks", c.held, nullptr);

        EXPECT_EQ(service.countSelectedTracks(), (int) c.selected.size());
        EXPECT_EQ(service.getUnheldTracks(), c.unheld);
        EXPECT_EQ(service.getTracksToGenerate(), c.toGenerate);
    }
}

TEST(ProjectStateGenerationInputs, HeldTracksReadFromTextAndAbsentMeansNoneHeld)
{
    ProjectStateService service(nullptr);
    EXPECT_FALSE(service.getProjectState().hasProperty("HeldTracks"));
    EXPECT_EQ(service.getUnheldTracks().size(), 12u);
    service.getProjectState().setProperty("HeldTracks", "2049", nullptr); // tracks 0 and 11
    EXPECT_EQ(service.getUnheldTracks(), std::vector<int>({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
}

TEST(ProjectStateGenerationInputs, StatusTextMidiModeAndPadNotes)
{
    ProjectStateService service(nullptr);
    service.setMessageLabel("Generating 12 tracks...");
    // The status text lives in superTemporaryState, and setting it leaves no undo step.
    EXPECT_EQ(service.superTemporaryState["MessageLabel"].toString(), "Generating 12 tracks...");
    EXPECT_FALSE(service.undoManager.canUndo());

    EXPECT_FALSE(service.getMidiMode());
    // The text "1" has to read as true, as it does in a loaded project.
    service.getProjectState().setProperty("MidiModeKey", "1", nullptr);
    EXPECT_TRUE(service.getMidiMode());

    service.getBeat(4).setProperty("BeatPitchKey", "72", nullptr);
    EXPECT_EQ(service.getBeatPitch(4), 72);
    service.getBeat(5).removeProperty("BeatPitchKey", nullptr);
    // A pad without a stored note reads as 0, not as the note a new pad would have.
    EXPECT_EQ(service.getBeatPitch(5), 0);
}
} // namespace quillon

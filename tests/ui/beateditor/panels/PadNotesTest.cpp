/*
 * Tests the helpers behind the pad note panel without building any UI: resetting all pads to the
 * default map, collecting the notes of the other pads, and naming a note range. A fake engine and
 * a recording listener log the calls a project makes, so the tests can check which pads were
 * touched as well as the final notes.
 */
#include <gtest/gtest.h>

#include "model/Keys.h"
#include "model/ProjectStateService.h"
#include "support/FakeEngineUpdater.h"
#include "support/GTestPrinters.h"
#include "support/RecordingProjectListener.h"
#include "support/UndoNames.h"
#include "ui/beateditor/panels/PadNotes.h"

namespace quillon
{
namespace
{
std::array<int, kNumPads> storedNotes(const ProjectStateService& project)
{
    std::array<int, kNumPads> notes {};
    for (int p = 0; p < kNumPads; ++p)
        notes[(size_t) p] = project.getBeatPitch(p);
    return notes;
}

std::array<int, kNumPads> defaultNotes()
{
    std::array<int, kNumPads> notes {};
    for (int p = 0; p < kNumPads; ++p)
        notes[(size_t) p] = defaultPadNote(p);
    return notes;
}
} // namespace

TEST(PadNotes, ResetAllIsOneUnnamedStepOverTheChangedPadsAndItsUndoReachesTheEngine)
{
    test::FakeEngineUpdater engine;
    ProjectStateService project(&engine);
    project.setBeatPitch(2, 60);
    project.setBeatPitch(9, 36);
    // Both logs and the undo history start empty after the setup, so what they hold later comes
    // from the reset alone.
    const auto changed = storedNotes(project);
    project.undoManager.clearUndoHistory();
    engine.calls.clear();
    test::RecordingProjectListener listener(project);

    EXPECT_TRUE(resetAllPadNotes(project));

    EXPECT_EQ(storedNotes(project), defaultNotes());
    EXPECT_TRUE(project.isDefaultPadMapping());
    // Defaults are 36 plus the pad index, so pad 2 returns to 38 and pad 9 to 45.
    EXPECT_EQ(engine.calls, (juce::StringArray { "setBeatMidiPitch(2,38)", "setBeatMidiPitch(9,45)" }))
        << "pads already at their default are left alone";
    EXPECT_EQ(listener.calls, (juce::StringArray { "onDidChangeBeatPitch(2,38)", "onDidChangeBeatPitch(9,45)" }));

    listener.clear();
    // This call also undoes the step, so the checks after it look at the restored map. The single
    // empty name shows that both pads share one step.
    EXPECT_EQ(test::undoAllNames(project.undoManager), juce::StringArray { "" });
    EXPECT_EQ(storedNotes(project), changed);
    EXPECT_EQ(engine.pitches, changed) << "the engine plays the restored notes";
    EXPECT_EQ(listener.count("onDidChangeBeatPitch(2,60)"), 1);
    EXPECT_EQ(listener.count("onDidChangeBeatPitch(9,36)"), 1);

    project.undoManager.redo();
    EXPECT_EQ(engine.pitches, defaultNotes());
}

TEST(PadNotes, ResetAllOnTheDefaultMapLeavesNoStep)
{
    test::FakeEngineUpdater engine;
    ProjectStateService project(&engine);
    // False reports that no pad had to change, and no empty undo step may be left behind.
    EXPECT_FALSE(resetAllPadNotes(project));
    EXPECT_FALSE(project.undoManager.canUndo());
    EXPECT_TRUE(engine.calls.isEmpty());
}

TEST(PadNotes, OtherPadNotesLeaveOutThePadItself)
{
    ProjectStateService project(nullptr);
    project.setBeatPitch(6, 38); // the note of pad 2
    const auto notes = otherPadNotes(project, 2);
    EXPECT_EQ(notes.count(38), 1u) << "pad 6 shares it";
    EXPECT_EQ(notes.count(36 + 6), 0u);
    // The fifteen other pads still have distinct notes, because pad 6 gave up 42 for 38.
    EXPECT_EQ(notes.size(), 15u);
    // Seen from pad 6, 38 is still in use by pad 2, while 42 now belongs to no pad.
    EXPECT_EQ(otherPadNotes(project, 6).count(38), 1u);
    EXPECT_EQ(otherPadNotes(project, 6).count(42), 0u);
}

TEST(PadNotes, RangeTextNamesTheFirstAndLastShownNotes)
{
    // The last note is first + 12 * octaves - 1, so 48 with 3 octaves ends at 83, B4. Note 0 is
    // C-2.
    EXPECT_EQ(noteRangeText(36, 1), juce::String::fromUTF8("C1\xe2\x80\x93"
                                                           "B1"));
    EXPECT_EQ(noteRangeText(48, 3), juce::String::fromUTF8("C2\xe2\x80\x93"
                                                           "B4"));
    EXPECT_EQ(noteRangeText(0, 1), juce::String::fromUTF8("C-2\xe2\x80\x93"
                                                          "B-2"));
}
} // namespace quillon

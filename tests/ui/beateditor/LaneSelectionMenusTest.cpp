// The FX, PARAM and LOCK selection menus and the lock-track menu as models, with their handlers.
#include <gtest/gtest.h>

#include "model/HeldToggle.h"
#include "model/Keys.h"
#include "model/LockParameters.h"
#include "model/ProjectStateService.h"
#include "support/EventBuilders.h"
#include "support/HostParameters.h"
#include "support/LockBlock.h"
#include "support/UndoNames.h"
#include "ui/beateditor/FXSelectionMenu.h"
#include "ui/beateditor/LockSelectionMenu.h"
#include "ui/beateditor/ParamSelectionMenu.h"
#include "ui/beateditor/StepMenuLabels.h"

namespace quillon
{
namespace
{
using namespace locks;
constexpr int kPad = 2;
// Track indices, not menu ids; the menus number their tracks from 1.
constexpr int kKick = 0, kSnare = 2;

// A missing item counts as disabled. An EXPECT_FALSE on this therefore also passes when the item
// is not in the menu at all, so check its text or presence as well where that matters.
bool enabled(const MenuModel& menu, int id)
{
    const auto* item = menu.findItem(id);
    return item != nullptr && item->enabled;
}

// Works on a bare state service with no processor behind it. The lock handler also needs
// parameters, which come from the separate host member.
struct LaneSelectionMenus : ::testing::Test
{
    ProjectStateService service { nullptr };
    test::HostParameters host;
    juce::TemporaryFile rendered { ".wav" };

    void SetUp() override { service.setSelectedBeat(kPad); }

    // Replaces the whole track and writes the pad back, then forgets the history so that the undo
    // names in a test come from the menu handlers alone.
    void setEvents(int track, std::vector<BeatEventV3> events)
    {
        service.getBeatSlot(kPad).tracks[(size_t) track] = std::move(events);
        service.writeBeatsToState();
        service.undoManager.clearUndoHistory();
    }
    void setLock(int track, int param, int step, uint8_t value)
    {
        // Goes through the normal undoable edit, so the step named set has to be cleared
        // afterwards or it would turn up in the expected names.
        service.applyLockChanges(kPad, { { track, param, step, value } }, "set", true);
        service.undoManager.clearUndoHistory();
    }
    void renderPad()
    {
        // In a helper, a failed ASSERT returns from the helper and not from the test that called
        // it, so the test would carry on with a pad that is not rendered.
        ASSERT_TRUE(rendered.getFile().replaceWithText("RIFF"));
        service.renderedBeatFiles[kPad] = rendered.getFile().getFullPathName();
    }
};
} // namespace

TEST(StepMenuLabels, FormatStepLengthUsesTheLargestUnit)
{
    struct Case
    {
        int steps;
        const char* text;
    };
    // The largest unit that divides the count without remainder wins: 12 is no multiple of 16 but
    // is one of 4, so it reads 3 beats, while 5 stays in steps. Zero divides by 16 and gives 0
    // bars, and a negative count keeps its sign. One is singular.
    for (const auto& c : { Case { 16, "1 bar" }, Case { 32, "2 bars" }, Case { 4, "1 beat" }, Case { 12, "3 beats" },
                           Case { 5, "5 steps" }, Case { 1, "1 step" }, Case { 0, "0 bars" }, Case { -8, "-2 beats" } })
        EXPECT_EQ(formatStepLength(c.steps), c.text) << c.steps;
}

TEST_F(LaneSelectionMenus, FXMenuHeaderPasteTextAndEnables)
{
    // The range is half open: 0 to 16 covers the first bar, and the header names its first and
    // last beat, 1.1 and 1.4. Paste is disabled because nothing has been copied yet.
    auto menu = buildFXSelectionMenu(service, { 0, 1, 2, 3 }, 0, 16).menu;
    EXPECT_EQ(menu.entries[0].text, "Bars 1.1 - 1.4, All FX rows");
    EXPECT_EQ(menu.findItem(2)->text, "Paste");
    EXPECT_FALSE(enabled(menu, 2));
    EXPECT_TRUE(enabled(menu, 3));

    // Default rack: rows show Repeat, Pitch, Bitrot, Tape stop.
    toggleHeld(service, keys::HeldFXRows, 2, kNumFXRows, true);
    // The rows are passed as 2, 0 but listed in rack order. With -1 for both ends there is no
    // range: the header drops the bars, the end becomes 128, which is 8 bars of 16 steps, and
    // pasteStart stays -1.
    const auto built = buildFXSelectionMenu(service, { 2, 0 }, -1, -1);
    EXPECT_EQ(built.menu.entries[0].text, "Repeat, Bitrot (1 held)");
    EXPECT_EQ(built.captures.pasteStart, -1);
    EXPECT_EQ(built.captures.end, 128);

    // Choice 1 copies. Two rows over 16 steps are in the clipboard afterwards, which is where the
    // paste text gets its 2 rows and 1 bar.
    performFXMenuChoice(service, buildFXSelectionMenu(service, { 0, 1 }, 0, 16).captures, 1);
    menu = buildFXSelectionMenu(service, { 3 }, -1, -1).menu;
    EXPECT_EQ(menu.findItem(2)->text, "Paste 2 rows (1 bar)");
    EXPECT_TRUE(enabled(menu, 2));
    EXPECT_FALSE(enabled(buildFXSelectionMenu(service, { 2 }, -1, -1).menu, 3)) << "every selected row held";

    renderPad();
    menu = buildFXSelectionMenu(service, { 3 }, -1, -1).menu;
    EXPECT_EQ(menu.findItem(-1)->text, "Rendered pad: edit it in the waveform panel");
    // Copying just reads, so it stays available on a rendered pad, while items 2 and 3 would
    // change the events and are disabled.
    EXPECT_TRUE(enabled(menu, 1));
    EXPECT_FALSE(enabled(menu, 2));
    EXPECT_FALSE(enabled(menu, 3));
}

TEST_F(LaneSelectionMenus, ParamSetAllOnlyForOneLaneAndOneStepWithAnEvent)
{
    setEvents(kSnare, { test::hit(4, 90), test::hit(8, 60, 7), test::hit(20, 110, 0, true, 3) });

    auto built = buildParamSelectionMenu(service, kSnare, { 0 }, 4, 5, 1);
    // Step 4 is bar 1, beat 2, step 1, and since the range holds one step, both ends read the
    // same.
    EXPECT_EQ(built.menu.entries[0].text, "Bars 1.2.1 - 1.2.1, SNARE Velocity");
    ASSERT_NE(built.menu.findItem("Set all"), nullptr);
    // Found by its text because ids are handed out in sequence and shift with the lanes and items
    // present.
    const int setAllId = built.menu.findItem("Set all")->id;
    performParamMenuChoice(service, built.captures, setAllId);
    // The event at step 4 supplies the value: its 90 replaces the 60 at step 8 and the 110 at step
    // 20, although both lie outside the range.
    EXPECT_EQ(test::velocitiesOf(service.getBeatSlot(kPad).tracks[kSnare]), (std::vector<int> { 90, 90, 90 }))
        << "every event of the track, whatever the range";
    EXPECT_EQ(service.undoManager.getUndoDescriptions(), juce::StringArray("Set all Velocity"));

    struct Case
    {
        std::vector<int> lanes;
        int first, end;
        bool offered;
    };
    // An event at the step is not enough. Lane 1 is offered at step 8, whose hit was built with 7
    // there, but not at step 20, whose hit has 0; lane 2 is offered at step 20, built with 3. Step
    // 5 has no event, 4 to 6 spans two steps, and the last case has two lanes.
    for (const auto& c : { Case { { 1 }, 8, 9, true }, Case { { 1 }, 20, 21, false }, Case { { 2 }, 20, 21, true },
                           Case { { 0 }, 5, 6, false }, Case { { 0 }, 4, 6, false }, Case { { 0, 1 }, 4, 5, false } })
        EXPECT_EQ(buildParamSelectionMenu(service, kSnare, c.lanes, c.first, c.end, 1).menu.findItem("Set all")
                      != nullptr,
                  c.offered)
            << c.lanes.size() << " lanes at " << c.first;

    // Two lanes: two submenus, ids running on across them.
    built = buildParamSelectionMenu(service, kSnare, { 2, 0 }, -1, -1, 1);
    EXPECT_EQ(built.menu.entries[0].text, "SNARE Velocity, Ratchet");
    ASSERT_EQ(built.menu.entries.size(), 3u);
    EXPECT_EQ(built.menu.entries[1].text, "Velocity");
    EXPECT_EQ(built.menu.entries[2].text, "Ratchet");
    const auto ids = built.menu.itemIds();
    // One handler receives the ids from both submenus, so they have to run from 1 without gaps or
    // repeats; otherwise a choice could belong to two items.
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], (int) i + 1);
    EXPECT_EQ(built.menu.findItem(ids.back())->text, "Remove ratchets");

    service.undoManager.clearUndoHistory();
    performParamMenuChoice(service, built.captures, built.menu.findItem("Reset (100)")->id);
    EXPECT_EQ(service.undoManager.getUndoDescriptions(), juce::StringArray("Reset (100)"));
    performParamMenuChoice(service, built.captures, (int) ids.size() + 1); // names no item
    // Zero is what a JUCE menu returns when it is dismissed, so it must do nothing, like the id
    // past the last item.
    performParamMenuChoice(service, built.captures, 0);
    EXPECT_EQ(service.undoManager.getUndoDescriptions().size(), 1);

    renderPad();
    built = buildParamSelectionMenu(service, kSnare, { 0 }, 4, 5, 1);
    // On a rendered pad Set all is left out of the menu, while ordinary items such as id 1 stay in
    // it but are disabled.
    EXPECT_EQ(built.menu.findItem("Set all"), nullptr);
    EXPECT_FALSE(enabled(built.menu, 1));
}

TEST_F(LaneSelectionMenus, LockMenuHeaderItemsAndUndoNames)
{
    MotionList motions;
    motion::Template both { "Sweep", "FILTER", 2, {} };
    both.curves.push_back({ kLockPitch, false, false, { { 0.0f, 2.0f } } });
    both.curves.push_back({ kLockFilter, false, false, { { 0.0f, 0.5f } } });
    motion::Template panOnly { "Wander", "PAN", 1, {} };
    panOnly.curves.push_back({ kLockPan, false, false, { { 0.0f, 0.0f } } });
    // The motion that does not fit comes first on purpose. It is filtered out, so id 100 has to
    // mean Sweep, the first motion kept, and not the first of the full list.
    motions.templates = { panOnly, both };

    toggleHeld(service, keys::HeldLockParams, kLockDecay, kNumLockParameters, true);
    auto built = buildLockSelectionMenu(service, kKick, { kLockPitch, kLockDecay }, 32, 48, &motions, 7);
    EXPECT_EQ(built.menu.entries[0].text, "Bars 3.1 - 3.4, KICK Pitch, Decay (1 held)");
    // Decay is held, so it appears in the header but not among the lanes an edit may touch.
    EXPECT_EQ(built.captures.editable, (std::vector<int> { kLockPitch }));
    EXPECT_EQ(built.captures.label, "locks");
    EXPECT_EQ(built.menu.findItem(2)->text, "Paste");
    EXPECT_FALSE(enabled(built.menu, 2));
    EXPECT_EQ(built.menu.findItem(6), nullptr) << "Set all needs one lane and one step";
    // Only the motion with a Pitch curve stays, cut down to that curve.
    ASSERT_EQ(built.captures.motions->size(), 1u);
    // Sweep came with a Pitch and a Filter curve. Filter is not a selected lane, so its curve is
    // cut away, and what remains can write nothing but Pitch.
    EXPECT_EQ(built.captures.motions->front().curves.size(), 1u);
    EXPECT_TRUE(enabled(built.menu, 100));

    performLockMenuChoice(service, host.parameters, built.captures, 4);
    performLockMenuChoice(service, host.parameters, built.captures, 100);
    performLockMenuChoice(service, host.parameters, built.captures, 101); // names no motion
    // Two names, newest first, for three choices: id 101 lies past the single motion kept and
    // leaves no undo step.
    EXPECT_EQ(service.undoManager.getUndoDescriptions(), juce::StringArray({ "Motion: Sweep", "Randomize locks" }));

    // Holding the whole track blocks editing for its lanes even though Pitch itself is not held.
    // Item 1 stays enabled because copying changes nothing.
    toggleHeld(service, keys::HeldTracks, kKick, kNumTracks, true);
    built = buildLockSelectionMenu(service, kKick, { kLockPitch }, -1, -1, &motions, 7);
    EXPECT_EQ(built.menu.entries[0].text, "KICK Pitch (held)");
    for (int id : { 3, 4, 5, 100 })
        EXPECT_FALSE(enabled(built.menu, id)) << id;
    EXPECT_TRUE(enabled(built.menu, 1));
}

TEST_F(LaneSelectionMenus, LockCopyPasteSetAllAndMotionThroughTheHandler)
{
    setEvents(kKick, test::hitsAt({ 0, 5, 40 }));
    // Both locks sit on step 16, the first step of the bar copied below, so they must land on the
    // first step of wherever that bar is pasted. No event lies on step 16.
    setLock(kKick, kLockPitch, 16, 100);
    setLock(kKick, kLockDecay, 16, 30);

    auto built = buildLockSelectionMenu(service, kKick, { kLockPitch, kLockDecay }, 16, 32, nullptr, 1);
    performLockMenuChoice(service, host.parameters, built.captures, 1);
    built = buildLockSelectionMenu(service, kKick, { kLockFilter }, 0, 16, nullptr, 1);
    EXPECT_EQ(built.menu.findItem(2)->text, "Paste Pitch, Decay (1 bar): other params");
    // The clipboard holds Pitch and Decay and the selection is Filter. With no parameter in common
    // a paste could write nothing, so the text says why and the item is disabled.
    EXPECT_FALSE(enabled(built.menu, 2));
    // One parameter in common is enough to enable the paste. Decay gets written, from step 16 to
    // step 64; Pitch is skipped because it is not selected, and Filter has nothing to receive.
    built = buildLockSelectionMenu(service, kKick, { kLockDecay, kLockFilter }, 64, 80, nullptr, 1);
    EXPECT_EQ(built.menu.findItem(2)->text, "Paste Pitch, Decay (1 bar)");
    performLockMenuChoice(service, host.parameters, built.captures, 2);

    built = buildLockSelectionMenu(service, kKick, { kLockPitch }, 16, 17, nullptr, 1);
    ASSERT_NE(built.menu.findItem(6), nullptr);
    EXPECT_EQ(built.captures.label, "Pitch");
    // Takes the Pitch value 100 at step 16 and writes it on the steps where the track has events,
    // 0, 5 and 40. Step 41, without an event, stays at 0.
    performLockMenuChoice(service, host.parameters, built.captures, 6);

    test::LockBlock block;
    // Read after the last choice, so the block shows the paste and the Set all together.
    service.readBeatLocks(block.lanes(), kPad);
    EXPECT_EQ(block.at(kKick, kLockDecay, 64), 30) << "pasted at the range";
    EXPECT_EQ(block.at(kKick, kLockPitch, 64), 0) << "Pitch was not a selected lane";
    for (int step : { 0, 5, 40 })
        EXPECT_EQ(block.at(kKick, kLockPitch, step), 100) << "Set all on event step " << step;
    EXPECT_EQ(block.at(kKick, kLockPitch, 41), 0);
    EXPECT_EQ(test::undoAllNames(service.undoManager), juce::StringArray({ "Set all Pitch", "Paste locks" }));
}

TEST_F(LaneSelectionMenus, LockTrackMenuTicksTheTrackAndMarksLockedTracks)
{
    setLock(kSnare, kLockPitch, 3, 10);
    const auto menu = buildLockTrackMenu(service, 1);
    ASSERT_EQ(menu.entries.size(), 12u);
    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto& item = menu.entries[(size_t) t];
        // Ids are the track index plus one, which leaves 0 free for a dismissed menu.
        EXPECT_EQ(item.id, t + 1);
        EXPECT_EQ(item.text, defaultPadNames(t));
        EXPECT_EQ(item.ticked, t == 1) << t;
        // The space for a shortcut is used to mark tracks that have locks; a single lock on one
        // step is enough.
        EXPECT_EQ(item.shortcutText, t == kSnare ? "locks" : "") << t;
    }
    // Track 40 does not exist, so the tick goes to the last of the 12 tracks, index 11.
    EXPECT_TRUE(buildLockTrackMenu(service, 40).entries[11].ticked) << "clamped";
}
} // namespace quillon

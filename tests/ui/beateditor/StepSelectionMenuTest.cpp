/*
 * Checks the texts, ids and enable rules of the step menu on the built model, with no editor or
 * project behind it. buildStepSelectionMenu takes a StepMenuInputs and returns the menu together
 * with captures, which hold the item lists and the paste position that belong to it. Ids are
 * grouped: step items from 1, lock items from 1000, motions from 2000 and fixed commands from
 * 3000. The menu tests start from someInputs and change the fields their rule depends on.
 */
#include <gtest/gtest.h>

#include "model/LockParameters.h"
#include "ui/beateditor/StepMenuLabels.h"
#include "ui/beateditor/StepSelectionMenu.h"

namespace quillon
{
namespace
{
// SNARE and KICK on a pad with events, with two lock parameters in use, no marked range and no
// clipboard. The fields not set here keep their defaults, and the pad counts as editable.
StepMenuInputs someInputs()
{
    StepMenuInputs inputs;
    inputs.tracks = { 2, 0 };
    inputs.padHasEvents = true;
    inputs.usedLockParameters[(size_t) locks::kLockVolume] = true;
    inputs.usedLockParameters[(size_t) locks::kLockPan] = true;
    inputs.motions = std::make_shared<MotionList>();
    inputs.baseOf = [](int) { return locks::TrackBases {}; };
    return inputs;
}

// False for a missing item as well as for a disabled one, so an EXPECT_FALSE on it doesn't prove
// that the item exists.
bool enabled(const MenuModel& menu, int id)
{
    const auto* item = menu.findItem(id);
    return item != nullptr && item->enabled;
}

// Looks only at the top level of the given menu. The result points into that menu, which therefore
// has to outlive it.
const MenuModel::Entry* subMenu(const MenuModel& menu, const juce::String& text)
{
    for (const auto& entry : menu.entries)
        if (entry.kind == MenuModel::Kind::subMenu && entry.text == text)
            return &entry;
    return nullptr;
}
} // namespace

TEST(StepMenuLabels, RangesPositionsTracksAndPasteTexts)
{
    struct Range
    {
        int first, end;
        const char* text;
    };
    // The end is exclusive, with 16 steps to a bar and 4 to a beat. In 18 to 22 the last step is
    // 21, which is bar 2, beat 2, step 2. When both ends lie on beats the step part is dropped.
    for (const auto& c : { Range { 16, 32, "Bars 2.1 - 2.4" }, Range { 18, 22, "Bars 2.1.3 - 2.2.2" },
                           Range { 0, 4, "Bars 1.1 - 1.1" }, Range { 0, 128, "Bars 1.1 - 8.4" } })
        EXPECT_EQ(barRangeLabel(c.first, c.end), c.text) << c.first;
    // 127 = 7 * 16 + 3 * 4 + 3, and each part is shown counting from 1.
    EXPECT_EQ(stepPositionLabel(127, false), "8.4.4");
    EXPECT_EQ(stepPositionLabel(0, true), "1.1");

    // Names keep the order given. Three tracks are still listed, four become a count, and all
    // twelve have their own text.
    EXPECT_EQ(trackListLabel({ 4, 1, 0 }), "HAT, RIM, KICK");
    EXPECT_EQ(trackListLabel({ 9, 5, 2, 1 }), "4 tracks");
    EXPECT_EQ(trackListLabel({ 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 }), "All tracks");
    EXPECT_EQ(trackListLabel({}), "");

    EXPECT_EQ(pasteItemText({}, 0), "Paste");
    // Lengths divisible by 4 are given in beats, others in steps: 32 is 8 beats, but 6 stays 6
    // steps.
    EXPECT_EQ(pasteItemText({ 0 }, 4), "Paste KICK (1 beat)");
    EXPECT_EQ(pasteItemText({ 4, 2 }, 3), "Paste HAT, SNARE (3 steps)");
    EXPECT_EQ(pasteItemText({ 4, 2 }, 6), "Paste HAT, SNARE (6 steps)");
    EXPECT_EQ(pasteItemText({ 5, 4, 3, 2, 1, 0 }, 32), "Paste 6 tracks (8 beats)");
    EXPECT_EQ(pasteItemText({ 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 }, 128), "Paste All tracks");
}

TEST(StepSelectionMenu, HeaderIdsAndCatalogue)
{
    auto inputs = someInputs();
    inputs.rangeMarked = true;
    inputs.rangeStart = 18;
    inputs.rangeEnd = 22;
    inputs.heldCount = 1;
    const auto built = buildStepSelectionMenu(inputs);
    const auto& menu = built.menu;
    ASSERT_EQ(menu.entries[0].kind, MenuModel::Kind::sectionHeader);
    EXPECT_EQ(menu.entries[0].text, "Bars 2.1.3 - 2.2.2, SNARE, KICK (1 held)");

    for (int id : { 3000, 3001, 3002, 3003, 3004, 3005, 3006 })
        EXPECT_NE(menu.findItem(id), nullptr) << id;
    for (int id = 1; id <= 30; ++id)
        EXPECT_TRUE(enabled(menu, id)) << id;
    // One captured item for each of the ids 1 to 30 checked above.
    EXPECT_EQ(built.captures.items->size(), 30u);
    EXPECT_EQ(menu.findItem(1)->text, "Fill every step");
    EXPECT_EQ(menu.findItem(30)->text, "Remove ratchets");
    // The paste position is the start of the marked range.
    EXPECT_EQ(built.captures.pasteStart, 18);

    // Volume and Pan on the lanes: Randomize, Humanize, Clear of each, then Clear all locks.
    juce::StringArray names;
    for (const auto& item : *built.captures.lockItems)
        names.add(item.name);
    EXPECT_EQ(names, juce::StringArray({ "Randomize Volume", "Randomize Pan", "Humanize Volume", "Humanize Pan",
                                         "Clear Volume", "Clear Pan", "Clear all locks" }));
    // Lock ids follow the order of the captured list from 1000, so the seventh item has id 1006.
    EXPECT_EQ(menu.findItem(1006)->text, "Clear all locks");
    EXPECT_TRUE(enabled(menu, 3002)) << "one of two tracks held";
    EXPECT_FALSE(enabled(menu, 3001)) << "no clipboard";
    EXPECT_FALSE(enabled(menu, 3006));
}

TEST(StepSelectionMenu, EnableRules)
{
    auto rendered = someInputs();
    rendered.editable = false;
    const auto renderedMenu = buildStepSelectionMenu(rendered).menu;
    // Copy stays available on a rendered pad, while the items that would edit its steps are
    // disabled.
    EXPECT_TRUE(enabled(renderedMenu, 3000));
    // The explanation is itself a disabled item; its id of -1 lies outside the groups of real
    // commands.
    EXPECT_FALSE(renderedMenu.findItem(-1)->enabled);
    EXPECT_EQ(renderedMenu.findItem(-1)->text, "Rendered pad: edit it in the waveform panel");
    for (int id : { 1, 15, 30, 3002, 1000 })
        EXPECT_FALSE(enabled(renderedMenu, id)) << id;
    for (const char* name : { "Vary", "Steps", "Locks" })
        EXPECT_FALSE(subMenu(renderedMenu, name)->enabled) << name;

    auto allHeld = someInputs();
    // Both selected tracks are held, so Clear is disabled; with one of two held it stays enabled.
    allHeld.heldCount = 2;
    EXPECT_FALSE(enabled(buildStepSelectionMenu(allHeld).menu, 3002));

    auto empty = someInputs();
    empty.padHasEvents = false;
    const auto emptyMenu = buildStepSelectionMenu(empty).menu;
    EXPECT_FALSE(subMenu(emptyMenu, "Vary")->enabled);
    EXPECT_FALSE(enabled(emptyMenu, 3003));

    auto pasteable = someInputs();
    pasteable.pasteMappingEmpty = false;
    pasteable.clipboardTracks = { 0 };
    pasteable.clipboardLength = 4;
    const auto pasteMenu = buildStepSelectionMenu(pasteable).menu;
    EXPECT_TRUE(enabled(pasteMenu, 3001));
    EXPECT_EQ(pasteMenu.findItem(3001)->text, "Paste KICK (1 beat)");

    // Drive and the EQ bands are never offered as lock items, though "Clear all locks" stays.
    auto eqOnly = someInputs();
    // Resets the Volume and Pan flags from someInputs, so that only the four parameters below
    // count as used.
    eqOnly.usedLockParameters = {};
    for (int p : { locks::kLockDrive, locks::kLockLow, locks::kLockMid, locks::kLockHigh })
        eqOnly.usedLockParameters[(size_t) p] = true;
    const auto eqBuilt = buildStepSelectionMenu(eqOnly);
    ASSERT_EQ(eqBuilt.captures.lockItems->size(), 1u);
    const auto& locksMenu = *subMenu(eqBuilt.menu, "Locks")->subMenu;
    for (const char* name : { "Randomize", "Humanize", "Clear" })
        EXPECT_FALSE(subMenu(locksMenu, name)->enabled) << name;
    // As the only lock item left, "Clear all locks" moves up to the first lock id.
    EXPECT_TRUE(enabled(eqBuilt.menu, 1000));
}

TEST(StepSelectionMenu, MotionIdsStayBelowTheFixedIds)
{
    auto inputs = someInputs();
    motion::Template motion;
    motion.name = "Riser";
    // More motions than the 1000 ids from 2000 to 2999 can hold. The fixed commands are 3000 to
    // 3006, so a count above 7 would mean that a motion had run into them and could trigger the
    // wrong command.
    inputs.motions->templates.assign(1500, motion);
    const auto menu = buildStepSelectionMenu(inputs).menu;
    int fixedIds = 0, motionIds = 0;
    for (int id : menu.itemIds())
    {
        fixedIds += id >= 3000 ? 1 : 0;
        motionIds += id >= 2000 && id < 3000 ? 1 : 0;
    }
    EXPECT_EQ(fixedIds, 7) << "no motion reaches the fixed ids";
    EXPECT_EQ(motionIds, 1000);
}
} // namespace quillon

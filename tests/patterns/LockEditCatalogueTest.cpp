/*
 * Checks that the step menu and the lane menu offer the right lock edits and pass them the right
 * parameter, seed and base values. Edits are callables and cannot be compared directly, so each is
 * applied to the same sample block and the resulting blocks are compared. Equal seeds give equal
 * random values, which is what makes these comparisons exact.
 */
#include <gtest/gtest.h>

#include "model/LockParameters.h"
#include "patterns/EventListHelpers.h"
#include "patterns/LockEditCatalogue.h"
#include "patterns/StepEditCatalogue.h"
#include "support/LockBlock.h"

namespace quillon
{
using namespace test;
namespace lk = locks;

namespace
{
constexpr unsigned kSeed = 90210u;

// A distinct current value per parameter and track, so a wrong base shows.
lk::TrackBases baseOf(int param)
{
    lk::TrackBases bases {};
    // Track t sits (t + 1) / 13 of the way from the parameter's minimum to its maximum, so track 0
    // is at 1/13 and track 6 at 7/13.
    for (int t = 0; t < kNumTracks; ++t)
        bases[(size_t) t] = lk::kLockParameters[(size_t) param].min
                            + (lk::kLockParameters[(size_t) param].max - lk::kLockParameters[(size_t) param].min)
                                  * (float) (t + 1) / 13.0f;
    return bases;
}

// Turns a list of parameter indices into flags. The indices are not checked, so they must be below
// kNumLockParameters.
std::array<bool, kNumLockParameters> used(std::initializer_list<int> params)
{
    std::array<bool, kNumLockParameters> flags {};
    for (const int p : params)
        flags[(size_t) p] = true;
    return flags;
}

// Puts a lock on every third step and leaves the steps between empty, so edits meet both kinds.
// The remainder is 0 to 254 and 1 is added, which keeps the byte off 0, the value for no lock.
// Track 1, parameter 2, step 3 gives 1 + 68 = 69.
LockBlock sampleBlock()
{
    LockBlock block;
    for (int t = 0; t < kNumTracks; ++t)
        for (int p = 0; p < kNumLockParameters; ++p)
            for (int s = 0; s < kNumSteps; s += 3)
                block.at(t, p, s) = (uint8_t) (1 + (t * 31 + p * 17 + s) % 255);
    return block;
}
} // namespace

TEST(LockEditCatalogue, StepMenuItemsFollowTheMenuOrder)
{
    struct Case
    {
        const char* name;
        std::array<bool, kNumLockParameters> used;
        std::vector<const char*> names;
    };
    // Items are grouped by action, and within a group they follow the menu's order instead of the
    // index: Volume is 5 and Pan is 4, yet Volume comes first. With all 15 parameters used, 8 to
    // 11 are left out, giving 11 * 3 + 1 = 34 items. The clear-all item stays even when nothing is
    // assigned.
    const Case cases[] = {
        { "Volume and Pan",
          used({ 4, 5 }),
          { "Randomize Volume", "Randomize Pan", "Humanize Volume", "Humanize Pan", "Clear Volume", "Clear Pan",
            "Clear all locks" } },
        { "drive and bands are left to the lanes",
          used({ 8, 9, 10, 11, 0 }),
          { "Randomize Pitch", "Humanize Pitch", "Clear Pitch", "Clear all locks" } },
        { "every parameter",
          used({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 }),
          { "Randomize Volume", "Randomize Pan",   "Randomize Pitch", "Randomize Attack", "Randomize Decay",
            "Randomize Filter", "Randomize Reso",  "Randomize Crush", "Randomize Send 1", "Randomize Send 2",
            "Randomize Send 3", "Humanize Volume", "Humanize Pan",    "Humanize Pitch",   "Humanize Attack",
            "Humanize Decay",   "Humanize Filter", "Humanize Reso",   "Humanize Crush",   "Humanize Send 1",
            "Humanize Send 2",  "Humanize Send 3", "Clear Volume",    "Clear Pan",        "Clear Pitch",
            "Clear Attack",     "Clear Decay",     "Clear Filter",    "Clear Reso",       "Clear Crush",
            "Clear Send 1",     "Clear Send 2",    "Clear Send 3",    "Clear all locks" } },
        { "nothing assigned", used({}), { "Clear all locks" } },
    };
    for (const auto& c : cases)
    {
        const auto items = lk::makeStepMenuLockItems(c.used, kSeed, baseOf);
        std::vector<juce::String> names;
        for (const auto& item : items)
        {
            names.push_back(item.name);
            // An item in a submenu shows only the parameter, so submenu and text joined must give
            // the full name. An item outside a submenu shows the full name itself.
            EXPECT_EQ(item.submenu.isEmpty() ? item.name : item.submenu + " " + item.text, item.name) << c.name;
        }
        EXPECT_EQ(names, std::vector<juce::String>(c.names.begin(), c.names.end())) << c.name;
    }

    const auto items = lk::makeStepMenuLockItems(used({ 5 }), kSeed, baseOf);
    EXPECT_EQ(items.front().text, juce::String("Volume"));
    EXPECT_EQ(items.front().submenu, juce::String("Randomize"));
    // The undo name is built from the full name, since the text alone would not say which action
    // was taken.
    EXPECT_EQ(stepedit::stepMenuUndoName(items.front().name), juce::String("Region: Randomize Volume"));
    EXPECT_EQ(stepedit::stepMenuUndoName(items.back().name), juce::String("Region: Clear all locks"));
}

// Matching names do not prove that an item edits the parameter it names, so each edit is run and
// compared with one built by hand.
TEST(LockEditCatalogue, StepMenuItemsBindTheirArguments)
{
    const auto items = lk::makeStepMenuLockItems(used({ 4, 5 }), kSeed, baseOf);
    // Two parameters with three actions each, plus clear all, give 7. The check is fatal because
    // the items index the expected array.
    ASSERT_EQ(items.size(), 7u);
    // Listed in menu order, as the two are matched by position. The -1 passed to clear stands for
    // every parameter.
    const lk::LockEdit expected[] = {
        lk::randomize(5, kSeed),
        lk::randomize(4, kSeed),
        lk::humanize(5, 0.08f, kSeed, baseOf(5)),
        lk::humanize(4, 0.08f, kSeed, baseOf(4)),
        lk::clear(5),
        lk::clear(4),
        lk::clear(-1),
    };
    const auto block = sampleBlock();
    const auto steps = stepRange(0, 40);
    for (size_t i = 0; i < items.size(); ++i)
        for (const int track : { 0, 6, 11 })
        {
            const auto result = block.applied(items[i].edit, track, steps);
            // Each edit has to change something, or two edits that do nothing would pass as equal.
            EXPECT_NE(result, block) << items[i].name;
            EXPECT_EQ(result, block.applied(expected[i], track, steps)) << items[i].name << " track " << track;
        }
}

// A lane edit must equal the single edits run one after another on the same block.
TEST(LockEditCatalogue, LaneMenuEditsCombineOneEditPerParameter)
{
    const auto block = sampleBlock();
    const auto steps = stepRange(8, 31);
    const std::vector<int> params { 5, 0, 12 };

    // Each parameter gets its own seed, the base seed plus its index: 90215 for 5, 90207 for 0 and
    // 90219 for 12. With one shared seed the lanes would draw the same random sequence.
    auto byHand = block;
    for (const int p : params)
        lk::randomize(p, kSeed + (unsigned) p)(byHand.lanes(), 3, steps);
    EXPECT_EQ(block.applied(lk::makeLaneRandomizeEdit(params, kSeed), 3, steps), byHand);

    auto humanized = block;
    for (const int p : params)
        lk::humanize(p, 0.08f, kSeed + (unsigned) p, baseOf(p))(humanized.lanes(), 3, steps);
    EXPECT_EQ(block.applied(lk::makeLaneHumanizeEdit(params, kSeed, baseOf), 3, steps), humanized);
    // Rules out a match between two results that were both left unchanged.
    EXPECT_NE(humanized, block);

    struct Case
    {
        const char* action;
        std::vector<int> params;
        const char* name;
    };
    // With one parameter the undo name spells it out; with more it falls back to the word locks,
    // whichever parameters they are.
    const Case cases[] = {
        { "Randomize", { 0 }, "Randomize Pitch" },
        { "Humanize", { 0 }, "Humanize Pitch" },
        { "Randomize", { 0, 5 }, "Randomize locks" },
        { "Humanize", { 14, 2 }, "Humanize locks" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(lk::laneMenuUndoName(c.action, c.params), juce::String(c.name));
}
} // namespace quillon

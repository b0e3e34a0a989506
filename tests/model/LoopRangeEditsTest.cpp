/*
 * Checks edits of a pad's loop range, both as a drag that sets two ends and through the single
 * setters. The fixture stores a range without undo, runs an edit, then undoes step by step to see
 * the range between the writes. A recording listener shows how often a change is announced.
 */
#include <gtest/gtest.h>

#include "model/LoopRangeEdits.h"
#include "model/ProjectStateService.h"
#include "support/RecordingProjectListener.h"

namespace quillon
{
namespace
{
struct LoopRangeEditsTest : ::testing::Test
{
    ProjectStateService service { nullptr };
    static constexpr int pad = 4;

    // Selects the pad first, because stored() reads the loop through getters that take no pad. The
    // history is cleared so that undoAll() meets only the steps of the edit.
    void storeRange(int start, int end)
    {
        service.setSelectedBeat(pad);
        auto beat = service.getBeat(pad);
        beat.setProperty(keys::StartBeatKey, start, nullptr);
        beat.setProperty(keys::EndBeatKey, end, nullptr);
        service.undoManager.clearUndoHistory();
    }

    std::pair<int, int> stored() const { return { getLoopStart(service), getLoopEnd(service) }; }

    // The undo names from the newest step back, and the range after undoing each.
    std::vector<std::pair<juce::String, std::pair<int, int>>> undoAll()
    {
        std::vector<std::pair<juce::String, std::pair<int, int>>> steps;
        while (service.undoManager.canUndo())
        {
            // The name has to be read before undo(), which moves on to the next older step.
            const auto name = service.undoManager.getUndoDescription();
            service.undoManager.undo();
            steps.emplace_back(name, stored());
        }
        return steps;
    }
};
} // namespace

TEST_F(LoopRangeEditsTest, ADragWritesItsEndsInAnOrderThatNeverInvertsTheRange)
{
    struct Case
    {
        std::pair<int, int> before;
        int first, last;
        std::vector<std::pair<juce::String, std::pair<int, int>>> undone; // newest first
    };
    // From 0..3 to 5..7 the end goes first, since writing the start first would give 5..3 for a
    // moment; undo therefore shows 0..7 in between. Ends are sorted and limited to 0..7, and an
    // end that keeps its value makes no step.
    const Case cases[] = {
        { { 3, 7 }, 5, 2, { { "Set end bar", { 2, 7 } }, { "Set start bar", { 3, 7 } } } },
        { { 0, 3 }, 5, 7, { { "Set start bar", { 0, 7 } }, { "Set end bar", { 0, 3 } } } },
        { { 2, 5 }, 2, 6, { { "Set end bar", { 2, 5 } } } },
        { { 2, 5 }, 5, 2, {} },
        { { 1, 1 }, -4, 12, { { "Set end bar", { 0, 1 } }, { "Set start bar", { 1, 1 } } } },
    };
    for (const auto& c : cases)
    {
        storeRange(c.before.first, c.before.second);
        // Created after storeRange() so that the setup writes are not counted.
        test::RecordingProjectListener recorder(service);
        writeLoopRange(service, pad, c.first, c.last);

        const auto expectedStart = std::clamp(std::min(c.first, c.last), 0, 7);
        const auto expectedEnd = std::clamp(std::max(c.first, c.last), 0, 7);
        EXPECT_EQ(stored(), std::make_pair(expectedStart, expectedEnd));
        EXPECT_EQ(recorder.count("onDidSetBeat(4)"), (int) c.undone.size()) << "each write reaches the engine";
        EXPECT_EQ(undoAll(), c.undone) << c.first << ".." << c.last;
    }
}

TEST_F(LoopRangeEditsTest, SettersRefuseBadPadsBarsAndUnchangedValues)
{
    storeRange(2, 5);
    test::RecordingProjectListener recorder(service);

    // Unchanged values, bars outside 0..7 and pads outside 0..15 must leave neither an undo step
    // nor a notification.
    setLoopStart(service, pad, 2);
    setLoopEnd(service, pad, 5);
    setLoopStart(service, pad, 8);
    setLoopEnd(service, pad, -1);
    setLoopStart(service, 16, 1);
    setLoopEnd(service, -1, 1);

    EXPECT_EQ(stored(), std::make_pair(2, 5));
    EXPECT_FALSE(service.undoManager.canUndo());
    EXPECT_TRUE(recorder.calls.isEmpty());

    setLoopEnd(service, pad, 6);
    EXPECT_EQ(stored(), std::make_pair(2, 6));
    EXPECT_EQ(service.getBeats().indexOf(service.getBeat(pad)), pad) << "the new node takes the old one's place";
}
} // namespace quillon

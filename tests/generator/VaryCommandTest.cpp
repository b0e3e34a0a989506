/*
 * Runs applyVary on real project state and checks that it commits what varyBeat gives, cut down to
 * the selected tracks, the tracks not held and the step range, or else commits nothing at all. The
 * expected beat is made by repeating the work by hand with a reference generator of the same seed.
 * That generator must go through makeVariationSettings first and varyBeat second, because both
 * take it and a draw in the first moves the numbers of the second.
 */
#include <gtest/gtest.h>

#include <functional>

#include "generator/BeatVariation.h"
#include "generator/VariationSettings.h"
#include "generator/VaryCommand.h"
#include "GeneratorFixtures.h"
#include "LibraryRecordPrinters.h"
#include "model/ProjectStateService.h"
#include "support/EventBuilders.h"
#include "support/RecordingProjectListener.h"

namespace quillon
{
namespace
{
constexpr int kPad = 5;

const std::vector<int> allTracks = test::stepRange(0, kNumTracks - 1);

// Stores the beat on all tracks of the pad and then forgets that edit, so that an undo step found
// later comes from what the test did afterwards.
void fillPad(ProjectStateService& service, int pad, const BeatTracks& beat)
{
    service.setBeatTracks(pad, 32, allTracks, {}, beat, {});
    service.undoManager.clearUndoHistory();
}

// The range is half-open: with 20 to 60, an event at step 20 is inside and one at step 60 is
// outside. The order of the events is kept, so two results can be compared directly.
BeatEventList eventsOutside(const BeatEventList& events, int start, int end)
{
    BeatEventList outside;
    for (const auto& e : events)
        if (e.step < start || e.step >= end)
            outside.push_back(e);
    return outside;
}

// Uses the same bounds as eventsOutside, so each event of a track lands in exactly one of the two
// lists and checking both covers the whole track.
BeatEventList eventsInside(const BeatEventList& events, int start, int end)
{
    BeatEventList inside;
    for (const auto& e : events)
        if (e.step >= start && e.step < end)
            inside.push_back(e);
    return inside;
}

class VaryCommand : public test::CoverageLibraryTest
{
protected:
    ProjectStateService service { nullptr };

    // applyVary takes no pad number and works on the selected one, so the pad has to be selected
    // before the command runs.
    void SetUp() override { service.setSelectedBeat(kPad); }
};

TEST_F(VaryCommand, EveryStrengthCommitsTheVariationAsOneUndoStepNamedVary)
{
    for (const auto& strength : kVaryStrengths)
        for (unsigned seed = 0; seed < 5; ++seed)
        {
            const auto source = test::coverageBeat(1, 2, 1, seed);
            fillPad(service, kPad, source);
            // Made after the pad is filled, so it doesn't count the calls that filling causes.
            test::RecordingProjectListener recorder(service);
            std::mt19937 rng(seed);
            std::mt19937 reference(seed);

            ASSERT_TRUE(applyVary(service, workspace, strength.amount, rng)) << strength.name << ", seed " << seed;

            // No track selected: every track may vary, over the whole pad.
            const auto settings = makeVariationSettings(service, kPad, strength.amount, reference);
            // The reference generator goes on from where makeVariationSettings left it. A new one
            // with the same seed could give other numbers.
            const auto expected = varyBeat(workspace, source, settings, reference);
            EXPECT_EQ(service.getBeatSlot(kPad).tracks, expected) << strength.name << ", seed " << seed;
            EXPECT_EQ(service.undoManager.getUndoDescription(), "Vary");
            EXPECT_GT(recorder.calls.size(), 0);

            ASSERT_TRUE(service.undoManager.undo());
            // The history was empty before the command, so a single undo has to bring back the
            // whole source beat, on all tracks at once.
            EXPECT_EQ(service.getBeatSlot(kPad).tracks, source) << strength.name << ", seed " << seed;
            EXPECT_FALSE(service.undoManager.canUndo()) << "one undo step";
        }

    EXPECT_STREQ(kVaryStrengths[0].name, "Subtle");
    EXPECT_STREQ(kVaryStrengths[1].name, "Medium");
    EXPECT_STREQ(kVaryStrengths[2].name, "Strong");
}

TEST_F(VaryCommand, OnlyTheSelectedTracksInsideTheStepRangeChange)
{
    struct Case
    {
        std::vector<int> selected;
        unsigned heldMask;
        int rangeStart, rangeEnd;
    };
    // An empty selection counts as all tracks selected. The second case selects the snare and
    // holds it too, and holding wins. The ranges 20 to 60 and 100 to 300 don't start on a bar line
    // of 16 steps.
    const Case cases[] = {
        { { kickTrack, snareTrack, hatTrack }, 0u, 0, kNumSteps },
        { { kickTrack, snareTrack, hatTrack, openHatTrack }, 1u << snareTrack, 20, 60 },
        { {}, (1u << hatTrack) | (1u << rimTrack), 64, 128 },
        { { cabasaTrack, rideTrack, clapTrack }, 0u, 100, 300 },
    };

    for (const auto& c : cases)
    {
        int committed = 0;
        for (unsigned seed = 0; seed < 20; ++seed)
        {
            // A new project for each seed keeps selected tracks and the held mask of one case out
            // of the next. The fixture's own service isn't used here.
            ProjectStateService project(nullptr);
            project.setSelectedBeat(kPad);
            for (const auto t : c.selected)
                project.setTrackSelected(t, true);
            project.getProjectState().setProperty("HeldTracks", (int) c.heldMask, nullptr);
            const auto source = test::coverageBeat(1, (int) seed % 3, 2, seed);
            fillPad(project, kPad, source);
            std::mt19937 rng(seed);
            std::mt19937 reference(seed);

            committed += applyVary(project, workspace, 3, rng, c.rangeStart, c.rangeEnd) ? 1 : 0;

            // The variation itself runs over the bars the range touches, with the tracks that are
            // not selected held as well.
            const auto end = std::min(c.rangeEnd, kNumSteps);
            auto settings = makeVariationSettings(project, kPad, 3, reference);
            settings.loopStartBar = c.rangeStart / 16;
            // Rounds the end up to a whole bar. For 20 to 60 the start bar is 20 / 16 = 1 and the
            // length is (60 + 15) / 16 - 1 = 4 - 1 = 3 bars, which are the steps 16 to 63.
            settings.loopBars = (end + 15) / 16 - c.rangeStart / 16;
            // A track is held when its bit is in the mask, or when there is a selection and the
            // track isn't part of it.
            for (int t = 0; t < kNumTracks; ++t)
                settings.heldTracks[(size_t) t] =
                    (c.heldMask & (1u << t)) != 0
                    || ! (c.selected.empty() || std::find(c.selected.begin(), c.selected.end(), t) != c.selected.end());
            const auto varied = varyBeat(workspace, source, settings, reference);

            const auto& out = project.getBeatSlot(kPad).tracks;
            for (int t = 0; t < kNumTracks; ++t)
            {
                const bool selected =
                    c.selected.empty() || std::find(c.selected.begin(), c.selected.end(), t) != c.selected.end();
                // The crash track must stay as it was even when it counts as selected.
                const bool mayChange = selected && (c.heldMask & (1u << t)) == 0 && t != crashTrack;
                if (! mayChange)
                    EXPECT_EQ(out[(size_t) t], source[(size_t) t]) << "seed " << seed << ", track " << t;
                // Whole bars are varied but only the steps of the range are taken over. For 20 to
                // 60, the steps 16 to 19 and 60 to 63 must still hold the source events, whatever
                // the variation did there.
                EXPECT_EQ(eventsOutside(out[(size_t) t], c.rangeStart, end),
                          eventsOutside(source[(size_t) t], c.rangeStart, end))
                    << "seed " << seed << ", track " << t;
                if (selected)
                    EXPECT_EQ(eventsInside(out[(size_t) t], c.rangeStart, end),
                              eventsInside(varied[(size_t) t], c.rangeStart, end))
                        << "seed " << seed << ", track " << t;
            }
        }
        // A seed may leave the beat unchanged, and then the command returns false. More than 10
        // commits out of 20 seeds show that the comparisons above were not passed by a command
        // that hardly ever acts.
        EXPECT_GT(committed, 10) << "range " << c.rangeStart << ".." << c.rangeEnd;
    }
}

TEST_F(VaryCommand, AnUnchangedResultCommitsNothing)
{
    // One of the cases captures this file by reference, so it has to outlive them. TemporaryFile
    // deletes it at the end of the test.
    juce::TemporaryFile rendered(".wav");
    ASSERT_TRUE(rendered.getFile().replaceWithText("RIFF"));

    struct Case
    {
        const char* name;
        std::function<void(ProjectStateService&)> setUp;
    };
    // Each set-up changes one thing in a project that already has pad 5 selected and filled, so
    // that change is what keeps the command from committing. The mask 0xfff sets bits 0 to 11.
    const Case cases[] = {
        { "every track held", [](auto& s) { s.getProjectState().setProperty("HeldTracks", 0xfff, nullptr); } },
        { "the only selected tracks are held",
          [](auto& s) {
              s.setTrackSelected(kickTrack, true);
              s.getProjectState().setProperty("HeldTracks", 1 << kickTrack, nullptr);
          } },
        { "an empty pad", [](auto& s) { fillPad(s, kPad, {}); } },
        { "a selected track without events",
          [](auto& s) {
              // The other tracks still have events, but only the rim is selected, so nothing is
              // left that could vary.
              auto beat = test::coverageBeat(1, 1, 1, 4);
              beat[rimTrack].clear();
              fillPad(s, kPad, beat);
              s.setTrackSelected(rimTrack, true);
          } },
        { "a pad that plays rendered audio",
          [&rendered](auto& s) { s.renderedBeatFiles[kPad] = rendered.getFile().getFullPathName(); } },
        { "no pad selected", [](auto& s) { s.setSelectedBeat(-1); } },
    };

    for (const auto& c : cases)
        for (unsigned seed = 0; seed < 5; ++seed)
        {
            ProjectStateService project(nullptr);
            project.setSelectedBeat(kPad);
            fillPad(project, kPad, test::coverageBeat(1, 2, 2, 11));
            c.setUp(project);
            // The snapshots and the recorder come after the set-up, whose own changes would
            // otherwise look like changes made by the command.
            const auto before = project.getBeatSlot(kPad).tracks;
            // A ValueTree refers to shared data. Without the deep copy, the last check would
            // compare the state with itself and could not fail.
            const auto stateBefore = project.getProjectState().createCopy();
            test::RecordingProjectListener recorder(project);
            std::mt19937 rng(seed);

            EXPECT_FALSE(applyVary(project, workspace, 3, rng)) << c.name;

            EXPECT_EQ(project.getBeatSlot(kPad).tracks, before) << c.name;
            // The history isn't cleared again after the set-up, so the set-up must not leave an
            // undo step either.
            EXPECT_FALSE(project.undoManager.canUndo()) << c.name;
            EXPECT_TRUE(recorder.calls.isEmpty()) << c.name << ": " << recorder.calls.joinIntoString(", ");
            EXPECT_TRUE(project.getProjectState().isEquivalentTo(stateBefore)) << c.name;
        }
}
} // namespace
} // namespace quillon

/*
 * Runs generateFXAndLocks on a project and checks what it may change: the loop window, held rows,
 * tracks and parameters, the chosen layers and the undo history. Most tests build a FilledPad,
 * copy its FX rows and lock lanes, generate with a fixed seed and compare the copies with the new
 * state. A fresh pad per case or seed keeps one generation from becoming the starting point of the
 * next. The style test instead calls generateLocks directly to work out what the project must end
 * up storing.
 */
#include <gtest/gtest.h>

#include "generator/GeneratedFXAndLocks.h"
#include "model/GeneratorVocabulary.h"
#include "model/LockParameters.h"
#include "model/LoopWindow.h"
#include "model/ProjectStateService.h"
#include "patterns/LockGenerator.h"
#include "support/EventBuilders.h"
#include "support/LockBlock.h"

namespace quillon
{
using test::hit;
using test::LockBlock;

namespace
{
constexpr int pad = 4;

// A project whose pad 4 has notes on most tracks, every FX row filled with preset 3 and every
// shown lock lane filled, with High lock and FX levels and an empty undo history.
struct FilledPad
{
    ProjectStateService project { nullptr };
    LockBaseTable base {};

    // The bars set the loop window and both ends count: bars 2 to 3 cover steps 32 to 63. The
    // defaults cover all eight bars.
    explicit FilledPad(int startBar = 0, int endBar = 7)
    {
        auto beat = project.getBeat(pad);
        // The null undo manager keeps this edit out of the undo history.
        beat.setProperty(keys::StartBeatKey, startBar, nullptr);
        beat.setProperty(keys::EndBeatKey, endBar, nullptr);

        auto prompt = project.getPrompt(0);
        for (const auto* key : { "LocksDensityLevel", "LocksTensionLevel", "FXDensityLevel", "FXTensionLevel" })
            prompt.setProperty(key, generationLevelHigh, nullptr);

        BeatTracks tracks;
        // Track t starts on step t % 4 and then hits every eight steps, so track 5 gets 1, 9, 17
        // and so on.
        for (int t = 0; t < kNumTracks; ++t)
            for (int s = t % 4; s < kNumSteps; s += 8)
                tracks[(size_t) t].push_back(hit(s, 100));
        std::vector<int> all;
        for (int t = 0; t < kNumTracks; ++t)
            all.push_back(t);
        project.setBeatTracks(pad, 32, all, {}, tracks, {});

        BeatFXRows rows {};
        // A uniform nonzero fill makes both a cleared step and a different preset visible as a
        // change.
        for (auto& row : rows)
            row.fill(3);
        project.writeBeatFXLanes(pad, {}, rows, "fill", true);

        LockSlotTable slots {};
        project.readLockSlots(slots);
        std::vector<LockChange> changes;
        // Only parameters that have a slot on the track are filled; the other lanes are left as
        // they were.
        for (int t = 0; t < kNumTracks; ++t)
            for (auto p : slots[(size_t) t])
                for (int s = 0; s < kNumSteps; ++s)
                    changes.push_back({ t, p, s, 77 });
        project.applyLockChanges(pad, changes, "fill", true);

        // Must come last: the undo checks may only see steps made after the setup, not the fills
        // above.
        project.undoManager.clearUndoHistory();
    }

    // Returns a copy, so a state taken before generate() can be compared with the one after it.
    BeatFXRows fx()
    {
        BeatFXRows rows {};
        project.readBeatFXLanes(rows, pad);
        return rows;
    }

    LockBlock locks()
    {
        LockBlock block;
        project.readBeatLocks(block.lanes(), pad);
        return block;
    }

    // The transaction is off by default; only the tests that look at the undo history turn it on.
    void generate(int layers, uint32_t seed, bool startTransaction = false)
    {
        generateFXAndLocks(project, base, layers, pad, startTransaction, seed);
    }
};

// The window is half open: startStep belongs to it, startStep + length does not. For bars 2 to 3,
// steps 0 to 31 and everything from 64 on must match.
bool rowsEqualOutside(const FXRow& a, const FXRow& b, const LoopWindow& window)
{
    for (int s = 0; s < kNumSteps; ++s)
        if ((s < window.startStep || s >= window.startStep + window.length) && a[(size_t) s] != b[(size_t) s])
            return false;
    return true;
}

// Looks at each lock parameter, including those without a slot on the track.
bool trackLanesEqual(const LockBlock& a, const LockBlock& b, int track)
{
    for (int p = 0; p < kNumLockParameters; ++p)
        for (int s = 0; s < kNumSteps; ++s)
            if (a.at(track, p, s) != b.at(track, p, s))
                return false;
    return true;
}
} // namespace

TEST(GeneratedFXAndLocks, LevelsAndSeeds)
{
    EXPECT_EQ(generationLevelAmount(generationLevelHigh), 1.0f);
    EXPECT_EQ(generationLevelAmount(generationLevelMid), 0.5f);
    EXPECT_EQ(generationLevelAmount(generationLevelLow), 0.0f);
    // A value that is neither High nor Mid amounts to 0.
    EXPECT_EQ(generationLevelAmount(9), 0.0f);
    // The three results fit seed * 0x9E3779B1 + 1 in wrapping 32-bit arithmetic. The largest seed
    // acts as minus one there, which negates the constant before 1 is added. Seed 0 therefore
    // gives 1, not 0.
    EXPECT_EQ(lockSeedFor(0u), 1u);
    EXPECT_EQ(lockSeedFor(1u), 0x9E3779B2u);
    EXPECT_EQ(lockSeedFor(0xFFFFFFFFu), 0u - 0x9E3779B1u + 1u);
}

TEST(GeneratedFXAndLocks, FXRowsChangeOnlyInsideTheLoopWindowAndNeverOnHeldRows)
{
    struct Case
    {
        // heldRows is a bit mask in which bit r holds row r, so 0b1001 holds rows 0 and 3.
        int startBar, endBar, heldRows;
    };
    const Case cases[] = { { 0, 7, 0 }, { 2, 3, 0 }, { 5, 7, 0b0010 }, { 0, 7, 0b1001 }, { 6, 6, 0b1111 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("bars " + std::to_string(c.startBar) + ".." + std::to_string(c.endBar) + " held "
                     + std::to_string(c.heldRows));
        // A single seed may happen to change nothing, so a change is asked for only once across
        // the twenty seeds.
        bool anyChange = false;
        for (uint32_t seed = 1; seed <= 20; ++seed)
        {
            FilledPad filled(c.startBar, c.endBar);
            filled.project.getProjectState().setProperty(keys::HeldFXRows, c.heldRows, nullptr);
            const auto before = filled.fx();
            const auto lanes = filled.locks();
            filled.generate(fxLayer, seed);

            const auto after = filled.fx();
            const auto window = LoopWindow::ofBars(c.startBar, c.endBar);
            for (int r = 0; r < kNumFXRows; ++r)
            {
                if ((c.heldRows >> r) & 1)
                {
                    EXPECT_EQ(after[(size_t) r], before[(size_t) r]) << "held row " << r;
                }
                // This also covers held rows, which are equal inside the window too.
                EXPECT_TRUE(rowsEqualOutside(after[(size_t) r], before[(size_t) r], window)) << "row " << r;
                for (auto v : after[(size_t) r])
                    EXPECT_LE(v, kMaxFXStepValue);
            }
            // Generating the FX layer alone must leave the locks as they were.
            EXPECT_TRUE(filled.locks() == lanes);
            anyChange = anyChange || after != before;
        }
        // With all four rows held no seed may change anything; in the other cases at least one
        // must, or the checks above would pass on an idle generator.
        EXPECT_EQ(anyChange, c.heldRows != 0b1111);
    }
}

TEST(GeneratedFXAndLocks, WhenTheGeneratorPlacesNothingTheWindowOfEveryFreeRowIsCleared)
{
    // A loop range that starts before the pad gives the FX generator no room at all.
    FilledPad filled(-1, 0);
    // Bit 2 is set, so row 2 is the held one.
    filled.project.getProjectState().setProperty(keys::HeldFXRows, 0b0100, nullptr);
    filled.generate(fxLayer, 5u);

    const auto after = filled.fx();
    // The window ends with bar 0, so steps 0 to 15 of the free rows are cleared and the rest keep
    // preset 3. Row 1 has 0 on step 15 and 3 on step 16, while row 2 has 3 throughout.
    for (int r = 0; r < kNumFXRows; ++r)
        for (int s = 0; s < kNumSteps; ++s)
            EXPECT_EQ(after[(size_t) r][(size_t) s], r == 2 || s >= 16 ? 3 : 0) << "row " << r << " step " << s;
}

TEST(GeneratedFXAndLocks, LockLanesOfUnselectedAndHeldTracksAndHeldParametersStay)
{
    struct Case
    {
        std::vector<int> selected;
        // Both held fields are bit masks, indexed by track and by lock parameter.
        int heldTracks;
        int heldParams;
    };
    // The fourth case selects the snare and holds it as well, and its held parameter must also
    // stay unchanged on the kick.
    const Case cases[] = {
        { {}, 0, 0 },
        { { kickTrack, hatTrack }, 0, 0 },
        { {}, (1 << snareTrack) | (1 << rideTrack), 0 },
        { { kickTrack, snareTrack }, 1 << snareTrack, 1 << locks::kLockVolume },
        { {}, 0, (1 << locks::kLockPitch) | (1 << locks::kLockDecay) },
    };
    for (const auto& c : cases)
    {
        FilledPad filled;
        for (auto t : c.selected)
            filled.project.setTrackSelected(t, true);
        filled.project.getProjectState().setProperty(keys::HeldTracks, c.heldTracks, nullptr);
        filled.project.getProjectState().setProperty(keys::HeldLockParams, c.heldParams, nullptr);
        const auto before = filled.locks();
        const auto fx = filled.fx();
        filled.generate(locksLayer, 11u);
        const auto after = filled.locks();

        // The project decides which tracks the selection and the holds leave over; the test takes
        // that list as given and checks that generation keeps to it.
        const auto generated = filled.project.getTracksToGenerate();
        for (int t = 0; t < kNumTracks; ++t)
        {
            const bool regenerated = std::find(generated.begin(), generated.end(), t) != generated.end();
            if (! regenerated)
            {
                EXPECT_TRUE(trackLanesEqual(after, before, t)) << "track " << t;
                continue;
            }
            // On a regenerated track only the held parameters are compared, since the others are
            // free to change.
            for (int p = 0; p < kNumLockParameters; ++p)
            {
                if (((c.heldParams >> p) & 1) == 0)
                    continue;
                for (int s = 0; s < kNumSteps; ++s)
                    ASSERT_EQ(after.at(t, p, s), before.at(t, p, s)) << "held parameter " << p;
            }
        }
        // Without this the case would also pass if no lock had been generated at all.
        EXPECT_TRUE(after != before);
        EXPECT_EQ(filled.fx(), fx);
    }
}

TEST(GeneratedFXAndLocks, GenreStylesThatFindNoLockFallBackToThePlainStyle)
{
    // Hip-Hop has a style of its own only with both lock levels at the top.
    struct Case
    {
        // The direct calls below bypass the project, so style and amount have to match what the
        // project derives from genre and level: High goes with 1.0 and Low with 0.0.
        const char* genre;
        int style;
        int level;
        float amount;
    };
    const Case cases[] = { { "Hip-Hop", 1, generationLevelHigh, 1.0f }, { "Techno", 2, generationLevelLow, 0.0f } };
    for (const auto& c : cases)
    {
        int fallbacks = 0;
        for (uint32_t seed = 1; seed <= 60; ++seed)
        {
            ProjectStateService project(nullptr);
            project.getPrompt(0).setProperty(keys::PromptGenre, c.genre, nullptr);
            project.getPrompt(0).setProperty("LocksDensityLevel", c.level, nullptr);
            project.getPrompt(0).setProperty("LocksTensionLevel", c.level, nullptr);
            // A sparse pad: one rim hit a bar gives the genre styles little to work with.
            BeatTracks tracks;
            // The hits fall on steps 3, 19, 35 and so on.
            for (int s = 3; s < kNumSteps; s += 16)
                tracks[rimTrack].push_back(hit(s));
            project.setBeatTracks(pad, 32, { rimTrack }, {}, tracks, {});

            // What each style makes of this pad on its own.
            LockSlotTable slots {};
            project.readLockSlots(slots);
            // generateLocks takes the shown parameters as flags, so the slot lists are turned into
            // one flag per track and parameter.
            ShownLockParams shown {};
            for (int t = 0; t < kNumTracks; ++t)
                for (auto p : slots[(size_t) t])
                    shown[(size_t) t][(size_t) p] = true;
            TrackHitLists hits;
            for (const auto& e : tracks[rimTrack])
                hits[rimTrack].push_back(e.step);
            // A style that places nothing leaves its block equal to empty, which is how the
            // fallback case is recognised below.
            LockBlock empty, genreStyle, plainStyle;
            const HeldLockParams held {};
            const LockBaseTable base {};
            // The two calls differ only in the style, where 0 is the plain one. The seed goes
            // through lockSeedFor here, whereas generateFXAndLocks is handed the raw seed.
            generateLocks(genreStyle.lanes(), empty.lanes(), 0, 128, base, hits, c.amount, c.amount, lockSeedFor(seed),
                          held, c.style, shown);
            generateLocks(plainStyle.lanes(), empty.lanes(), 0, 128, base, hits, c.amount, c.amount, lockSeedFor(seed),
                          held, 0, shown);

            generateFXAndLocks(project, base, locksLayer, pad, false, seed);
            LockBlock stored;
            project.readBeatLocks(stored.lanes(), pad);

            if (genreStyle == empty)
            {
                ++fallbacks;
                EXPECT_TRUE(stored == plainStyle) << c.genre << " seed " << seed;
            }
            else
            {
                EXPECT_TRUE(stored == genreStyle) << c.genre << " seed " << seed;
            }
        }
        // At least one of the sixty seeds has to take the fallback branch, otherwise the test
        // would say nothing about it.
        EXPECT_GT(fallbacks, 0) << c.genre;
    }
}

TEST(GeneratedFXAndLocks, NotesOnlyOrARenderedPadChangeNothing)
{
    // createTempFile only picks a name; writing the text is what puts the file on disk for the pad
    // to point at.
    const auto rendered = juce::File::createTempFile(".wav");
    ASSERT_TRUE(rendered.replaceWithText("audio"));

    struct Case
    {
        int layers;
        bool renderedPad;
    };
    // The first two cases ask for neither FX nor locks on an ordinary pad, while the last three
    // meet a rendered one.
    const Case cases[] = { { notesLayer, false }, { 0, false }, { 7, true }, { fxLayer, true }, { locksLayer, true } };
    for (const auto& c : cases)
    {
        FilledPad filled;
        if (c.renderedPad)
            filled.project.renderedBeatFiles[pad] = rendered.getFullPathName();
        const auto fx = filled.fx();
        const auto lanes = filled.locks();
        // A transaction is asked for on purpose: even then there must be nothing to undo.
        filled.generate(c.layers, 3u, true);
        EXPECT_EQ(filled.fx(), fx) << c.layers;
        EXPECT_TRUE(filled.locks() == lanes) << c.layers;
        EXPECT_FALSE(filled.project.undoManager.canUndo()) << c.layers;
    }
    rendered.deleteFile();
}

TEST(GeneratedFXAndLocks, ItsOwnTransactionIsOneUndoStepNamedGenerate)
{
    FilledPad filled;
    // An earlier edit stays a step of its own.
    filled.project.undoManager.beginNewTransaction("Set density");
    // Unlike the setup, this edit passes the undo manager, so it becomes an undoable step.
    filled.project.getPrompt(0).setProperty("FXDensityLevel", generationLevelMid, &filled.project.undoManager);
    const auto fx = filled.fx();
    const auto lanes = filled.locks();
    filled.generate(locksLayer | fxLayer, 8u, true);
    // Fatal, because the undo checks below prove nothing if the generation changed neither layer.
    ASSERT_NE(filled.fx(), fx);
    ASSERT_TRUE(filled.locks() != lanes);
    // The newest step comes first. Both layers share the single Generate step, so the one undo
    // below has to bring back rows and lanes together.
    EXPECT_EQ(filled.project.undoManager.getUndoDescriptions(), (juce::StringArray { "Generate", "Set density" }));

    filled.project.undoManager.undo();
    EXPECT_EQ(filled.fx(), fx);
    EXPECT_TRUE(filled.locks() == lanes);
    // The setup stored High, so reading Mid here shows that the undo stopped before the earlier
    // edit.
    EXPECT_EQ(filled.project.getGenerationLevel(2, false), (int) generationLevelMid);
}
} // namespace quillon

/*
 * Runs Generate on real processors and checks what ends up in the project: the pad's notes, FX
 * rows and lock lanes, the undo history, the status text and the commands queued for the engine. A
 * test usually prepares a pad, snapshots its layers, calls requestGenerate and compares the pad
 * afterwards. When notes are asked for, the result arrives later, so the test must pump the
 * message loop until the generation is no longer pending before it reads the pad. Without notes,
 * FX rows and locks change inside the call itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "engine/processor/GeneratedBeatFill.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "generator/TrackRules.h"
#include "model/GeneratorVocabulary.h"
#include "model/KeyNames.h"
#include "model/Keys.h"
#include "model/LockBlockEdits.h"
#include "support/CapturedOutput.h"
#include "support/EventBuilders.h"
#include "support/GTestPrinters.h"
#include "support/LockBlock.h"
#include "support/MessageLoop.h"

namespace quillon::test
{
namespace
{
std::unique_ptr<QuillonAudioProcessor> makeQuietProcessor()
{
    // The capture ends when this function returns, so it covers the constructor only and nothing
    // the tests do later.
    CapturedOutput quiet;
    return std::make_unique<QuillonAudioProcessor>();
}

// The reference leads into the processor, so tests hold the processor in a local declared before
// it.
ProjectStateService& projectOf(QuillonAudioProcessor& processor) { return *processor.projectState; }

// A property that was never set reads as a void var, which converts to false, so an untouched
// project counts as not running.
bool isRunning(ProjectStateService& project)
{
    return (bool) project.superTemporaryState.getProperty(keys::IsEventGenerationRunning);
}

// Tests compare this with a value read before the Generate, so they don't depend on where the
// counter starts.
int generatedCount(ProjectStateService& project)
{
    return (int) project.superTemporaryState.getProperty(keys::IsBeatGeneratedKey);
}

// A missing property gives an empty string, so an empty result means no message, whether it was
// cleared or never set.
juce::String generationStatus(ProjectStateService& project)
{
    return project.superTemporaryState.getProperty(keys::MessageLabel).toString();
}

// True says only that nothing is pending any more, not that the pad changed: a dropped result and
// a missing library end the wait too. Callers assert on the result, since a pad read while the
// generation still runs would tell nothing.
bool waitForCommit(QuillonAudioProcessor& processor)
{
    return runMessageLoopUntil([&] { return ! processor.beatGeneration.generator->isGenerationPending(); }, 10000);
}

// High levels for generated locks and FX rows, so that both layers surely place something.
void setHighLockAndFXLevels(ProjectStateService& project)
{
    // The levels are written without an undo manager, so they add no step to the histories that
    // the tests count.
    auto prompt = project.getPrompt(project.getSelectedPrompt());
    for (const auto* key : { "LocksDensityLevel", "LocksTensionLevel", "FXDensityLevel", "FXTensionLevel" })
        prompt.setProperty(key, generationLevelHigh, nullptr);
}

void setGenre(ProjectStateService& project, const juce::String& genre)
{
    project.getPrompt(project.getSelectedPrompt()).setProperty(keys::PromptGenre, genre, nullptr);
}

void setLayers(ProjectStateService& project, int layers)
{
    // The value is a bit mask: 1 for notes, 2 for locks, 4 for FX rows. So 5 regenerates notes and
    // FX rows and leaves the locks alone. Tests that don't call this get 7, all layers.
    project.getProjectState().setProperty(keys::PadLayers, layers, nullptr);
}

// Returns a copy, so a snapshot taken before a Generate keeps the old notes for the comparison
// after it.
BeatTracks notesOf(ProjectStateService& project, int beat) { return project.getBeatSlot(beat).tracks; }

BeatFXRows fxOf(ProjectStateService& project, int beat)
{
    // Zeroed first, so no cell is ever compared uninitialised.
    BeatFXRows rows {};
    project.readBeatFXLanes(rows, beat);
    return rows;
}

LockBlock locksOf(ProjectStateService& project, int beat)
{
    LockBlock block;
    project.readBeatLocks(block.lanes(), beat);
    return block;
}

bool anyNotes(const BeatTracks& tracks)
{
    return std::any_of(tracks.begin(), tracks.end(), [](const auto& list) { return ! list.empty(); });
}

bool anyFX(const BeatFXRows& rows)
{
    for (const auto& row : rows)
        for (auto v : row)
            if (v != 0)
                return true;
    return false;
}

// A default-constructed block stands for a pad without locks, so one differing value in any lane
// is enough.
bool anyLock(const LockBlock& block) { return block != LockBlock(); }

// A pad that already holds notes, a full FX row 0 and a full pitch lane on the kick, with an empty
// undo history: every layer that is regenerated visibly changes.
void fillPadOnEveryLayer(ProjectStateService& project, int beat)
{
    BeatTracks tracks;
    // These hits also give the tests old content to compare with: a layer that should stay must
    // still show them, and a regenerated one must not match them.
    tracks[kickTrack] = { hit(0, 99), hit(33, 99) };
    tracks[rideTrack] = { hit(5, 40) };
    // Lists each track index from 0 to kNumTracks - 1, so the write covers the tracks without hits
    // as well.
    std::vector<int> all(kNumTracks);
    for (int t = 0; t < kNumTracks; ++t)
        all[(size_t) t] = t;
    project.setBeatTracks(beat, 32, all, makeLegacyBeatTracks(tracks), tracks, {});

    BeatFXRows rows {};
    rows[0].fill(1);
    project.writeBeatFXLanes(beat, {}, rows, "seed", true);

    // One change per step, all on the kick's pitch lane, collected first so that they go in with a
    // single applyLockChanges call.
    std::vector<LockChange> changes;
    for (int s = 0; s < kNumSteps; ++s)
        changes.push_back({ kickTrack, locks::kLockPitch, s, 200 });
    project.applyLockChanges(beat, changes, "seed", true);

    // Must stay last: the writes above would otherwise leave steps of their own, and the tests
    // expect exactly one step, or none, after a Generate.
    project.undoManager.clearUndoHistory();
}

int undoSteps(ProjectStateService& project) { return project.undoManager.getUndoDescriptions().size(); }

// A Generate that runs the generator: waits for its commit.
void generateAndCommit(QuillonAudioProcessor& processor)
{
    // ASSERT_TRUE returns from the function it stands in, so this helper has to return void, and a
    // failure ends the helper but not the calling test.
    ASSERT_TRUE(processor.beatGeneration.requestGenerate());
    ASSERT_TRUE(waitForCommit(processor));
}
} // namespace

TEST(QuillonAudioProcessorGenerate, FillsThePadWithNotesFXRowsAndLocksAsOneUndoStepNamedGenerate)
{
    for (const auto* genre : { "Hip-Hop", "Techno", "Drum'n'Bass", "Random", "Mixed" })
    {
        SCOPED_TRACE(genre);
        auto processor = makeQuietProcessor();
        auto& project = projectOf(*processor);
        setGenre(project, genre);
        setHighLockAndFXLevels(project);
        project.setSelectedBeat(3);
        // Puts something into the working selection, so that the check for an empty one after the
        // request proves that Generate clears it.
        project.workingSelection[2] = { 5, 6 };
        // An earlier edit must stay its own undo step.
        project.undoManager.beginNewTransaction("Set prompt density");
        project.getPrompt(0).setProperty(keys::PromptDensityLevel, generationLevelMid, &project.undoManager);

        const auto counter = generatedCount(project);
        // The checks from here to the wait run before the message loop is pumped, so they see the
        // state that requestGenerate sets up itself.
        ASSERT_TRUE(processor->beatGeneration.requestGenerate());
        EXPECT_TRUE(isRunning(project));
        // With no track selected and none held, all 12 tracks are generated.
        EXPECT_EQ(generationStatus(project), juce::String("Generating 12 tracks..."));
        EXPECT_EQ(processor->beatGeneration.generationLayers, 7);
        EXPECT_TRUE(project.workingSelection.isEmpty());

        ASSERT_TRUE(waitForCommit(*processor));
        EXPECT_FALSE(isRunning(project));
        EXPECT_EQ(generatedCount(project), counter + 1);
        EXPECT_EQ(generationStatus(project), juce::String());
        // The stored mask goes back to 0 after the commit; 7 above meant a running request for all
        // layers.
        EXPECT_EQ(processor->beatGeneration.generationLayers, 0);

        const auto notes = notesOf(project, 3);
        EXPECT_TRUE(anyNotes(notes));
        EXPECT_TRUE(anyFX(fxOf(project, 3)));
        EXPECT_TRUE(anyLock(locksOf(project, 3)));
        EXPECT_FALSE(anyNotes(notesOf(project, 2)));
        // Has to be fatal, because front() on an empty list is undefined.
        ASSERT_FALSE(notes[crashTrack].empty());
        EXPECT_EQ(notes[crashTrack].front().step, 0);
        // When the result asks for it, kicks on steps 8, 24, 40 and so on (step % 16 == 8) may not
        // share their step with a snare. Without that flag the loop checks nothing.
        for (const auto& kick : notes[kickTrack])
            if (processor->beatGeneration.generator->getResult().dropBeatThreeKicks && kick.step % 16 == 8)
            {
                EXPECT_FALSE(hasHitOn(notes[snareTrack], kick.step)) << kick.step;
            }

        // The newest step comes first. One undo must therefore empty all three layers and leave
        // the density edit in place, which the last check of the loop confirms.
        ASSERT_EQ(project.undoManager.getUndoDescriptions(), (juce::StringArray { "Generate", "Set prompt density" }));
        project.undoManager.undo();
        EXPECT_FALSE(anyNotes(notesOf(project, 3)));
        EXPECT_FALSE(anyFX(fxOf(project, 3)));
        EXPECT_FALSE(anyLock(locksOf(project, 3)));
        EXPECT_EQ(project.getPromptDensityLevel(0), (int) generationLevelMid);
    }
}

namespace
{
// What the processor queued for the engine about one pad since the last call.
struct PadSends
{
    // Each send raises the count, while the events keep just the latest list. A track sent twice
    // thus shows as 2 even if both lists were equal.
    std::array<int, kNumTracks> trackSends {};
    std::array<engine::EventList, kNumTracks> events;
    int fxSends = 0;
};

PadSends takePadSends(QuillonAudioProcessor& processor, int beat)
{
    PadSends sends;
    EngineCommand command;
    // Empties the whole queue, so commands about other pads are taken out and lost as well. A test
    // that wants two pads can't get them from two calls in a row.
    while (processor.engineHost.commandQueue.tryDequeue(command))
    {
        if (command.beat == beat && command.kind == EngineCommand::SetTrackEvents && command.events != nullptr)
        {
            ++sends.trackSends[(size_t) command.track];
            // Copies the list itself, because freeOwnedObjects below releases what the command
            // owns.
            sends.events[(size_t) command.track] = *command.events;
        }
        if (command.beat == beat && command.kind == EngineCommand::SetBeatFX)
            ++sends.fxSends;
        // Runs for each dequeued command, also those not counted, since the receiver of a command
        // has to release its objects.
        freeOwnedObjects(command);
    }
    return sends;
}

bool sameEngineEvents(const engine::EventList& a, const engine::EventList& b)
{
    // The form with both end iterators also returns false for lists of different length. Events
    // are compared field by field, with their locks value by value.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.flags == y.flags && x.startTick == y.startTick && x.noteOffTick == y.noteOffTick
               && x.endTick == y.endTick && x.velocity == y.velocity
               && std::equal(std::begin(x.locks), std::end(x.locks), std::begin(y.locks));
    });
}
} // namespace

// The commit edits the pad many times (notes, kick edits, FX rows, locks); the engine gets it once,
// as it stands after the commit.
TEST(QuillonAudioProcessorGenerate, TheEngineGetsThePadOnceAsCommitted)
{
    auto processor = makeQuietProcessor();
    auto& project = projectOf(*processor);
    setHighLockAndFXLevels(project);
    project.setSelectedBeat(3);
    // Throws away what construction and setup queued, so the counts below belong to the Generate
    // alone.
    takePadSends(*processor, 3);

    generateAndCommit(*processor);
    const auto committed = takePadSends(*processor, 3);
    // Sends the finished pad again as the reference. If the commit had sent a track before its
    // last edit to it, such as a lock or a removed kick, the two lists would differ.
    processor->sendBeatToEngine(3);
    const auto expected = takePadSends(*processor, 3);

    EXPECT_EQ(committed.fxSends, 1);
    for (int t = 0; t < kNumTracks; ++t)
    {
        SCOPED_TRACE(t);
        // Exactly 1 also for tracks that end up empty: the engine must be told about those too, or
        // it would keep their old events.
        EXPECT_EQ(committed.trackSends[(size_t) t], 1);
        EXPECT_TRUE(sameEngineEvents(committed.events[(size_t) t], expected.events[(size_t) t]));
    }
    EXPECT_TRUE(anyNotes(notesOf(project, 3)));
}

TEST(QuillonAudioProcessorGenerate, TheLayerMaskChoosesWhatIsRegenerated)
{
    struct Case
    {
        int layers;
        bool notes, locks, fx;
    };
    // Covers each mask from 1 to 7. For example 6 is 2 + 4, so locks and FX rows must change while
    // the notes stay.
    const Case cases[] = {
        { 1, true, false, false }, { 2, false, true, false }, { 3, true, true, false }, { 4, false, false, true },
        { 5, true, false, true },  { 6, false, true, true },  { 7, true, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("layers " + std::to_string(c.layers));
        auto processor = makeQuietProcessor();
        auto& project = projectOf(*processor);
        setHighLockAndFXLevels(project);
        project.setSelectedBeat(5);
        fillPadOnEveryLayer(project, 5);
        // Pad 6 gets the same content but isn't selected, so it shows whether a Generate writes
        // outside its pad.
        fillPadOnEveryLayer(project, 6);
        setLayers(project, c.layers);

        const auto notes = notesOf(project, 5);
        const auto fx = fxOf(project, 5);
        const auto lanes = locksOf(project, 5);
        const auto otherNotes = notesOf(project, 6);
        const auto otherFX = fxOf(project, 6);
        const auto otherLocks = locksOf(project, 6);
        const auto counter = generatedCount(project);

        // The notes bit decides which path runs: with it the generator works in the background and
        // the commit raises the counter, without it the request is finished on return.
        if (c.notes)
        {
            generateAndCommit(*processor);
            EXPECT_EQ(generatedCount(project), counter + 1);
        }
        else
        {
            // Without notes no thread runs: the FX rows and lock lanes change at once.
            ASSERT_TRUE(processor->beatGeneration.requestGenerate());
            EXPECT_FALSE(processor->beatGeneration.generator->isGenerationPending());
            EXPECT_FALSE(isRunning(project));
            EXPECT_EQ(generatedCount(project), counter);
            EXPECT_EQ(generationStatus(project), juce::String());
            EXPECT_EQ(project.undoManager.getUndoDescriptions(), juce::StringArray { "Generate" });
        }
        EXPECT_EQ(processor->beatGeneration.generationLayers, 0);

        // Compares "changed" with the flag of the case, so this fails both when a chosen layer
        // stays as it was and when another layer changes.
        EXPECT_EQ(notesOf(project, 5) != notes, c.notes);
        EXPECT_EQ(locksOf(project, 5) != lanes, c.locks);
        EXPECT_EQ(fxOf(project, 5) != fx, c.fx);
        EXPECT_EQ(notesOf(project, 6), otherNotes);
        EXPECT_EQ(fxOf(project, 6), otherFX);
        EXPECT_TRUE(locksOf(project, 6) == otherLocks);

        // One undo step takes every layer back.
        EXPECT_EQ(undoSteps(project), 1);
        project.undoManager.undo();
        EXPECT_EQ(notesOf(project, 5), notes);
        EXPECT_EQ(fxOf(project, 5), fx);
        EXPECT_TRUE(locksOf(project, 5) == lanes);
    }
}

TEST(QuillonAudioProcessorGenerate, ARenderedPadKeepsItsFXRowsAndLocks)
{
    // createTempFile only picks an unused name, so the file, and the folder below, must still be
    // created before they exist on disk.
    const auto rendered = juce::File::createTempFile(".wav");
    ASSERT_TRUE(rendered.replaceWithText("audio"));
    const auto folder = juce::File::createTempFile("");
    ASSERT_TRUE(folder.createDirectory());

    struct Case
    {
        int layers;
        juce::String path;
        bool keeps;
    };
    // The first two cases need the pad's path to name an existing file. With mask 7 the notes are
    // still generated, but FX rows and locks stay.
    const Case cases[] = {
        { 6, rendered.getFullPathName(), true },
        { 7, rendered.getFullPathName(), true },
        { 6, folder.getFullPathName(), false }, // a folder is no rendered audio
    };
    for (const auto& c : cases)
    {
        auto processor = makeQuietProcessor();
        auto& project = projectOf(*processor);
        setHighLockAndFXLevels(project);
        project.setSelectedBeat(1);
        fillPadOnEveryLayer(project, 1);
        project.renderedBeatFiles[1] = c.path;
        setLayers(project, c.layers);

        const auto notes = notesOf(project, 1);
        const auto fx = fxOf(project, 1);
        const auto lanes = locksOf(project, 1);
        // Only a request with notes has a commit to wait for; the others have already changed the
        // pad, or left it, when requestGenerate returns.
        if ((c.layers & 1) != 0)
            generateAndCommit(*processor);
        else
        {
            ASSERT_TRUE(processor->beatGeneration.requestGenerate());
        }

        EXPECT_EQ(fxOf(project, 1) == fx, c.keeps) << c.layers;
        EXPECT_EQ(locksOf(project, 1) == lanes, c.keeps) << c.layers;
        if ((c.layers & 1) == 0)
        {
            EXPECT_EQ(notesOf(project, 1), notes);
            // Nothing changed, so no undo step either.
            EXPECT_EQ(undoSteps(project), c.keeps ? 0 : 1);
        }
    }

    rendered.deleteFile();
    folder.deleteRecursively();
}

TEST(QuillonAudioProcessorGenerate, ASecondGenerateWhileOneIsPendingDoesNothing)
{
    auto processor = makeQuietProcessor();
    auto& project = projectOf(*processor);
    setHighLockAndFXLevels(project);
    project.setSelectedBeat(0);
    // Pad 9 gets content so that a wrongly accepted request on it would show.
    fillPadOnEveryLayer(project, 9);
    const auto counter = generatedCount(project);

    ASSERT_TRUE(processor->beatGeneration.requestGenerate());

    // Neither a full Generate nor the FX and lock path may run while the first is pending.
    project.setSelectedBeat(9);
    const auto fx = fxOf(project, 9);
    // Masks 6 and 4 matter most here: they need no generator, so without the pending check they
    // would change pad 9 at once.
    for (int layers : { 7, 6, 4, 1 })
    {
        setLayers(project, layers);
        EXPECT_FALSE(processor->beatGeneration.requestGenerate()) << layers;
        // The refused request must not replace the mask of the running one, so it is still 7 after
        // each attempt.
        EXPECT_EQ(processor->beatGeneration.generationLayers, 7) << layers;
    }
    EXPECT_EQ(fxOf(project, 9), fx);

    ASSERT_TRUE(waitForCommit(*processor));
    // Handles whatever is still queued, so that a second commit would show in the counter and the
    // undo history below.
    drainMessages();
    EXPECT_EQ(generatedCount(project), counter + 1);
    // The commit goes to pad 0, which was selected at the request, although pad 9 is selected by
    // now.
    EXPECT_TRUE(anyNotes(notesOf(project, 0)));
    EXPECT_EQ(undoSteps(project), 1);

    // Once committed, Generate works again.
    setLayers(project, 7);
    // Mask 7 had to be set again because the loop above left it at 1. This run is for pad 9.
    generateAndCommit(*processor);
    EXPECT_EQ(generatedCount(project), counter + 2);
}

TEST(QuillonAudioProcessorGenerate, AResultForAProjectReplacedMeanwhileIsDropped)
{
    using Step = std::function<void(QuillonAudioProcessor&, const juce::MemoryBlock&)>;
    // Serves as the load in the first case and as the preparation in the third, where undoing it
    // is what replaces the project.
    const Step loadDefault = [](QuillonAudioProcessor& processor, const juce::MemoryBlock&) {
        processor.projectState->presetService->loadPreset(0, "Default");
    };
    struct Case
    {
        const char* label;
        // An empty step means there is nothing to prepare.
        Step before, load; // the load comes while the generation runs
        juce::StringArray history;
        juce::String status;
    };
    const Case cases[] = {
        { "preset load",
          {},
          loadDefault,
          { "Load preset Default" },
          withPlatformKeyNames("Loaded Default. Cmd+Z brings back your project") },
        { "host state load",
          {},
          [](QuillonAudioProcessor& processor, const juce::MemoryBlock& saved) {
              processor.setStateInformation(saved.getData(), (int) saved.getSize());
          },
          {},
          "" },
        { "undo of a preset load",
          loadDefault,
          [](QuillonAudioProcessor& processor, const juce::MemoryBlock&) {
              // ASSERT_TRUE needs a lambda that returns void; a failure leaves the lambda only.
              ASSERT_TRUE(processor.projectState->undoManager.undo());
          },
          {},
          "Project brought back" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        auto processor = makeQuietProcessor();
        auto& project = projectOf(*processor);
        setHighLockAndFXLevels(project);
        juce::MemoryBlock saved;
        // Saved before any preparation, so the host state load brings back the project as it was
        // set up above.
        processor->getStateInformation(saved);
        if (c.before)
            c.before(*processor, saved);
        project.setSelectedBeat(3);

        ASSERT_TRUE(processor->beatGeneration.requestGenerate());
        c.load(*processor, saved);
        // The snapshots come after the load, so they hold the replacing project's pad, and a late
        // result written into it would show as a difference.
        const auto notes = notesOf(project, 3);
        const auto fx = fxOf(project, 3);
        const auto lanes = locksOf(project, 3);

        // The replaced project doesn't cancel the wait: the generation still has to end, and its
        // result is dropped then.
        ASSERT_TRUE(waitForCommit(*processor));
        drainMessages();
        EXPECT_EQ(notesOf(project, 3), notes);
        EXPECT_EQ(fxOf(project, 3), fx);
        EXPECT_TRUE(locksOf(project, 3) == lanes);
        // No "Generate" may appear here; the history is exactly what the load itself left.
        EXPECT_EQ(project.undoManager.getUndoDescriptions(), c.history);
        EXPECT_FALSE(isRunning(project));
        EXPECT_EQ(processor->beatGeneration.generationLayers, 0);
        // The load's own message has to survive the end of the dropped generation, which may
        // neither clear nor replace it.
        EXPECT_EQ(generationStatus(project), c.status);

        // The next Generate is for the loaded project and commits into it.
        project.setSelectedBeat(3);
        generateAndCommit(*processor);
        // Shows that dropping one result doesn't block the next: the same pad now changes, under a
        // "Generate" step.
        EXPECT_NE(notesOf(project, 3), notes);
        EXPECT_EQ(project.undoManager.getUndoDescription(), "Generate");
    }
}

TEST(QuillonAudioProcessorGenerate, AMissingLibraryOnlySaysSo)
{
    auto processor = makeQuietProcessor();
    // Replaces the generator before the first request. The processor is passed as its
    // AsyncUpdater, so the outcome still comes back through the message loop that
    // generateAndCommit pumps.
    processor->beatGeneration.generator =
        std::make_unique<EventGeneratorService>(static_cast<juce::AsyncUpdater&>(*processor), "");
    auto& project = projectOf(*processor);
    setHighLockAndFXLevels(project);
    fillPadOnEveryLayer(project, 0);
    const auto notes = notesOf(project, 0);
    const auto fx = fxOf(project, 0);
    const auto lanes = locksOf(project, 0);
    const auto counter = generatedCount(project);

    // The request is accepted and ends like any other; only the status text tells that nothing was
    // generated.
    generateAndCommit(*processor);
    EXPECT_EQ(generationStatus(project), juce::String("The beat library is missing."));
    EXPECT_EQ(notesOf(project, 0), notes);
    EXPECT_EQ(fxOf(project, 0), fx);
    EXPECT_TRUE(locksOf(project, 0) == lanes);
    EXPECT_EQ(undoSteps(project), 0);
    EXPECT_FALSE(isRunning(project));
    // The counter goes up here too, so it counts finished generations and doesn't prove that new
    // notes were written.
    EXPECT_EQ(generatedCount(project), counter + 1);
    EXPECT_EQ(processor->beatGeneration.generationLayers, 0);
}

TEST(QuillonAudioProcessorGenerate, SelectedTracksAreTheOnlyOnesWritten)
{
    struct Case
    {
        std::vector<int> selected;
        std::vector<int> held;
        const char* status;
    };
    // Held tracks are taken away from the selected ones, or from all 12 if none is selected. Kick
    // and snare selected with the snare held leaves 1, and two held with no selection leaves 10.
    const Case cases[] = {
        { { kickTrack, snareTrack, hatTrack }, {}, "Generating 3 tracks..." },
        { { rideTrack }, {}, "Generating 1 track..." },
        { { kickTrack, snareTrack }, { snareTrack }, "Generating 1 track..." },
        { {}, { rideTrack, kickTrack }, "Generating 10 tracks..." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.status);
        auto processor = makeQuietProcessor();
        auto& project = projectOf(*processor);
        project.setSelectedBeat(2);
        fillPadOnEveryLayer(project, 2);
        for (auto t : c.selected)
            project.setTrackSelected(t, true);
        // One bit per track index, so the order in which the case lists them doesn't matter.
        int held = 0;
        for (auto t : c.held)
            held |= 1 << t;
        project.getProjectState().setProperty(keys::HeldTracks, held, nullptr);
        const auto before = notesOf(project, 2);

        ASSERT_TRUE(processor->beatGeneration.requestGenerate());
        EXPECT_EQ(generationStatus(project), juce::String(c.status));
        ASSERT_TRUE(waitForCommit(*processor));

        // Asks the project for the same track list that the request used; selection and held
        // tracks haven't changed since.
        const auto tracks = project.getTracksToGenerate();
        const auto& result = processor->beatGeneration.generator->getResult();
        // A copy, because the kick removal below edits it and must not touch the generator's own
        // result.
        auto generated = result.beats.at(0).tracks;
        // Repeats on the copy the kick removal that belongs to the commit, or the kick list would
        // not match the pad.
        if (result.dropBeatThreeKicks)
            removeKicksUnderBeatThreeSnares(generated[kickTrack], generated[snareTrack]);
        const auto after = notesOf(project, 2);
        bool anyWrittenChanged = false;
        for (int t = 0; t < kNumTracks; ++t)
        {
            const bool written = std::find(tracks.begin(), tracks.end(), t) != tracks.end();
            if (! written)
            {
                // Tracks left out, whether not selected or held, keep their old hits exactly, and
                // also their empty lists.
                EXPECT_EQ(after[(size_t) t], before[(size_t) t]) << "track " << t;
            }
            else if (c.selected.empty())
            {
                // No fill pass: the generator's lists as they are.
                EXPECT_EQ(after[(size_t) t], generated[(size_t) t]) << "track " << t;
            }
            // With a selection, the lists aren't compared with the generator's, so this is the
            // check on the written tracks. One changed track is enough, since a single track could
            // come out the same.
            anyWrittenChanged = anyWrittenChanged || (written && after[(size_t) t] != before[(size_t) t]);
        }
        EXPECT_TRUE(anyWrittenChanged);
    }
}
} // namespace quillon::test

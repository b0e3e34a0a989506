/*
 * Turns a chosen menu id into an edit of the project state. Fixed command ids are matched first,
 * then the remaining ids are split by range from the highest base down: motions, lock items,
 * catalogue entries. Each range turns its id back into an index into the list captured when the
 * menu was built, so numbering and lists must stay in step with buildStepSelectionMenu.
 */
#include "ui/beateditor/StepMenuDispatch.h"

#include "engine/parameters/ParameterLockBases.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "generator/GeneratorWorkspace.h"
#include "generator/VaryCommand.h"
#include "model/ProjectStateService.h"
#include "patterns/MotionOp.h"
#include "patterns/StepClipboardEdits.h"

namespace quillon
{
namespace
{
std::vector<int> allPads()
{
    std::vector<int> pads;
    for (int pad = 0; pad < kNumPads; ++pad)
        pads.push_back(pad);
    return pads;
}

void vary(BeatGeneration& generation, ProjectStateService& state, const StepMenuCaptures& captures, int strength)
{
    // The variation only reads the library, which never changes after construction.
    const GeneratorWorkspace workspace { &generation.generator->getLibrary() };
    // Draws from the generation's own random source, so choosing the same strength again continues
    // its sequence.
    applyVary(state, workspace, strength, generation.rng, captures.rangeStart, captures.rangeEnd);
}
} // namespace

void performStepMenuChoice(QuillonAudioProcessor& processor, ProjectStateService& state,
                           const StepMenuCaptures& captures, int id)
{
    if (id <= 0)
        return;
    switch (id)
    {
        case stepmenu::copyId:
            copyStepsToClipboard(state, captures.tracks, captures.rangeStart, captures.rangeEnd);
            return;
        case stepmenu::pasteId:
            // Pastes into the pad selected now, not the one selected when the menu opened.
            pasteStepClipboard(state, captures.tracks, captures.pasteStart, { state.getSelectedBeat() },
                               stepedit::kPasteUndoName);
            return;
        case stepmenu::clearId: clearStepRange(state, captures.tracks, captures.rangeStart, captures.rangeEnd); return;
        case stepmenu::varySubtleId:
        case stepmenu::varyMediumId:
        // The three ids follow clearId directly, so the difference is the strength: 3003 - 3002 =
        // 1 for subtle, up to 3 for strong. Renumbering them would change the strengths.
        case stepmenu::varyStrongId: vary(processor.beatGeneration, state, captures, id - stepmenu::clearId); return;
        case stepmenu::pasteToAllPadsId:
            pasteStepClipboard(state, captures.tracks, captures.pasteStart, allPads(),
                               stepedit::kPasteToAllPadsUndoName);
            return;
        default: break;
    }

    // The fixed ids from 3000 up also pass this test, which is why the switch has to come first.
    if (id >= captures.motionBaseId)
    {
        const auto index = (size_t) (id - captures.motionBaseId);
        // Only the listed motions have items; a larger list was cut when the menu was built.
        if (captures.motions == nullptr || index >= captures.motions->templates.size()
            || index >= (size_t) stepmenu::maxListedMotions)
            return;
        const auto& motion = captures.motions->templates[index];
        // The lock bases are read from the parameters at this moment, while the selection and the
        // loop start come from the opening.
        state.applyLockEdit("Region: motion " + juce::String::fromUTF8(motion.name.c_str()), captures.selection,
                            motionOp(motion, captures.loopStartStep, readLockBases(processor.parameters)));
        return;
    }
    // Must follow the motion test, since motion ids are above this base as well. Id 1004 is lock
    // item 4.
    if (id >= captures.lockItemBaseId)
    {
        const auto index = (size_t) (id - captures.lockItemBaseId);
        if (captures.lockItems == nullptr || index >= captures.lockItems->size())
            return;
        const auto& item = (*captures.lockItems)[index];
        state.applyLockEdit(stepedit::stepMenuUndoName(item.name), captures.selection, item.edit);
        return;
    }
    // Catalogue ids start at 1 because 0 means dismissed, so id 1 is entry 0.
    const auto index = (size_t) (id - 1);
    if (captures.items == nullptr || index >= captures.items->size())
        return;
    const auto& item = (*captures.items)[index];
    state.applyStepEdit(stepedit::stepMenuUndoName(item.text), captures.selection, item.edit, true, -1);
}
} // namespace quillon

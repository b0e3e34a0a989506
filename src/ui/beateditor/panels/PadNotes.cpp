/*
 * Collects, names and resets the notes of the pads. All of it works on the ProjectStateService
 * passed in and keeps no state here.
 */
#include "ui/beateditor/panels/PadNotes.h"

#include "model/Keys.h"
#include "model/NoteNames.h"
#include "model/ProjectStateService.h"

namespace quillon
{
std::set<int> otherPadNotes(const ProjectStateService& projectState, int pad)
{
    std::set<int> notes;
    for (int p = 0; p < kNumPads; ++p)
        if (p != pad)
            notes.insert(projectState.getBeatPitch(p));
    return notes;
}

juce::String noteRangeText(int firstNote, int octaveCount)
{
    // The last note is inclusive, hence the -1: 36 with one octave ends at 47, "C1–B1".
    return noteName(firstNote, 3) + juce::String::fromUTF8("\xe2\x80\x93")
           + noteName(firstNote + 12 * octaveCount - 1, 3);
}

bool resetAllPadNotes(ProjectStateService& projectState)
{
    // Starting a new transaction keeps these changes apart from earlier edits, so one undo takes
    // back just the reset.
    projectState.undoManager.beginNewTransaction();
    bool changed = false;
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        const int note = defaultPadNote(pad);
        auto beat = projectState.getBeat(pad);
        if (! beat.isValid() || projectState.getBeatPitch(pad) == note)
            continue;
        // The stored value changes first, then the engine if there is one, then the listeners, who
        // thus find the new note in place.
        beat.setProperty(keys::BeatPitchKey, note, &projectState.undoManager);
        if (projectState.engineUpdater != nullptr)
            projectState.engineUpdater->setBeatMidiPitch(pad, note);
        projectState.notifyBeatPitchChanged(pad, note);
        changed = true;
    }
    return changed;
}
} // namespace quillon

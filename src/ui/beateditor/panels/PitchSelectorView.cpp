/*
 * Lets the user pick the note of one track or pad by clicking a key, resetting or playing a note.
 * All three ways meet in applyNote(), which checks the refused notes, stores the note by mode and
 * then refreshes the label and the keyboard. The constructor starts a timer that polls the note
 * learn under learnCode, so learned notes arrive through timerCallback(). currentNote is read from
 * the project once, at construction, and afterwards follows only this view's own changes.
 */
#include "ui/beateditor/panels/PitchSelectorView.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/NoteNames.h"
#include "model/ProjectStateService.h"
#include "ui/shell/theme/TopBarIcons.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/PanelDrawing.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
namespace
{
constexpr const char* resetIcon = "<path d=\"M7 7l10 10M17 7L7 17\" stroke=\"currentColor\" stroke-width=\"2\" "
                                  "fill=\"none\" stroke-linecap=\"round\"/>";

// A track index out of range gives 0 instead of reading outside the cache.
int storedNote(const ProjectStateService& projectState, PitchSelectorMode mode, int index)
{
    if (mode == PitchSelectorMode::track)
        return ProjectStateService::isTrack(index) ? projectState.trackPitchCache[(size_t) index] : 0;
    return projectState.getBeatPitch(index);
}
} // namespace

// currentNote is computed from the parameters, not from the members, so it does not depend on the
// order in which members are initialised.
PitchSelectorView::PitchSelectorView(QuillonAudioProcessor& processor, ProjectStateService& project, Mode selectorMode,
                                     int selectorIndex, std::set<int> refused, int code)
    : projectState(project), mode(selectorMode), index(selectorIndex), learnCode(code),
      refusedNotes(std::move(refused)), octaveDownButton("octaveDown", icons::previous),
      octaveUpButton("octaveUp", icons::next), resetButton("reset", resetIcon),
      noteLearn(processor.pitchListen, processor.lastNoteOn),
      currentNote(storedNote(project, selectorMode, selectorIndex))
{
    octaveDownButton.onClick = [this] { keyboard.scrollOctaves(-1); };
    octaveUpButton.onClick = [this] { keyboard.scrollOctaves(1); };
    resetButton.onClick = [this] { reset(); };
    for (auto* button : { &resetButton, &octaveDownButton, &octaveUpButton })
    {
        button->iconSize = 14.0f; // the grid's cells are about 12 units wide
        addAndMakeVisible(*button);
    }

    noteLabel.setFont(theme::Fonts::regular(24.0f));
    noteLabel.setColour(juce::Label::textColourId, theme::Palette::accent);
    noteLabel.setJustificationType(juce::Justification::centred);
    // Presses on the label go to the view beneath it.
    noteLabel.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(noteLabel);

    keyboard.setOctaveForMiddleC(3);
    keyboard.onNoteDown = [this](int note) { applyNote(note); };
    addAndMakeVisible(keyboard);

    // The stored note is on display before the first tick can apply another.
    showCurrentNote();
    startTimer(33);
}

PitchSelectorView::~PitchSelectorView() { stopTimer(); }

// A refused note leaves the project and currentNote alone: with 38 refused and 36 current, a click
// on 38 shows 36 again. The display is refreshed in both cases.
void PitchSelectorView::applyNote(int note)
{
    if (refusedNotes.count(note) == 0)
    {
        if (mode == Mode::track)
            projectState.setTrackPitch(index, note);
        else
            projectState.setBeatPitch(index, note);
        currentNote = note;
    }
    showCurrentNote();
}

void PitchSelectorView::reset()
{
    // The default takes the same path as a click, so it is dropped if it is among the refused
    // notes. -1 stands for an index without a default.
    const int note = pitchSelectorResetNote(mode, index);
    if (note >= 0)
        applyNote(note);
}

// Sets the label and the key together so that they cannot disagree.
void PitchSelectorView::showCurrentNote()
{
    noteLabel.setText(noteName(currentNote, 3), juce::dontSendNotification);
    keyboard.setSelectedNote(currentNote);
}

void PitchSelectorView::timerCallback()
{
    // A held key reads the same note on every tick; applying it again changes nothing.
    const int note = noteLearn.learnedNoteFor(learnCode);
    // A negative reading means there is no note to apply, and the current one stays.
    if (note >= 0)
        applyNote(note);
}

void PitchSelectorView::paint(juce::Graphics& g)
{
    theme::drawPanel(g, getLocalBounds().toFloat().reduced(0.5f), 10.0f);
}

// The rectangles come from the view's actual size, so the children scale with whatever bounds it
// is given.
void PitchSelectorView::resized()
{
    const auto layout = pitchSelectorLayout(getWidth(), getHeight());
    resetButton.setBounds(layout.reset);
    octaveDownButton.setBounds(layout.octaveDown);
    noteLabel.setBounds(layout.noteLabel);
    octaveUpButton.setBounds(layout.octaveUp);
    keyboard.setBounds(layout.keyboard);
}
} // namespace quillon

/*
 * Shows a range of octaves as key components and reports presses to the owner without selecting
 * anything itself. A new width, selection or scroll step settles firstNote and octaveCount, then
 * layoutKeys() gives the existing keys their bounds and notes. The keys read the selection, the
 * marks and the octave numbering from the keyboard while painting, so a change to one of these has
 * to repaint them.
 */
#include "ui/instrument/PitchKeyboardView.h"

#include <algorithm>

#include "model/NoteNames.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
PitchKeyboardView::Key::Key(PitchKeyboardView& k, bool isBlackKey) : keyboard(k), black(isBlackKey)
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

void PitchKeyboardView::Key::setNote(int newNote)
{
    if (newNote == note)
        return;
    note = newNote;
    repaint();
}

void PitchKeyboardView::Key::paint(juce::Graphics& g)
{
    using theme::Palette;
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    if (black)
    {
        // Leaves a thin gap between the black key and the white keys beside it.
        g.setColour(Palette::panel);
        g.fillRect(getLocalBounds());
    }

    const juce::Rectangle<float> shape { 1.0f, 0.0f, std::max(0.0f, width - 2.0f), black ? height - 1.0f : height };
    const float corner = black ? 2.0f : 3.0f;
    juce::Path outline;
    // Only the two bottom corners are rounded.
    outline.addRoundedRectangle(shape.getX(), shape.getY(), shape.getWidth(), shape.getHeight(), corner, corner, false,
                                false, true, true);

    const bool selected = note == keyboard.selectedNote;
    const bool hovered = isMouseOver();
    g.setColour(selected ? Palette::accent
                : black  ? (hovered ? Palette::keyBlackHover : Palette::keyBlack)
                         : (hovered ? Palette::keyWhiteHover : Palette::keyWhite));
    g.fillPath(outline);

    // The accent colour takes precedence, so a selected key shows no dot even when its note is
    // marked.
    const bool dotted = ! selected && keyboard.markedNotes.count(note) > 0;
    if (dotted)
    {
        const float bottomGap = black ? 3.0f : 4.0f;
        g.setColour(black ? Palette::textSecondary : Palette::keyMarkOnWhite);
        g.fillEllipse(shape.getCentreX() - 2.0f, shape.getBottom() - bottomGap - 4.0f, 4.0f, 4.0f);
    }

    if (keyboard::showsLabel({ note, black, getBounds() }))
    {
        // The label moves up to clear the dot. On a white key 100 high the dot covers 92 to 96,
        // and the label's box ends at 91 instead of 98.
        const float bottom = shape.getBottom() - (dotted ? 9.0f : 2.0f);
        const float boxHeight = std::min(11.0f, std::max(0.0f, bottom));
        g.setColour(selected ? Palette::textOnAccent : Palette::keyLabel);
        g.setFont(theme::Fonts::regular(9.5f));
        g.drawText(noteName(note, keyboard.octaveForMiddleC),
                   juce::Rectangle<float>(1.0f, bottom - boxHeight, shape.getWidth(), boxHeight),
                   juce::Justification::centred, false);
    }
}

void PitchKeyboardView::Key::mouseDown(const juce::MouseEvent&)
{
    if (keyboard.onNoteDown)
        keyboard.onNoteDown(note);
}

// JUCE sends the release to the component that took the press, so dragging off the key still ends
// in onNoteUp.
void PitchKeyboardView::Key::mouseUp(const juce::MouseEvent&)
{
    if (keyboard.onNoteUp)
        keyboard.onNoteUp(note);
}

//==================================================================================================
PitchKeyboardView::PitchKeyboardView() = default;

PitchKeyboardView::~PitchKeyboardView() = default;

void PitchKeyboardView::setSelectedNote(int note)
{
    selectedNote = std::clamp(note, 0, 127);
    // The range moves only when the note lies outside it, so picking a visible key doesn't shift
    // the keyboard under the pointer.
    if (! isShown(selectedNote))
        firstNote = keyboard::firstNoteShowing(selectedNote, octaveCount);
    layoutKeys();
    // Needed even when the range stays: the old and the new selected key change colour without a
    // change of note or bounds, which layoutKeys() wouldn't repaint.
    repaintKeys();
}

// Leaves the selection alone, which may scroll out of view; the next resize or setSelectedNote()
// brings it back.
void PitchKeyboardView::scrollOctaves(int octaves)
{
    firstNote = keyboard::scrolledFirstNote(firstNote, octaves, octaveCount);
    layoutKeys();
    repaintKeys();
}

void PitchKeyboardView::setMarkedNotes(const std::set<int>& notes)
{
    if (notes == markedNotes)
        return;
    markedNotes = notes;
    repaintKeys();
}

void PitchKeyboardView::setOctaveForMiddleC(int octave)
{
    octaveForMiddleC = octave;
    repaintKeys();
}

void PitchKeyboardView::resized()
{
    const int count = keyboard::octaveCountForWidth(getWidth());
    if (count != octaveCount)
    {
        octaveCount = count;
        rebuildKeys();
    }
    // Has to follow the update of octaveCount, since isShown() and the new first note both depend
    // on it.
    if (! isShown(selectedNote))
        firstNote = keyboard::firstNoteShowing(selectedNote, octaveCount);
    layoutKeys();
}

void PitchKeyboardView::layoutKeys()
{
    // The key lists start out empty, so a call before the first resize builds them here. The loop
    // below relies on exactly 7 white and 5 black keys per octave.
    if ((int) whiteKeys.size() != 7 * octaveCount)
        rebuildKeys();
    // A range that no longer fits (fewer octaves than before) moves back inside 0..127.
    firstNote = std::clamp(firstNote, 0, keyboard::maxFirstNote(octaveCount));

    const auto placements = keyboard::layOutKeys(firstNote, octaveCount, getWidth(), getHeight());
    size_t white = 0, black = 0;
    for (const auto& placement : placements)
    {
        // Each colour has its own counter, as the placements list all white keys before the black
        // ones.
        auto& key = placement.black ? *blackKeys[black++] : *whiteKeys[white++];
        key.setBounds(placement.bounds);
        key.setNote(placement.note);
    }
}

// Destroying the old keys also removes them from this component. The new ones have neither note
// nor bounds until layoutKeys() runs.
void PitchKeyboardView::rebuildKeys()
{
    whiteKeys.clear();
    blackKeys.clear();
    for (int i = 0; i < 7 * octaveCount; ++i)
        addAndMakeVisible(*whiteKeys.emplace_back(std::make_unique<Key>(*this, false)));
    // Added after the white keys, so the black ones lie in front for both drawing and mouse hits.
    for (int i = 0; i < 5 * octaveCount; ++i)
        addAndMakeVisible(*blackKeys.emplace_back(std::make_unique<Key>(*this, true)));
}

void PitchKeyboardView::repaintKeys()
{
    for (auto& key : whiteKeys)
        key->repaint();
    for (auto& key : blackKeys)
        key->repaint();
}
} // namespace quillon

/*
 * Shows a note as text and draws itself lit while its toggle state is on. setNote keeps the number
 * and the text in step, and paintButton draws from the text and the toggle. Switching the toggle
 * on is left to the owner; the closing callback here only clears it.
 */
#include "ui/beateditor/PitchSelectorButton.h"

#include <algorithm>

#include "model/NoteNames.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
PitchSelectorButton::PitchSelectorButton() : juce::Button("pitch")
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus(false);
    setTooltip(helpText("row.pitch"));
    // setNote returns early for an unchanged note, so the text of the initial 36 has to be set
    // here.
    setButtonText(noteName(note, 3));
}

void PitchSelectorButton::setNote(int newNote)
{
    newNote = std::clamp(newNote, 0, 127);
    if (newNote == note)
        return;
    note = newNote;
    setButtonText(noteName(note, 3));
}

void PitchSelectorButton::onDidClosePitchSelector() { setToggleState(false, juce::dontSendNotification); }

void PitchSelectorButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    using theme::Palette;
    const auto bounds = getLocalBounds().toFloat();
    const bool on = getToggleState();
    if (on)
    {
        g.setColour(Palette::accentSoft);
        g.fillRoundedRectangle(bounds, 4.0f);
        g.setColour(Palette::accent);
        // Inset by half the line's width, so the outline stays inside the bounds.
        g.drawRoundedRectangle(bounds.reduced(0.5f), 4.0f, 1.0f);
    }
    g.setColour(on ? Palette::accentText : highlighted || down ? Palette::textPrimary : Palette::textMuted);
    g.setFont(theme::Fonts::regular(11.0f));
    g.drawFittedText(getButtonText(), getLocalBounds(), juce::Justification::centred, 1, 0.8f);
}
} // namespace quillon

#pragma once

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/instrument/PitchKeyboardLayout.h"

namespace quillon
{
// A small piano keyboard of whole octaves on which the user picks a MIDI note. It edits nothing:
// presses and releases go to onNoteDown and onNoteUp, and the owner selects the note it decides on.
class PitchKeyboardView : public juce::Component,
                          public juce::SettableTooltipClient
{
public:
    // One key, a component of its own so that it repaints alone when the mouse enters or leaves.
    class Key : public juce::Component
    {
    public:
        Key(PitchKeyboardView& keyboard, bool black);

        bool isBlack() const noexcept { return black; }
        int getNote() const noexcept { return note; }
        void setNote(int newNote);

        void paint(juce::Graphics& g) override;
        void mouseEnter(const juce::MouseEvent&) override { repaint(); }
        void mouseExit(const juce::MouseEvent&) override { repaint(); }
        void mouseDown(const juce::MouseEvent&) override;
        void mouseUp(const juce::MouseEvent&) override;

    private:
        PitchKeyboardView& keyboard;
        const bool black;
        int note = -1;
    };

    PitchKeyboardView();
    ~PitchKeyboardView() override;

    std::function<void(int)> onNoteDown;
    std::function<void(int)> onNoteUp;

    void setSelectedNote(int note);
    void scrollOctaves(int octaves);
    void setMarkedNotes(const std::set<int>& notes);
    void setOctaveForMiddleC(int octave);
    void layoutKeys();

    int getSelectedNote() const noexcept { return selectedNote; }
    int getFirstNote() const noexcept { return firstNote; }
    int getOctaveCount() const noexcept { return octaveCount; }
    const std::set<int>& getMarkedNotes() const noexcept { return markedNotes; }
    const std::vector<std::unique_ptr<Key>>& getWhiteKeys() const noexcept { return whiteKeys; }
    const std::vector<std::unique_ptr<Key>>& getBlackKeys() const noexcept { return blackKeys; }

    void resized() override;

private:
    bool isShown(int note) const noexcept { return note >= firstNote && note < firstNote + 12 * octaveCount; }
    void rebuildKeys();
    void repaintKeys();

    int selectedNote = 48;
    int firstNote = 36;
    int octaveCount = 1;
    int octaveForMiddleC = 3;
    std::set<int> markedNotes;
    std::vector<std::unique_ptr<Key>> whiteKeys;
    std::vector<std::unique_ptr<Key>> blackKeys;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PitchKeyboardView)
};
} // namespace quillon

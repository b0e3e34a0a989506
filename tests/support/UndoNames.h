#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace quillon::test
{
// Undoes every step of the history and returns their names, newest first.
inline juce::StringArray undoAllNames(juce::UndoManager& undoManager)
{
    juce::StringArray names;
    while (undoManager.canUndo())
    {
        names.add(undoManager.getUndoDescription());
        undoManager.undo();
    }
    return names;
}
} // namespace quillon::test

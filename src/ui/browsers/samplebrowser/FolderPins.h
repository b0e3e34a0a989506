#pragma once

#include <juce_core/juce_core.h>

namespace quillon::samplebrowser
{
// The pinned folders as stored: absolute paths, one a line, in pinning order. Lines of blanks
// only are not pins.
juce::StringArray parsePins(const juce::String& stored);

// The stored text after a toggle of `path`: every line equal to it goes, or it is added last.
juce::String togglePin(const juce::StringArray& pins, const juce::String& path);

// Of the folders, the one that is `target` or holds it at any depth, the longest path first and
// the earliest of equal lengths; -1 when none does.
int findContainingFolder(const juce::Array<juce::File>& folders, const juce::File& target);
} // namespace quillon::samplebrowser

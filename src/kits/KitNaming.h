#pragma once

#include <functional>
#include <vector>

#include <juce_core/juce_core.h>

#include "kits/KitListEntry.h"

// How the kit panel names kits: the title of the current kit with its edited mark, the name
// "Save as..." offers, and which typed names are taken.
namespace quillon::kitnaming
{
struct Title
{
    juce::String text; // "Untitled kit", the name, or the name + " *"
    bool untitled = true;
    bool edited = false;
};

// An untitled kit is never edited. A named one is edited when it has a stored text and the kit's
// text now differs from it, exactly; `currentText` is only asked for then.
Title kitTitle(const juce::String& kitName, const juce::String& storedText,
               const std::function<juce::String()>& currentText);

// The name "Save as..." starts with: the current name + " 2", or empty for an untitled kit.
juce::String saveAsOffer(const juce::String& kitName);

// The entry that already holds `name` (trimmed): one whose trimmed name equals it ignoring case,
// or a user entry whose file name equals the name's file name ignoring case. The entry at
// `skip` (the kit being renamed) is left out. -1 when the name is free.
int findNameClash(const std::vector<KitListEntry>& entries, const juce::String& name, int skip = -1);
} // namespace quillon::kitnaming

#pragma once

#include <juce_core/juce_core.h>

// Names the user types for files of ours (presets, motions): what is kept of the typed text, when
// two names are one, and which names cannot become a file in their folder.
namespace quillon::typednames
{
// The name typed as `chosen`'s file name: the whole of it, without surrounding spaces and without
// a trailing `extension` (ours, with its dot, in any letter case). Any other dot stays: "Wobble
// v1.2" is that, never "Wobble v1".
juce::String nameOfChosenFile(const juce::File& chosen, const juce::String& extension);

// Whether two names are one name to the user, as the lists show them: letter case and surrounding
// spaces aside ("Techno Beats" and "techno beats ").
bool sameName(const juce::String& a, const juce::String& b);

// The order lists show names in: natural (numbers by value) and without regard to case; names that
// differ only in case in code-point order, so a list never follows the folder's order.
bool listedBefore(const juce::String& a, const juce::String& b);

// Why `name` cannot be saved as a `noun` ("preset", "motion") file in its folder, or empty when
// it can: it is blank, or it holds "..", "/" or "\", which could lead out of the folder.
juce::String whyNotAFileName(const juce::String& name, const juce::String& noun);

// The file of `folder` (directly in it) holding the name: "<name><extension>" when it exists,
// else the first, in name order, whose name is the same name (sameName) and whose extension is
// `extension` in any letter case. An empty File when there is none.
juce::File findSameNamedFile(const juce::File& folder, const juce::String& name, const juce::String& extension);
} // namespace quillon::typednames

#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
class PresetService;

// Where "Save preset" writes the file the save dialog chose. The dialog warns only about the file
// as chosen; the preset always goes into the Presets folder under a name that may differ from it,
// so the target is decided here, before anything is written.
struct PresetSaveTarget
{
    // The chosen file name without surrounding spaces and a trailing ".kvtpreset" (only that:
    // "Beat v1.2" stays whole); the existing user preset's own name when the name is that
    // preset's, letter case and surrounding spaces aside.
    juce::String name;
    // The preset's file in the Presets folder: the existing one of that name, whatever its letter
    // case.
    juce::File file;
    // `file` exists and is not the file the dialog asked about.
    bool replacesUnasked = false;
    // Why this name cannot be saved (blank, leading out of the folder, or a factory preset's name
    // in any letter case); empty when it can.
    juce::String refusal;
};

// The target of saving the current project as the file `chosen` (not an empty File).
PresetSaveTarget presetSaveTarget(const PresetService& presets, const juce::File& chosen);
} // namespace quillon

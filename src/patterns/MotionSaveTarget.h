#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
// Where "Save locks as motion" writes the file the save dialog chose. The dialog warns only about
// the file as chosen; the motion's file may differ from it, so the target is decided here, before
// anything is written.
struct MotionSaveTarget
{
    // The chosen file name without surrounding spaces and a trailing ".kvmotion" (only that:
    // "Wobble v1.2" stays whole); the existing motion's own name when the name is that motion's,
    // letter case and surrounding spaces aside.
    juce::String name;
    // The motion's file in the chosen folder: the existing one of that name, whatever its letter
    // case, or the name with ".kvmotion".
    juce::File file;
    // `file` exists and is not the file the dialog asked about.
    bool replacesUnasked = false;
    // Why this name cannot be saved; empty when it can.
    juce::String refusal;
};

// The target of saving a motion as the file `chosen` (not an empty File).
MotionSaveTarget motionSaveTarget(const juce::File& chosen);
} // namespace quillon

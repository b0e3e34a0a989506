#pragma once

#include <juce_core/juce_core.h>

// Why a file could not be written, in words a user can act on ("no space left on the disk"). The
// reasons name no path and hold no ": ", so a message can end with one and still give it back.
namespace quillon::filefailure
{
// A file shorter than what was written to it: a disk that filled up without saying so.
inline constexpr const char* kCutShort = "the disk did not take the whole file (it may be full)";
inline constexpr const char* kReadOnly = "the file is read-only";

juce::String reasonForErrno(int error);
} // namespace quillon::filefailure

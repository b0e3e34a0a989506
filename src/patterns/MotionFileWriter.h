#pragma once

#include <juce_core/juce_core.h>

#include <string>

#include "patterns/MotionTemplate.h"

// Writes the user's motion files in the form motionfile::read accepts: "KVMOTION 1", then "name",
// "group", "bars" and one "curve" line per curve, every line ended by CR LF.
namespace quillon::motionfile
{
// The file text. Numbers print as "%g" with "." whatever the locale; a point without a value
// prints "x". CR and LF in the name or group become spaces, so a name cannot add lines.
std::string format(const motion::Template& motion);

// Writes the text through a hidden temporary file beside `target`, which then replaces it. A
// failure says why; the temporary file is then gone and the target is as it was.
juce::Result write(const juce::File& target, const motion::Template& motion);

// Removes a saved motion: only a regular ".kvmotion" file directly inside `folder` (never a link,
// a folder or anything outside it). False when the file was refused or could not be deleted.
bool deleteSavedMotion(const juce::File& file, const juce::File& folder);
} // namespace quillon::motionfile

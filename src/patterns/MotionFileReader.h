#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

#include "patterns/MotionTemplate.h"

// Reads the user's motion files: a "KVMOTION 1" header line, then "name", "group", "bars" and
// "curve" lines; anything else is ignored. A file that breaks a rule is refused whole.
namespace quillon::motionfile
{
// Motion files are a few hundred bytes; anything far larger is not one.
inline constexpr juce::int64 kMaxFileBytes = 1024 * 1024;

// The template the text describes, or nothing when the text is not a valid motion.
std::optional<motion::Template> parse(const std::string& text);

// The template of a regular file of at most kMaxFileBytes of text, or nothing when the file cannot
// be read, is binary, too large or not a valid motion.
std::optional<motion::Template> read(const juce::File& file);
} // namespace quillon::motionfile

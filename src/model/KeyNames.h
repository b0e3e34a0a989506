#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
// A text shown to the user with its key names as this platform's keyboard has them: "Cmd" on
// macOS, "Ctrl" elsewhere.
juce::String withPlatformKeyNames(const juce::String& text);
} // namespace quillon

#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
// A text shown to the user with its key names as this platform's keyboard has them: "Cmd" on
// macOS, "Ctrl" elsewhere, where Ctrl is the command modifier. Only whole words change
// ("Cmd+Z", "Cmd-click", "cmd-click", a final "Cmd"); "Cmdx" does not.
juce::String withPlatformKeyNames(const juce::String& text);

// The rewrite of a platform other than macOS, on any platform (for tests and tools).
juce::String withCtrlKeyNames(const juce::String& text);
} // namespace quillon

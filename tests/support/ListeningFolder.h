#pragma once

#include <juce_core/juce_core.h>

namespace quillon::test
{
// Where tests keep renders for a person to listen to: build/listening/<name>, never the source tree.
// The folder is made on the way.
juce::File listeningFolder(const juce::String& name);
} // namespace quillon::test

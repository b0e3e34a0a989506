#pragma once

#include <memory>

class QuillonAudioProcessor;

namespace quillon
{
// Makes a processor as the plug-in formats do, on any thread, while JUCE's message thread may
// already run other instances' timers: the message thread waits between two messages until the
// instance is whole (timers start while it is built: JUCE's parameter state starts its own before
// it has its parameters, and reads them from the message thread).
std::unique_ptr<QuillonAudioProcessor> createProcessor();
} // namespace quillon

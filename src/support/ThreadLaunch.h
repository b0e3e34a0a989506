#pragma once

#include <functional>

namespace quillon
{
// Runs `body` on a thread of its own that deletes itself once the body has returned; false (the
// body dropped unrun) when no thread could be started. Nothing the body throws ends the process.
// juce::Thread::launch alone lets a body that ends at once delete its thread while the launching
// call still holds that thread's start lock, whose release then writes into freed memory; here
// the thread outlives the launching call.
bool launchThread(std::function<void()> body);
} // namespace quillon

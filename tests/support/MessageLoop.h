#pragma once

#include <functional>

namespace quillon::test
{
// Runs the message loop of the test thread until `done` holds or `timeoutMs` passes; returns
// whether `done` held.
bool runMessageLoopUntil(const std::function<bool()>& done, int timeoutMs = 2000);

// Delivers every message that is already posted.
void drainMessages();
} // namespace quillon::test

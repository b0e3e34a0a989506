#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace quillon::samplebrowser
{
// Runs fn later on the message thread while the flag still says true. The message holds its own
// copy of the flag, so it is safe after the flag's owner is gone; with no message system left the
// message is dropped. Any thread.
void postIfAlive(const std::shared_ptr<std::atomic<bool>>& alive, std::function<void()> fn);
} // namespace quillon::samplebrowser

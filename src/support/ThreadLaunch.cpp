#include "support/ThreadLaunch.h"

#include <condition_variable>
#include <memory>
#include <mutex>

#include <juce_core/juce_core.h>

namespace quillon
{
bool launchThread(std::function<void()> body)
{
    struct Launch
    {
        std::mutex lock;
        std::condition_variable returned;
        bool launcherReturned = false; // guarded by lock
    };
    auto launch = std::make_shared<Launch>();

    const bool started = juce::Thread::launch([launch, body = std::move(body)]() mutable {
        try
        {
            body();
        }
        catch (...)
        {
            // The body reports its own failures; whatever escapes it must not end the host.
        }
        body = nullptr;
        // The thread deletes itself when this returns: not before the launcher is done with it.
        std::unique_lock<std::mutex> hold(launch->lock);
        launch->returned.wait(hold, [&] { return launch->launcherReturned; });
    });

    {
        const std::lock_guard<std::mutex> hold(launch->lock);
        launch->launcherReturned = true;
    }
    launch->returned.notify_all();
    return started;
}
} // namespace quillon

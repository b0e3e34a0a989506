#pragma once

#include <functional>

#include <juce_core/juce_core.h>

namespace quillon::platform
{
// Turns SIGTERM (a logout, a shutdown, `kill`) into a call on the message thread, so a program can
// save and quit as it does when its window is closed instead of ending on the spot. The handler
// only writes a byte to a pipe; the message loop reads it and calls `onTerminate`. One at a time
// per process: a second object installs nothing. The destructor puts the previous handler back.
// Message thread.
class TerminationSignal
{
public:
    explicit TerminationSignal(std::function<void()> onTerminate);
    ~TerminationSignal();

    bool isInstalled() const noexcept { return installed; }

private:
    std::function<void()> callback;
    int readEnd = -1;
    bool installed = false;

    JUCE_DECLARE_NON_COPYABLE(TerminationSignal)
};
} // namespace quillon::platform

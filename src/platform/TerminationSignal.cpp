/*
 * Carries SIGTERM out of signal context to the message thread through a pipe. The constructor
 * publishes the write end, installs the handler and registers a reader with JUCE's event loop,
 * which drains the pipe and runs the callback. writeEnd is shared by the whole process and also
 * marks that an object is active. Outside Linux and BSD the object only keeps its callback.
 */
#include "platform/TerminationSignal.h"

#include <juce_events/juce_events.h>

#if JUCE_LINUX || JUCE_BSD
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace quillon::platform
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
// Read by the handler: the pipe's write end, -1 while nothing is installed.
std::atomic<int> writeEnd { -1 };
struct sigaction previousAction
{};

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads it");

// With C linkage, as the signal API calls it.
extern "C" void onTerminationSignal(int);

extern "C" void onTerminationSignal(int)
{
    // The signal can land between a failed call and the code that reads its errno, and write may
    // change that value.
    const int savedErrno = errno;
    if (const int fd = writeEnd.load(); fd >= 0)
    {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}
} // namespace

TerminationSignal::TerminationSignal(std::function<void()> onTerminate) : callback(std::move(onTerminate))
{
    if (writeEnd.load() >= 0)
        return;

    int ends[2];
    if (::pipe(ends) != 0)
        return;
    for (const int fd : ends)
    {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        // Neither the handler nor the reader ever waits on the pipe.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }

    struct sigaction action
    {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // Stored before sigaction, so a signal that arrives as soon as the handler is in place finds
    // the pipe.
    writeEnd.store(ends[1]);
    if (::sigaction(SIGTERM, &action, &previousAction) != 0)
    {
        writeEnd.store(-1);
        ::close(ends[0]);
        ::close(ends[1]);
        return;
    }

    readEnd = ends[0];
    installed = true;
    juce::LinuxEventLoop::registerFdCallback(readEnd, [this](int fd) {
        char bytes[16];
        bool signalled = false;
        // Reading until the pipe is empty folds several waiting signals into one call.
        while (::read(fd, bytes, sizeof(bytes)) > 0)
            signalled = true;
        // A copy: the call may end this object's owner.
        if (auto call = callback; signalled && call)
            call();
    });
}

TerminationSignal::~TerminationSignal()
{
    if (! installed)
        return;
    ::sigaction(SIGTERM, &previousAction, nullptr);
    juce::LinuxEventLoop::unregisterFdCallback(readEnd);
    // Clearing writeEnd before the close keeps a handler that starts later from writing to a
    // closed descriptor, and lets another object install itself.
    const int fd = writeEnd.exchange(-1);
    ::close(fd);
    ::close(readEnd);
}
#else
TerminationSignal::TerminationSignal(std::function<void()> onTerminate) : callback(std::move(onTerminate)) {}
TerminationSignal::~TerminationSignal() = default;
#endif
} // namespace quillon::platform

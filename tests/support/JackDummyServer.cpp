/*
 * Runs a private jackd as a child process. The constructor points JACK_DEFAULT_SERVER at a fresh
 * name, forks and executes the server, then polls with a short-lived client until one connects.
 * When any of that fails, isRunning stays false and whyNot holds the reason. The pid ties the
 * steps together: it is positive only while there is a child to signal and reap, and stop() serves
 * both a failed start and the destructor.
 */
#include "support/JackDummyServer.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <jack/jack.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quillon::test
{
namespace
{
constexpr int startTimeoutMs = 10000, stopTimeoutMs = 5000;

// waitpid gives 0 while the child still runs. A true result means the child has been reaped, so
// its pid must not be signalled or waited for again.
bool exited(int pid, int& status) { return ::waitpid(pid, &status, WNOHANG) == pid; }
} // namespace

JackDummyServer::JackDummyServer(int sampleRate, int periodFrames)
    : serverName("korvanta-test-" + std::to_string(::getpid()) + "-"
                 + juce::String::toHexString(juce::Random::getSystemRandom().nextInt()).toStdString())
{
    // The old value is copied before setenv, which may replace the storage that getenv points
    // into. hadDefault keeps an unset variable apart from an empty one.
    if (const char* current = std::getenv("JACK_DEFAULT_SERVER"))
        hadDefault = true, previousDefault = current;
    ::setenv("JACK_DEFAULT_SERVER", serverName.c_str(), 1);

    const auto jackd = juce::File("/usr/bin/jackd");
    if (! jackd.existsAsFile())
    {
        whyNot = "jackd is not installed (Debian's jackd2, which scripts/setup installs)";
        return;
    }

    const std::string rate = std::to_string(sampleRate), period = std::to_string(periodFrames);
    const std::string logPath = log.getFile().getFullPathName().toStdString();
    std::vector<std::string> args { jackd.getFullPathName().toStdString(),
                                    "-n",
                                    serverName,
                                    "--no-realtime",
                                    "-d",
                                    "dummy",
                                    "-r",
                                    rate,
                                    "-p",
                                    period };
    // These pointers lead into the strings of args, so args must stay unchanged until execve.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // Everything the child needs is made before the fork: between fork and exec it may only make
    // calls that are safe in a copy of a process with other threads.
    const int logFile = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Taken before the fork, so the child can notice a parent that died before prctl took effect:
    // getppid then gives another id.
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0)
    {
        // The server ends with this process, also when a crash or a time-out kills it mid-test.
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent)
            ::_exit(127);
        // The copies made by dup2 lack the close-on-exec flag, so they survive execve while
        // logFile itself closes there.
        if (logFile >= 0)
        {
            ::dup2(logFile, STDOUT_FILENO);
            ::dup2(logFile, STDERR_FILENO);
        }
        ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
    // Saved at once because close may overwrite errno.
    const int forkError = errno;
    if (logFile >= 0)
        ::close(logFile);
    if (child < 0)
    {
        whyNot = "jackd could not be started: " + juce::String(std::strerror(forkError));
        return;
    }
    pid = child;

    isRunning = waitUntilClientsConnect();
    if (! isRunning)
    {
        // Ends the server before its log is read, so the text includes what it wrote while
        // shutting down.
        stop();
        whyNot = "jackd did not come up on its dummy driver within " + juce::String(startTimeoutMs) + " ms; it wrote:\n"
                 + log.getFile().loadFileAsString();
    }
}

JackDummyServer::~JackDummyServer()
{
    stop();
    if (hadDefault)
        ::setenv("JACK_DEFAULT_SERVER", previousDefault.c_str(), 1);
    else
        ::unsetenv("JACK_DEFAULT_SERVER");
}

bool JackDummyServer::waitUntilClientsConnect()
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) startTimeoutMs;
    while (juce::Time::getMillisecondCounter() < deadline)
    {
        int status = 0;
        if (exited(pid, status))
        {
            // The child is already reaped; with -1 here, stop() cannot signal a process that has
            // since been given the same id.
            pid = -1;
            return false;
        }
        // JackNoStartServer keeps the client library from launching a server by itself, so a
        // connection can only come from one that is already up.
        jack_status_t jackStatus {};
        if (auto* client =
                jack_client_open("korvanta-probe-check", (jack_options_t) (JackNoStartServer | JackServerName),
                                 &jackStatus, serverName.c_str()))
        {
            jack_client_close(client);
            return true;
        }
        juce::Thread::sleep(50);
    }
    return false;
}

void JackDummyServer::stop()
{
    // kill treats 0 and negative ids as process groups or all processes, so they must not reach
    // it.
    if (pid <= 0)
        return;
    // A terminated server removes its shared-memory files; a killed one would leave them behind.
    ::kill(pid, SIGTERM);
    int status = 0;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) stopTimeoutMs;
    while (! exited(pid, status))
    {
        // After SIGKILL the wait may block, since the child is certain to end and must still be
        // reaped.
        if (juce::Time::getMillisecondCounter() >= deadline)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        juce::Thread::sleep(10);
    }
    pid = -1;
}
} // namespace quillon::test

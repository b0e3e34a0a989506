/*
 * Keeps the standalone window's project on disk between runs. Construction claims the first free
 * numbered session through a lock file, and restore must run next: it loads the saved state and
 * starts the writer thread and the timer. Each tick collects finished writes, then hands over the
 * processor's state if it differs from lastSaved, while saveNow writes on the caller's thread. An
 * empty sessionFile means that nothing is kept, and the lock is held until destruction.
 */
#include "engine/processor/StandaloneSession.h"

#include <cstdio>

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include "model/Keys.h"
#include "model/StateBlock.h"
#include "support/DetachableThread.h"
#include "support/KeepAside.h"
#include "support/OutsideAudio.h"
#include "support/UserFileWriter.h"

namespace quillon
{
namespace
{
constexpr const char* kSessionStem = "Standalone Session";
constexpr const char* kSessionExtension = ".kvtsession";
// A write stuck on a stalled disk is left to finish alone after this long at quit.
constexpr int kWriterWaitMs = 4000;

// Session 1 has no number in its name: 1 gives "Standalone Session.kvtsession", 2 gives
// "Standalone Session 2.kvtsession".
juce::File sessionFileOf(const juce::File& folder, int number)
{
    return folder.getChildFile(juce::String(kSessionStem) + (number == 1 ? juce::String() : " " + juce::String(number))
                               + kSessionExtension);
}

// Why a session file's bytes cannot be restored, or empty text when they can.
juce::String whyUnreadable(const juce::File& file, juce::MemoryBlock& bytes)
{
    // A FIFO would hold the start for good, a link to a device never end.
    if (! sample::isRegularFile(file))
        return "it is not a file";
    // Checked before loading, so that an oversized file is never read into memory.
    if (file.getSize() > stateblock::kMaxBlockBytes)
        return "it is too large";
    if (! file.loadFileAsData(bytes))
        return "it cannot be read";
    // This parse is only a test; the caller passes the same bytes on to the processor.
    const auto parsed = stateblock::read(bytes.getData(), (int) bytes.getSize(), kProjectVersion);
    return parsed.projectState == nullptr ? (parsed.error.isNotEmpty() ? parsed.error : juce::String("damaged"))
                                          : juce::String();
}
} // namespace

//==================================================================================================
// Writes the newest state handed to it, one write at a time; states handed over while a write runs
// are coalesced into the next one.
class StandaloneSession::Writer
{
public:
    explicit Writer(const juce::File& target) : state(std::make_shared<State>())
    {
        // The thread holds its own reference to the state and its own copy of the target, and
        // never touches the Writer. It can therefore outlive the Writer when the wait at quit runs
        // out.
        thread.start([state = state, target] {
            juce::Thread::setCurrentThreadName("com.ostrel.korvanta.sessionwriter");
            std::unique_lock<std::mutex> lock(state->mutex);
            for (;;)
            {
                state->changed.wait(lock, [&] { return state->stop || state->pending.has_value(); });
                // Stopping alone does not end the loop: a state still pending is written first,
                // and the thread leaves once nothing is waiting.
                if (! state->pending.has_value())
                    return;
                const auto bytes = std::move(*state->pending);
                state->pending.reset();
                // The lock is released during the write, so handing over a state never waits for
                // the disk. With pending already emptied, busy is what tells takeResults that a
                // write is still running.
                state->busy = true;
                lock.unlock();
                const auto written = userfile::writeBytes(target, bytes.getData(), bytes.getSize());
                lock.lock();
                state->busy = false;
                state->results.push_back(written);
                state->changed.notify_all();
            }
        });
    }

    ~Writer()
    {
        {
            const std::lock_guard<std::mutex> lock(state->mutex);
            // Set under the mutex, so that the thread cannot miss it between testing its condition
            // and going to sleep.
            state->stop = true;
        }
        state->changed.notify_all();
        thread.signalStop();
        thread.waitForExit(kWriterWaitMs);
    }

    void write(juce::MemoryBlock bytes)
    {
        {
            const std::lock_guard<std::mutex> lock(state->mutex);
            // Replaces a state whose write has not begun. If A is being written when B and then C
            // arrive, B is dropped and C is written next.
            state->pending = std::move(bytes);
        }
        state->changed.notify_all();
    }

    // The results of the writes finished since the last call, oldest first; with `wait`, after
    // every write handed over has run (at most kWriterWaitMs).
    std::vector<juce::Result> takeResults(bool wait)
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        if (wait)
            state->changed.wait_for(lock, std::chrono::milliseconds(kWriterWaitMs),
                                    [&] { return ! state->busy && ! state->pending.has_value(); });
        auto results = std::move(state->results);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly.
        state->results.clear();
        return results;
    }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        std::optional<juce::MemoryBlock> pending;
        std::vector<juce::Result> results;
        bool busy = false, stop = false;
    };
    std::shared_ptr<State> state;
    DetachableThread thread;
};

//==================================================================================================
StandaloneSession::StandaloneSession(const juce::File& folder, ProcessorSource processorSource)
    : processor(std::move(processorSource))
{
    claim(folder);
}

StandaloneSession::~StandaloneSession()
{
    stopTimer();
    // The writer goes before the lock, so that its last write is waited for while the session is
    // still claimed.
    writer.reset();
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    if (lockDescriptor >= 0)
        ::close(lockDescriptor); // releases the session for the next window
#endif
}

bool StandaloneSession::claim(const juce::File& folder)
{
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    if (! folder.createDirectory())
        return false;
    for (int number = 1; number <= kMaxSessions; ++number)
    {
        const auto candidate = sessionFileOf(folder, number);
        const auto lockFile = folder.getChildFile("." + candidate.getFileName() + ".lock");
        const int descriptor = ::open(lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // A lock file that cannot be opened ends the search at once; only a lock held elsewhere
        // leads on to the next number.
        if (descriptor < 0)
            return false;
        // Held by a running program; released by the system when that program ends, however it ends.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        {
            // The descriptor stays open for the life of this object, because closing it would give
            // up the claim.
            lockDescriptor = descriptor;
            sessionFile = candidate;
            sessionNumber = number;
            return true;
        }
        ::close(descriptor);
    }
    return false;
#else
    sessionFile = sessionFileOf(folder, 1);
    sessionNumber = 1;
    return true;
#endif
}

std::optional<juce::MemoryBlock> StandaloneSession::currentState()
{
    auto* current = processor != nullptr ? processor() : nullptr;
    if (current == nullptr)
        return std::nullopt;
    juce::MemoryBlock state;
    current->getStateInformation(state);
    // An empty state counts as no state, so it never replaces a saved session.
    if (state.isEmpty())
        return std::nullopt;
    return state;
}

StandaloneSession::Restored StandaloneSession::restore(const juce::MemoryBlock& earlierState)
{
    Restored restored;
    if (sessionFile == juce::File())
    {
        restored.notice = "Other Korvanta windows hold every saved session: this window's project is not kept when "
                          "it closes.";
        return restored;
    }

    auto* current = processor != nullptr ? processor() : nullptr;
    if (current == nullptr)
        return restored;

    bool writeNow = false;
    if (sessionFile.existsAsFile())
    {
        juce::MemoryBlock bytes;
        const auto why = whyUnreadable(sessionFile, bytes);
        if (why.isEmpty())
            current->setStateInformation(bytes.getData(), (int) bytes.getSize());
        else if (const auto kept = keepUnreadableAside(sessionFile); kept != juce::File())
            restored.notice = "The saved session " + sessionFile.getFullPathName() + " could not be read (" + why
                              + "). It was kept as " + kept.getFullPathName()
                              + ", and Korvanta starts with a new project.";
        else
        {
            // Nothing may replace a file that is neither readable nor kept.
            restored.notice = "The saved session " + sessionFile.getFullPathName() + " could not be read (" + why
                              + ") or kept aside. It is left as it is, and this window's project is not kept.";
            // With the file cleared and no writer made, neither the timer nor saveNow can write
            // over it.
            sessionFile = juce::File();
            sessionNumber = 0;
            return restored;
        }
    }
    else if (sessionNumber == 1 && ! earlierState.isEmpty())
    {
        // The earlier state is taken up only by session 1 while it has no file, and only after it
        // parses, so a damaged one leaves the new project untouched.
        const auto parsed = stateblock::read(earlierState.getData(), (int) earlierState.getSize(), kProjectVersion);
        if (parsed.projectState != nullptr)
        {
            current->setStateInformation(earlierState.getData(), (int) earlierState.getSize());
            writeNow = true;
        }
    }

    // The baseline is what the processor returns after loading, not the file's bytes, so the first
    // tick does not write a project that nobody has changed.
    if (const auto state = currentState())
    {
        if (writeNow)
        {
            // Written here rather than by the writer, so that tookEarlierState is true only once
            // the state is on disk. After a failure lastSaved stays empty and the first tick tries
            // again.
            const auto written = userfile::writeBytes(sessionFile, state->getData(), state->getSize());
            restored.tookEarlierState = written.wasOk();
            if (written.failed())
                restored.notice = failureText(sessionFile, written);
            else
                lastSaved = *state;
        }
        else
            lastSaved = *state;
    }

    writer = std::make_unique<Writer>(sessionFile);
    startTimer(kCheckIntervalMs);
    return restored;
}

juce::String StandaloneSession::failureText(const juce::File& file, const juce::Result& failure)
{
    return "Couldn't save the session " + file.getFullPathName() + ": " + userfile::reasonOf(failure) + ".";
}

void StandaloneSession::timerCallback()
{
    if (writer == nullptr)
        return;
    // Results come before the comparison below: a failure empties lastSaved, which then differs
    // from any state, so the project is handed over again.
    for (const auto& result : writer->takeResults(false))
    {
        if (result.failed())
        {
            // Tried again at the next look: the user may free some space meanwhile.
            lastSaved.reset();
            // Only the first failure in a row is reported. Two failures and then a success give
            // one message, followed by an empty text that says the trouble is over.
            if (! lastSaveFailed)
            {
                const auto text = failureText(sessionFile, result);
                std::fprintf(stderr, "%s\n", text.toRawUTF8());
                if (onAutosaveProblem != nullptr)
                    onAutosaveProblem(text);
            }
            lastSaveFailed = true;
        }
        else if (lastSaveFailed)
        {
            lastSaveFailed = false;
            if (onAutosaveProblem != nullptr)
                onAutosaveProblem({});
        }
    }

    if (auto state = currentState(); state.has_value() && *state != lastSaved)
    {
        // Recorded at the handover, not when the write ends, so that later ticks do not queue the
        // same state again while it is being written.
        lastSaved = *state;
        writer->write(std::move(*state));
    }
}

juce::Result StandaloneSession::saveNow()
{
    // Having no session to keep counts as success.
    if (sessionFile == juce::File() || writer == nullptr)
        return juce::Result::ok();
    // The timer is stopped and the writer given time to finish first, so that this write is not
    // mixed with an autosave of an older state. A failed autosave empties lastSaved, which forces
    // the write below.
    stopTimer();
    for (const auto& result : writer->takeResults(true))
        if (result.failed())
            lastSaved.reset();

    auto result = juce::Result::ok();
    // At quit the session is written unless it is on disk as it is (a new project too: the next
    // start finds a session).
    if (const auto state = currentState(); state.has_value() && (*state != lastSaved || ! sessionFile.existsAsFile()))
    {
        result = userfile::writeBytes(sessionFile, state->getData(), state->getSize());
        if (result.wasOk())
            lastSaved = *state;
        else
            std::fprintf(stderr, "%s\n", failureText(sessionFile, result).toRawUTF8());
    }
    // The window may stay open after a failure: saving goes on.
    startTimer(kCheckIntervalMs);
    return result;
}
} // namespace quillon

#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include <juce_audio_processors/juce_audio_processors.h>

namespace quillon
{
// The standalone program's project between runs: a file of its own (the processor's state block),
// written through the checked writer a moment after each change and again at quit, so a kill or a
// power cut loses at most the last moment and a failed write never replaces a good file.
//
// Each running standalone claims a session of its own with an advisory lock that dies with its
// process: the first window keeps "Standalone Session.kvtsession", a second one opened beside it
// "Standalone Session 2.kvtsession", and so on, so no window ever writes over another's work.
// A session file that cannot be read is kept aside as "<name>.bad" before anything replaces it.
//
// Everything but the writing runs on the message thread; the writes run on a thread of their own.
class StandaloneSession : private juce::Timer
{
public:
    // The processor of the window, which the window may replace (its "reset" makes a new one).
    using ProcessorSource = std::function<juce::AudioProcessor*()>;

    static constexpr int kMaxSessions = 8;
    // How often the project is compared with what was saved; a change is written at the next look.
    static constexpr int kCheckIntervalMs = 1500;

    StandaloneSession(const juce::File& folder, ProcessorSource processor);
    ~StandaloneSession() override;

    // The session file this program keeps; an empty File when it keeps none (every session is
    // held by another window, or an unreadable one could not be kept aside).
    const juce::File& file() const noexcept { return sessionFile; }
    // 1 for the first window's session, 2 for a second window's, ...; 0 when none is kept.
    int number() const noexcept { return sessionNumber; }

    struct Restored
    {
        juce::String notice; // what the window tells the user, or empty
        bool tookEarlierState = false; // `earlierState` was restored and is now in the session file
    };
    // Puts the saved session into the processor, and starts saving it after each change. Where
    // the first session has no file yet, `earlierState` (what an older version kept elsewhere) is
    // restored and written at once.
    Restored restore(const juce::MemoryBlock& earlierState);

    // At quit: writes the project if it changed since it was last saved, after any write in flight.
    juce::Result saveNow();

    // Called on the message thread when an automatic save fails (with the text to show) and when
    // one succeeds again after a failure (with an empty text).
    std::function<void(const juce::String&)> onAutosaveProblem;

    // "Couldn't save the session <path>: <reason>."
    static juce::String failureText(const juce::File& file, const juce::Result& failure);

private:
    class Writer;

    void timerCallback() override;
    bool claim(const juce::File& folder);
    std::optional<juce::MemoryBlock> currentState();

    ProcessorSource processor;
    juce::File sessionFile;
    int sessionNumber = 0;
    int lockDescriptor = -1;
    // The state last handed to the writer (or restored); a change is anything else.
    juce::MemoryBlock lastSaved;
    bool lastSaveFailed = false;
    std::unique_ptr<Writer> writer;

    JUCE_DECLARE_NON_COPYABLE(StandaloneSession)
};
} // namespace quillon

#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <random>
#include <string_view>

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include "generator/BeatLibrary.h"
#include "generator/GenerationRequest.h"
#include "generator/GenerationResult.h"
#include "generator/GeneratorWorkspace.h"

namespace quillon
{
// The generator thread: holds the parsed (read-only, maybe shared) beat library and owns the pick
// histories and the random engine of every generation. It starts with the first request and then
// waits for the next: each start runs one generation of the request, hands the result over and
// triggers the owner's asynchronous update, whose commit then reads the result on the message
// thread. A generation stays pending from its start until the commit says it is done; no other
// starts meanwhile, so the request and the result are never rewritten while someone reads them.
class EventGeneratorService : public juce::Thread
{
public:
    static constexpr const char* threadName = "com.ostrel.quillonmachine.eventgeneratorthread";
    static constexpr int stopTimeoutMs = 4000;

    // The library of the program's embedded resource, parsed once for all services that use it, on
    // its first use (a generation or getLibrary()): an instance starts without waiting for it.
    explicit EventGeneratorService(juce::AsyncUpdater& updater);
    // Reads the library from the given text (empty: no library).
    EventGeneratorService(juce::AsyncUpdater& updater, std::string_view libraryText);
    ~EventGeneratorService() override;

    // Starts one generation. False, and nothing changes, while a generation is pending.
    bool startGeneration(GenerationRequest newRequest);

    // From the start of a generation until its commit.
    bool isGenerationPending() const noexcept { return pending.load(); }

    // The pending generation has handed its result over and waits for the commit.
    bool hasFinishedResult() const noexcept { return finished.load(); }

    // The commit has taken the result: the next generation may start.
    void generationCommitted() noexcept
    {
        finished.store(false);
        pending.store(false);
    }

    // The last handed-over result; read on the message thread after the update was triggered.
    const GenerationResult& getResult() const noexcept { return result; }

    // Never changed once parsed; the beat variation reads it on the message thread. Any thread
    // but the audio thread: the first call may parse it.
    const BeatLibrary& getLibrary() const;

    // How many times the embedded library was parsed in this process.
    static int embeddedLibraryParses() noexcept;

    void run() override;

private:
    EventGeneratorService(juce::AsyncUpdater& updater, std::shared_ptr<const BeatLibrary> parsedLibrary);

    juce::AsyncUpdater* asyncUpdater;
    // Set once, by the constructor or the first getLibrary(); read-only afterwards.
    mutable std::once_flag libraryTaken;
    mutable std::shared_ptr<const BeatLibrary> library;
    std::unique_ptr<GeneratorWorkspace> workspace;
    std::mt19937 rng;
    GenerationResult result;
    GenerationRequest request;
    std::atomic<bool> pending { false };
    std::atomic<bool> requested { false }; // set after the request is written, taken by the thread
    std::atomic<bool> finished { false };

    JUCE_DECLARE_NON_COPYABLE(EventGeneratorService)
};
} // namespace quillon

#include "generator/EventGeneratorService.h"

#include "generator/GenerationRun.h"
#include "model/EmbeddedResources.h"
#include "support/RandomSeed.h"

#include <atomic>
#include <mutex>

namespace quillon
{
namespace
{
// A missing or damaged resource leaves the library without patterns; every Generate then says so.
std::shared_ptr<const BeatLibrary> parseBeatLibrary(std::string_view text)
{
    auto library = std::make_shared<BeatLibrary>();
    library->parse(text);
    return library;
}

std::atomic<int> embeddedParses { 0 };

// Parsed once while any service uses it: every instance of the plug-in reads the same text.
std::shared_ptr<const BeatLibrary> sharedEmbeddedBeatLibrary()
{
    static std::mutex lock;
    static std::weak_ptr<const BeatLibrary> shared;
    const std::lock_guard<std::mutex> guard(lock);
    auto library = shared.lock();
    if (library == nullptr)
    {
        const auto block = readEmbeddedResource("beat_library_txt_sealed");
        library = parseBeatLibrary(std::string_view(static_cast<const char*>(block.getData()), block.getSize()));
        embeddedParses.fetch_add(1);
        shared = library;
    }
    return library;
}
} // namespace

EventGeneratorService::EventGeneratorService(juce::AsyncUpdater& updater)
    : EventGeneratorService(updater, std::shared_ptr<const BeatLibrary>())
{
}

EventGeneratorService::EventGeneratorService(juce::AsyncUpdater& updater, std::string_view libraryText)
    : EventGeneratorService(updater, parseBeatLibrary(libraryText))
{
}

EventGeneratorService::EventGeneratorService(juce::AsyncUpdater& updater,
                                             std::shared_ptr<const BeatLibrary> parsedLibrary)
    : juce::Thread(threadName), asyncUpdater(&updater), rng(randomDeviceSeed())
{
    if (parsedLibrary != nullptr)
        std::call_once(libraryTaken, [&] { library = std::move(parsedLibrary); });
    workspace = std::make_unique<GeneratorWorkspace>();
}

const BeatLibrary& EventGeneratorService::getLibrary() const
{
    std::call_once(libraryTaken, [this] { library = sharedEmbeddedBeatLibrary(); });
    return *library;
}

int EventGeneratorService::embeddedLibraryParses() noexcept { return embeddedParses.load(); }

EventGeneratorService::~EventGeneratorService() { stopThread(stopTimeoutMs); }

bool EventGeneratorService::startGeneration(GenerationRequest newRequest)
{
    bool expected = false;
    if (! pending.compare_exchange_strong(expected, true))
        return false;

    // The thread waits between generations: only the first request starts it, so a request
    // neither makes a thread nor waits for the last one to leave.
    request = std::move(newRequest);
    if (! isThreadRunning() && ! startThread(juce::Thread::Priority::normal))
    {
        pending.store(false);
        return false;
    }
    requested.store(true);
    notify();
    return true;
}

void EventGeneratorService::run()
{
    while (! threadShouldExit())
    {
        // A request made before the wait leaves the event set, so none is missed.
        wait(-1);
        if (threadShouldExit())
            return;
        if (! requested.exchange(false))
            continue;

        workspace->library = &getLibrary();
        auto local = runGeneration(request, *workspace, rng);
        if (threadShouldExit())
            return;

        result = std::move(local);
        finished.store(true);
        asyncUpdater->triggerAsyncUpdate();
    }
}
} // namespace quillon

#include "generator/EventGeneratorService.h"

#include "generator/GenerationRun.h"
#include "model/EmbeddedResources.h"
#include "support/RandomSeed.h"

namespace quillon
{
namespace
{
std::string embeddedLibraryText()
{
    const auto block = readEmbeddedResource("beat_library_txt_sealed");
    return std::string(static_cast<const char*>(block.getData()), block.getSize());
}
} // namespace

EventGeneratorService::EventGeneratorService(juce::AsyncUpdater& updater)
    : EventGeneratorService(updater, embeddedLibraryText())
{
}

EventGeneratorService::EventGeneratorService(juce::AsyncUpdater& updater, std::string_view libraryText)
    : juce::Thread(threadName), asyncUpdater(&updater), rng(randomDeviceSeed())
{
    // A missing or damaged resource leaves the library without patterns; every Generate then says so.
    library.parse(libraryText);
    workspace = std::make_unique<GeneratorWorkspace>(&library);
}

EventGeneratorService::~EventGeneratorService()
{
    stopThread(stopTimeoutMs);
}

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

        auto local = runGeneration(request, *workspace, rng);
        if (threadShouldExit())
            return;

        result = std::move(local);
        finished.store(true);
        asyncUpdater->triggerAsyncUpdate();
    }
}
} // namespace quillon

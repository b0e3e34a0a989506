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

    // The last run may still be leaving its thread after its trigger; a start then would be lost.
    if (isThreadRunning() && ! waitForThreadToExit(stopTimeoutMs))
    {
        pending.store(false);
        return false;
    }

    request = std::move(newRequest);
    if (! startThread(juce::Thread::Priority::normal))
    {
        pending.store(false);
        return false;
    }
    return true;
}

void EventGeneratorService::run()
{
    auto local = runGeneration(request, *workspace, rng);
    if (threadShouldExit())
        return;

    result = std::move(local);
    finished.store(true);
    asyncUpdater->triggerAsyncUpdate();
}
} // namespace quillon

#include "kits/KitFolderService.h"

#include <juce_events/juce_events.h>

#include "kits/SoundFolderScan.h"

namespace quillon
{
KitFolderService::KitFolderService() : juce::Thread("KitFolderScan")
{
    selfReference = this;
    formatManager.registerBasicFormats();
}

KitFolderService::~KitFolderService()
{
    stopScan();
}

void KitFolderService::stopScan()
{
    // The walk checks the flag before every file, and one file is read for at most two seconds of
    // audio, so the wait is short; a thread killed mid-read could leave a lock or a file held.
    signalThreadShouldExit();
    while (! waitForThreadToExit(kStopTimeoutMs))
        DBG("KitFolderScan: still finishing a file");
}

void KitFolderService::restart(const juce::String& folder)
{
    stopScan();
    scanningFolder = folder;
    const std::lock_guard<std::recursive_mutex> lock(poolMutex);
    pool = FolderPool {};
}

void KitFolderService::startScan(const juce::String& folder)
{
    stopScan();
    scanningFolder = folder;
    startThread();
}

bool KitFolderService::isPoolReady() const
{
    const std::lock_guard<std::recursive_mutex> lock(poolMutex);
    return pool.ready;
}

void KitFolderService::run()
{
    const juce::File folder = juce::File::isAbsolutePath(scanningFolder) ? juce::File(scanningFolder) : juce::File();
    auto scanned = scanSoundFolder(folder, formatManager, [this] { return threadShouldExit(); }, kMaxExaminedFiles);
    if (! scanned.has_value() || threadShouldExit())
        return;

    const int count = scanned->numEntries();
    {
        const std::lock_guard<std::recursive_mutex> lock(poolMutex);
        pool = std::move(*scanned);
    }

    juce::MessageManager::callAsync([service = selfReference, count] {
        if (auto* alive = service.get(); alive != nullptr && alive->onScanFinished)
            alive->onScanFinished(count);
    });
}
} // namespace quillon

#include "kits/KitFolderService.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include "kits/SoundFolderScan.h"
#include "support/SoundFormats.h"

namespace quillon
{
KitFolderService::KitFolderService() = default;

KitFolderService::~KitFolderService()
{
    stopScan();
    link.cut();
}

void KitFolderService::stopScan()
{
    // The walk checks the flag before every file and one file is read for at most two seconds of
    // audio, so the wait is short unless a read is stuck in the kernel; a thread killed mid-read
    // could leave a lock or a file held, so such a scan is left to end on its own instead.
    if (stopRequest != nullptr)
        stopRequest->store(true);
    scan.signalStop();
    scan.waitForExit(kStopTimeoutMs);
    scan = DetachableThread();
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
    stopRequest = std::make_shared<std::atomic<bool>>(false);

    // Made here, on the message thread, so the scan thread only copies it.
    const juce::WeakReference<KitFolderService> self(this);
    const juce::File root = juce::File::isAbsolutePath(folder) ? juce::File(folder) : juce::File();
    scan.start([root, stop = stopRequest, link = link, self] {
        std::optional<FolderPool> scanned;
        try
        {
            juce::AudioFormatManager formats;
            quillon::sample::registerSoundFormats(formats);
            scanned = scanSoundFolder(
                root, formats, [stop] { return stop->load(); }, kMaxExaminedFiles);
        }
        catch (...)
        {
            // Out of memory or a failing reader: as a folder of unusable files, an empty pool.
            scanned = FolderPool {};
            scanned->ready = true;
        }
        if (! scanned.has_value())
            return;

        const int count = scanned->numEntries();
        bool published = false;
        link.call([&](KitFolderService& service) {
            if (stop->load())
                return;
            const std::lock_guard<std::recursive_mutex> lock(service.poolMutex);
            service.pool = std::move(*scanned);
            published = true;
        });
        if (! published)
            return;

        // Only while this is still the service's scan: a restart or a newer scan since makes the
        // report another pool's.
        juce::MessageManager::callAsync([self, stop, count] {
            if (auto* alive = self.get();
                alive != nullptr && alive->stopRequest == stop && ! stop->load() && alive->onScanFinished)
                alive->onScanFinished(count);
        });
    });
}

bool KitFolderService::isPoolReady() const
{
    const std::lock_guard<std::recursive_mutex> lock(poolMutex);
    return pool.ready;
}
} // namespace quillon

#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include <juce_core/juce_core.h>

#include "support/DetachableThread.h"
#include "support/OwnerLink.h"
#include "kits/FolderPool.h"

namespace quillon
{
// Scans the user's sound folder on its own thread and sorts every usable sound into the pool
// that kit generation and re-roll draw from. The sound folder itself and the generator's options
// belong to the processor; the service keeps the folder of the scan it runs.
//
// Readers take `poolMutex` for as long as they read the pool. The scan builds its lists apart
// and swaps them in under the mutex once, so readers never wait for the walk.
//
// A stop waits for the scan at most kStopTimeoutMs. A scan stuck in one read (a stalled network
// folder) is then left to finish alone: it reaches the service only through a link the service
// cuts when it goes, and a scan that was stopped never fills the pool.
class KitFolderService
{
public:
    static constexpr int kMaxExaminedFiles = 6000;
    static constexpr int kStopTimeoutMs = 4000;

    KitFolderService();
    // Stops a running scan (waiting at most its time-out).
    ~KitFolderService();

    // A new or restored sound folder: stops a running scan, empties the pool and clears its ready
    // flag. Starts nothing.
    void restart(const juce::String& folder);

    // Starts a scan of `folder` (stopping one that runs). Message thread.
    void startScan(const juce::String& folder);
    // Asks a running scan to stop and waits at most kStopTimeoutMs, never killing it; a scan still
    // running then is left to end alone and counts as stopped.
    void stopScan();
    bool isScanning() const { return scan.isRunning(); }
    juce::String scanFolder() const { return scanningFolder; }

    bool isPoolReady() const;

    // Called on the message thread after a completed scan with the number of sounds in the pool,
    // only while the service still exists and no restart or newer scan came since. Set it only
    // while no scan runs.
    std::function<void(int)> onScanFinished;

    mutable std::recursive_mutex poolMutex;
    FolderPool pool; // guarded by poolMutex

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE(KitFolderService)

    juce::String scanningFolder;
    std::shared_ptr<std::atomic<bool>> stopRequest;
    DetachableThread scan;
    OwnerLink<KitFolderService> link { *this };
    JUCE_DECLARE_NON_COPYABLE(KitFolderService)
};
} // namespace quillon

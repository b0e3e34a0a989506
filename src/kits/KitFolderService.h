#pragma once

#include <functional>
#include <mutex>

#include <juce_audio_formats/juce_audio_formats.h>

#include "kits/FolderPool.h"

namespace quillon
{
// Scans the user's sound folder on its own thread and sorts every usable sound into the pool
// that kit generation and re-roll draw from. The sound folder itself and the generator's options
// belong to the processor; the service keeps the folder of the scan it runs.
//
// Readers take `poolMutex` for as long as they read the pool. The scan builds its lists apart
// and swaps them in under the mutex once, so readers never wait for the walk.
class KitFolderService : private juce::Thread
{
public:
    static constexpr int kMaxExaminedFiles = 6000;
    static constexpr int kStopTimeoutMs = 4000;

    KitFolderService();
    // Asks a running scan to stop and waits for it.
    ~KitFolderService() override;

    // A new or restored sound folder: stops a running scan, empties the pool and clears its ready
    // flag. Starts nothing.
    void restart(const juce::String& folder);

    // Starts a scan of `folder` (stopping one that runs). Message thread.
    void startScan(const juce::String& folder);
    // Asks a running scan to stop and waits until it has, never killing it.
    void stopScan();
    bool isScanning() const { return isThreadRunning(); }
    juce::String scanFolder() const { return scanningFolder; }

    bool isPoolReady() const;

    // Called on the message thread after a completed scan with the number of sounds in the pool,
    // and only while the service still exists. Set it only while no scan runs.
    std::function<void(int)> onScanFinished;

    mutable std::recursive_mutex poolMutex;
    FolderPool pool; // guarded by poolMutex

private:
    void run() override;

    JUCE_DECLARE_WEAK_REFERENCEABLE(KitFolderService)

    juce::AudioFormatManager formatManager;
    juce::String scanningFolder;
    // Made on the message thread, so the scan thread only copies it.
    juce::WeakReference<KitFolderService> selfReference;
    JUCE_DECLARE_NON_COPYABLE(KitFolderService)
};
} // namespace quillon

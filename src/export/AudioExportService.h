#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <juce_events/juce_events.h>

#include "export/ExportRenderer.h"
#include "export/ExportSnapshot.h"
#include "export/PadAudioFolders.h"
#include "model/ProjectStateService.h"
#include "model/RecursivePriorityMutex.h"
#include "support/DetachableThread.h"
#include "support/DetachedTasks.h"
#include "support/OwnerLink.h"

class QuillonAudioProcessor;

namespace quillon
{
class AudioExportProcessService;

// Turns a pad into an audio file the user drags out: the mix, or one track's stem with or without
// its sends. Requests queue first in, first out and render one at a time on the service's thread;
// a request whose content-named file already exists is answered at once from disk. Outcomes reach
// the listeners on the message thread.
//
// A render stuck in a read (a sample on a stalled network folder) is waited for at most the
// service's time-outs and then left to finish alone: it shares ownership of the renderer (and
// through it of the offline engine), its snapshot (which holds the host parameters it plays with)
// and the pad folders, reaches the service only through a link the service cuts, and counts among
// the processor's detached tasks, which the processor's destruction waits for at most its time-out.
class AudioExportService : public juce::AsyncUpdater,
                           public ProjectStateService::Listener
{
public:
    // Called on the message thread while the listener lock is held; track -1 means the mix.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void onDidStartExport() {}
        virtual void onDidFinishExport() {}
        virtual void onDidExportFile(int /*beat*/, int /*track*/, const juce::String& /*file*/) {}
        virtual void onDidFailExport(int /*beat*/, int /*track*/, const juce::String& /*reason*/) {}
        // A pad's rendered audio was removed.
        virtual void onDidClearBeatAudio(int /*pad*/) {}
    };

    // Renders with the offline engine (OfflineExportRenderer).
    AudioExportService(QuillonAudioProcessor& processor, ProjectStateService& projectState);
    // Renders with `renderer`; tests end jobs through it.
    AudioExportService(QuillonAudioProcessor& processor, ProjectStateService& projectState,
                       std::unique_ptr<ExportRenderer> renderer);
    // Asks the render thread and a processing run to stop and waits for them and the copies, all
    // together, at most renderStopTimeoutMs; never kills a thread.
    ~AudioExportService() override;

    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    // Message thread. A pad outside 0..15, a track outside -1..11 or a tempo that is not a
    // positive number fail at once with "Failed"; "Empty" and "Muted" come at once too.
    void requestExport(int beat, int track, bool withSends);
    // Drops every queued job silently; the job rendering now still finishes (mix listeners hear
    // onDidFinishExport) but its file or failure is no longer reported.
    void cancelQueuedExports();

    juce::File exportFileFor(int beat, const std::string& stem, const char* extension);
    static std::string stemName(int track, bool withSends);
    static juce::File getExportsFolder();
    juce::File _beatFolder(int beat) const { return padFolders->beatFolder(beat); }
    juce::String _skipReason(int beat, int track) const;

    PadAudioFolders& getPadFolders() noexcept { return *padFolders; }
    AudioExportProcessService& getProcessService() noexcept { return *processService; }
    // Whether a job renders now (message thread).
    bool isRendering() const noexcept { return currentJob.has_value(); }
    int queuedJobs() const noexcept { return (int) jobQueue.size(); }

    // Message thread
    void handleAsyncUpdate() override;

    // Project notifications: after a whole project was loaded, each pad's stored rendered audio
    // is copied into its pad folder as "original.wav" and "current.wav".
    void onDidChangeTrackStates() override {}
    void onDidSetProjectState() override;

    // Load-time copies still running; the destructor waits for them too, at most its time-out.
    void waitForPadFolderCopies() { copyTasks.waitForAll(-1); }

    // How long a new job waits for the previous render to end, and the destructor for a render.
    static constexpr int renderThreadWaitMs = 5000;
    static constexpr int renderStopTimeoutMs = 4000;

private:
    void _startNextJob();
    // Starts the render thread on the job; false when no thread could be started.
    bool startRender(std::shared_ptr<const ExportSnapshot> snapshot);
    bool tempoIsUsable() const;
    template <typename Call>
    void notify(Call&& call);

    QuillonAudioProcessor& processor;
    ProjectStateService& projectState;
    std::shared_ptr<PadAudioFolders> padFolders;
    std::shared_ptr<ExportRenderer> renderer;
    std::unique_ptr<AudioExportProcessService> processService;

    std::vector<Listener*> listeners;
    RecursivePriorityMutex listenerLock;

    // Set by the render through the link before the update: whether it wrote the file, and what a
    // failure says.
    std::atomic<bool> succeeded { false };
    std::mutex failureLock;
    juce::String failureText { kExportFailed };

    std::deque<ExportJob> jobQueue;
    std::optional<ExportJob> currentJob;
    int requestNumber = 0;

    DetachedTasks copyTasks;
    DetachableThread renderThread;
    OwnerLink<AudioExportService> link { *this };

    JUCE_DECLARE_NON_COPYABLE(AudioExportService)
};
} // namespace quillon

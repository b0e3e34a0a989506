/*
 * Exports whole pads or single tracks to WAV files, one render at a time on a background thread. A
 * request is checked and queued; _startNextJob takes jobs in order, checks them again, copies what
 * the render needs into a snapshot and starts the thread. The thread leaves its outcome in
 * succeeded and failureText and triggers an async update, which tells the listeners and starts the
 * next job. currentJob marks the job under way from its start until that update. When a project is
 * set, its stored renders are also copied into the pad folders.
 */
#include "export/AudioExportService.h"

#include <cmath>
#include <mutex>

#include "engine/processor/QuillonAudioProcessor.h"
#include "export/AudioExportProcessService.h"
#include "export/ExportFiles.h"
#include "export/ExportNaming.h"
#include "export/OfflineExportRenderer.h"
#include "export/WholeExportFile.h"

namespace quillon
{
AudioExportService::AudioExportService(QuillonAudioProcessor& p, ProjectStateService& project)
    : AudioExportService(p, project, nullptr)
{
}

// The renderer is kept as a shared_ptr because a render thread holds its own share. The process
// service needs a path from padFolders, so those come first, and listening starts last, when all
// members are ready for a callback.
AudioExportService::AudioExportService(QuillonAudioProcessor& p, ProjectStateService& project,
                                       std::unique_ptr<ExportRenderer> customRenderer)
    : processor(p), projectState(project), padFolders(std::make_shared<PadAudioFolders>()),
      renderer(std::move(customRenderer))
{
    if (renderer == nullptr)
        renderer = std::make_shared<OfflineExportRenderer>(processor);
    processService = std::make_unique<AudioExportProcessService>(processor, padFolders->processedFile());
    projectState.addListener(this);
}

AudioExportService::~AudioExportService()
{
    // Done first, so a project change cannot launch new copies while the waits below go on.
    projectState.removeListener(this);
    cancelPendingUpdate();
    // The render checks for this every control period, so the wait is short unless a read is stuck
    // in the kernel; a killed thread would leave the offline engine and its lock in an unknown
    // state, so such a render is left to end alone. The copies share the pad folders and the
    // processing run its own state; one stuck on a stalled disk is left like the render. All wait
    // out one time-out together, each stopped from the start.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) renderStopTimeoutMs;
    // The signed difference stays right when the 32-bit counter wraps round. A passed deadline
    // gives 0: with a deadline of 1000 and a clock at 1300 the difference is -300, so the
    // remaining waits no longer block.
    const auto remaining = [deadline] { return juce::jmax(0, (int) (deadline - juce::Time::getMillisecondCounter())); };
    renderThread.signalStop();
    processService->signalThreadShouldExit();
    renderThread.waitForExit(remaining());
    link.cut();
    copyTasks.waitThenLeave(remaining());
    processService->leaveRun(remaining());
    // Its destructor does not wait again, because leaveRun has already been called.
    processService.reset();
}

// The list does not own its listeners, so each must be removed before it is destroyed. One added
// twice is called twice, and removeListener takes out both entries.
void AudioExportService::addListener(Listener* listener)
{
    const std::lock_guard<RecursivePriorityMutex> lock(listenerLock);
    listeners.push_back(listener);
}

void AudioExportService::removeListener(Listener* listener)
{
    const std::lock_guard<RecursivePriorityMutex> lock(listenerLock);
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

// Listeners run with the lock held, and the size is read anew at each step, so a removal during a
// call cannot carry the index past the end.
template <typename Call>
void AudioExportService::notify(Call&& call)
{
    const std::lock_guard<RecursivePriorityMutex> lock(listenerLock);
    // By index: a listener may remove itself or others while it is called.
    for (size_t i = 0; i < listeners.size(); ++i)
        call(*listeners[i]);
}

std::string AudioExportService::stemName(int track, bool withSends) { return quillon::stemName(track, withSends); }

juce::File AudioExportService::getExportsFolder() { return quillon::getExportsFolder(); }

juce::File AudioExportService::exportFileFor(int beat, const std::string& stem, const char* extension)
{
    return quillon::exportFileFor(processor, beat, stem, extension);
}

// An empty text means the export may go ahead. The pad number is checked first because it is then
// used to look up the beat slot.
juce::String AudioExportService::_skipReason(int beat, int track) const
{
    if (! ProjectStateService::isPad(beat))
        return "Empty";
    return exportSkipReason(projectState.getBeatSlot(beat).tracks, exportBarRange(projectState, beat),
                            projectState.getMutedTracks(), track);
}

bool AudioExportService::tempoIsUsable() const
{
    const double tempo = processor.getTempo();
    return std::isfinite(tempo) && tempo > 0.0;
}

// Accepts tracks from -1, the whole pad, to kNumTracks - 1. A refused request, or one whose whole
// file already exists, is answered through the listeners before this returns; only the others
// enter the queue.
void AudioExportService::requestExport(int beat, int track, bool withSends)
{
    if (! ProjectStateService::isPad(beat) || track < -1 || track >= kNumTracks || ! tempoIsUsable())
    {
        notify([&](Listener& l) { l.onDidFailExport(beat, track, "Failed"); });
        return;
    }

    const auto reason = _skipReason(beat, track);
    if (reason.isNotEmpty())
    {
        notify([&](Listener& l) { l.onDidFailExport(beat, track, reason); });
        return;
    }

    const auto file = exportFileFor(beat, jobStemName(track, withSends), ".wav");
    if (isWholeExportFile(file))
    {
        const auto path = file.getFullPathName();
        notify([&](Listener& l) { l.onDidExportFile(beat, track, path); });
        return;
    }

    // The job carries the current request number, which later shows whether it was cancelled.
    jobQueue.push_back({ beat, track, withSends, file.getFullPathName(), requestNumber });
    _startNextJob();
}

// Does not stop a render under way; it only makes its number old. A job stamped 3 finds the number
// at 4 when it ends, so its file or failure is not reported.
void AudioExportService::cancelQueuedExports()
{
    jobQueue.clear();
    ++requestNumber;
}

// Goes through the queue until one job has started or none is left; jobs that fail a check are
// reported and passed over.
void AudioExportService::_startNextJob()
{
    if (currentJob.has_value())
        return;

    while (! jobQueue.empty())
    {
        // Copied out and removed before any listener is called, so a cancel made from a callback
        // cannot destroy the job in use.
        auto job = jobQueue.front();
        jobQueue.pop_front();

        // Tempo, file name and skip reason were checked at the request, but they may have changed
        // while the job waited.
        if (! tempoIsUsable())
        {
            notify([&](Listener& l) { l.onDidFailExport(job.beat, job.track, "Failed"); });
            continue;
        }

        const auto file = exportFileFor(job.beat, jobStemName(job.track, job.withSends), ".wav");
        job.file = file.getFullPathName();
        if (isWholeExportFile(file))
        {
            notify([&](Listener& l) { l.onDidExportFile(job.beat, job.track, job.file); });
            continue;
        }

        const auto reason = _skipReason(job.beat, job.track);
        if (reason.isNotEmpty())
        {
            notify([&](Listener& l) { l.onDidFailExport(job.beat, job.track, reason); });
            continue;
        }

        // The thread triggered the update as its last act, so it is ending; should it still be
        // alive after the wait, the job fails rather than waiting for ever.
        if (renderThread.isRunning() && ! renderThread.waitForExit(renderThreadWaitMs))
        {
            notify([&](Listener& l) { l.onDidFailExport(job.beat, job.track, "Failed"); });
            continue;
        }

        // Taken here and not on the render thread, so later edits to the project do not reach a
        // render that has begun.
        auto snapshot = std::make_shared<ExportSnapshot>(takeExportSnapshot(projectState, job, processor.getTempo()));
        for (int t = 0; t < kNumTracks; ++t)
            snapshot->samples[(size_t) t] = trackSampleSource(processor, t);
        snapshot->mix = takeExportMixSettings(processor, snapshot->isStem && ! snapshot->withSends);
        // The outcome starts as a failure with the general text, so a thread that fails to start
        // is reported properly.
        succeeded = false;
        {
            const std::lock_guard<std::mutex> lock(failureLock);
            failureText = kExportFailed;
        }
        currentJob = job;

        if (job.track < 0)
            notify([](Listener& l) { l.onDidStartExport(); });

        // A failed start takes the same way as a finished render: the update clears currentJob,
        // reports the failure and goes on to the next job.
        if (! startRender(std::move(snapshot)))
        {
            succeeded = false;
            triggerAsyncUpdate();
        }
        return;
    }
}

bool AudioExportService::startRender(std::shared_ptr<const ExportSnapshot> snapshot)
{
    // Everything the render uses is shared or copied: it may outlive the service.
    return renderThread.start([renderer = renderer, folders = padFolders, snapshot = std::move(snapshot), link = link,
                               hold = processor.preloadTasks.holdOpen()] {
        juce::Thread::setCurrentThreadName("com.ostrel.quillonmachine.AudioExportService");
        // Starts as a failure, so a missing renderer also fails the job.
        auto rendered = exportFailure();
        try
        {
            if (renderer != nullptr)
                rendered = renderer->render(*snapshot, *folders, *juce::Thread::getCurrentThread());
        }
        catch (...)
        {
            // Out of memory or a failing writer: the job fails like one whose file cannot be written.
            rendered = exportFailure();
        }
        // The function refers to the local `rendered`, so it must run before this thread's
        // function returns. Both outcome members are set before the update is triggered, because
        // the update reads them.
        link.call([&rendered](AudioExportService& service) {
            {
                const std::lock_guard<std::mutex> lock(service.failureLock);
                service.failureText = rendered.getErrorMessage();
            }
            service.succeeded = rendered.wasOk();
            service.triggerAsyncUpdate();
        });
    });
}

void AudioExportService::handleAsyncUpdate()
{
    // An update that finds no job under way has nothing to report.
    if (! currentJob.has_value())
        return;

    // Copied before the reset because the rest of the method still needs the job.
    const auto job = *currentJob;
    currentJob.reset();

    if (job.track < 0)
        notify([](Listener& l) { l.onDidFinishExport(); });

    // A cancelled whole-pad job has still sent onDidFinishExport above, so each start is matched
    // by a finish; only its result is held back.
    if (job.requestNumber == requestNumber)
    {
        const juce::File file(job.file);
        if (succeeded && file.existsAsFile())
            notify([&](Listener& l) { l.onDidExportFile(job.beat, job.track, job.file); });
        else
        {
            // Covers a render that reported success but left no file: its own error text would be
            // empty.
            juce::String reason = kExportFailed;
            if (! succeeded)
            {
                const std::lock_guard<std::mutex> lock(failureLock);
                reason = failureText;
            }
            notify([&](Listener& l) { l.onDidFailExport(job.beat, job.track, reason); });
        }
    }

    // Also reached after a cancelled job, so requests made since the cancel get their turn.
    _startNextJob();
}

// Gives each pad with an existing stored render the same audio as original.wav and current.wav, so
// a revert leads back to that render. Pads without one keep what their folder holds.
void AudioExportService::onDidSetProjectState()
{
    for (int n = 0; n < kNumPads; ++n)
    {
        const juce::File stored(projectState.renderedBeatFiles[(size_t) n]);
        if (projectState.renderedBeatFiles[(size_t) n].isEmpty() || ! stored.existsAsFile())
            continue;

        // Everything is captured by value or shared, since a copy may outlast the service. The
        // pad's lock keeps two copies for the same pad from mixing when projects are set in quick
        // succession.
        copyTasks.launch([folders = padFolders, n, stored] {
            const std::lock_guard<std::mutex> lock(folders->lockFor(n));
            if (! folders->makeBeatFolder(n))
                return;
            const auto folder = folders->beatFolder(n);
            for (const char* name : { "original.wav", "current.wav" })
            {
                const auto copy = folder.getChildFile(name);
                copy.deleteFile();
                stored.copyFileTo(copy);
            }
        });
    }
}
} // namespace quillon

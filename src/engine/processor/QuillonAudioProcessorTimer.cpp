// The processor's 33 ms message-thread tick, from one timer the process's instances share: what the
// audio thread handed back is freed, the project and the host follow what the sequencer did, waiting
// sample loads are tried again, and the host's Swing reaches the project.
#include "engine/processor/QuillonAudioProcessor.h"

namespace
{
using ProjectService = quillon::ProjectStateService;

// A pad plays rendered audio when its file is an existing file (not a folder).
bool namesExistingFile(const juce::String& path)
{
    return path.isNotEmpty() && juce::File::isAbsolutePath(path) && juce::File(path).existsAsFile();
}
} // namespace

void QuillonAudioProcessor::timerCallback()
{
    // Every step first checks, without a lock, whether it has anything to do: every idle instance
    // is ticked 30 times a second.
    bool worked = freeRetiredPreviewClips();
    worked |= engineHost.liveEngine.freeRetiredSampleTables();
    worked |= followPlayerEvents();
    worked |= trackSamples.retryPendingSampleLoads();
    worked |= mirrorSwingParameter();
    worked |= engineHost.finishPendingStart();
    // Settings are saved behind the user's back: a failure is told in the window's message line.
    if (const auto failure = settings.takeSaveFailure(); failure.isNotEmpty())
    {
        projectState->setMessageLabel("Couldn't save the settings: " + failure + ".");
        worked = true;
    }

    if (engineMirror.resendAllBeatFX)
    {
        worked = true;
        engineMirror.resendAllBeatFX = false;
        for (int b = 0; b < quillon::kNumPads; ++b)
            engineMirror.sendBeatFX(b);
    }
    if (worked)
        ++timerTicksWithWork;
}

bool QuillonAudioProcessor::followPlayerEvents()
{
    // Only the latest switch is followed: moving "Pad" through pads the sequencer has already left
    // would reach the audio thread as requests to go back to them.
    bool followed = false;
    const int switchedBeat = takePlayerEvents(followed);
    if (switchedBeat >= 0)
        followSwitchedBeat(switchedBeat);
    return followed;
}

int QuillonAudioProcessor::takePlayerEvents(bool& tookAny)
{
    int switchedBeat = -1;
    while (auto* event = engineHost.playerEventQueue.peek())
    {
        tookAny = true;
        const auto e = *event;
        engineHost.playerEventQueue.pop();
        if (e.kind == quillon::PlayerEvent::SwitchedBeat)
            switchedBeat = e.beat;
        else if (e.kind == quillon::PlayerEvent::VariationWanted)
            preparePlayingBeat(e.beat);
    }
    return switchedBeat;
}

void QuillonAudioProcessor::followSwitchedBeat(int beat)
{
    if (! ProjectService::isPad(beat))
        return;

    if (auto* pad = parameters.pad; pad != nullptr && pad->get() != beat + 1)
    {
        // Written first, so that the audio thread recognises the change as its own and does not
        // cue the pad a second time.
        expectedPadIndex.store(beat);
        pad->beginChangeGesture();
        if (pad->get() != beat + 1)
            *pad = beat + 1;
        pad->endChangeGesture();
    }

    if (beat == projectState->getSelectedBeat())
        return;

    projectState->setSelectedBeat(beat);
    if (padChangeCallback)
        padChangeCallback(beat, namesExistingFile(projectState->renderedBeatFiles[(size_t) beat]));
}

bool QuillonAudioProcessor::mirrorSwingParameter()
{
    if (parameters.swing == nullptr)
        return false;

    const double swing = juce::jlimit(0.0, 1.0, (double) parameters.swing->get());
    if (swing == projectState->swingAmount)
        return false;

    projectState->swingAmount = swing;
    projectState->notifySwingChanged();
    return true;
}

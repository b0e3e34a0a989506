// The processor's 33 ms message-thread timer: what the audio thread handed back is freed, the
// project and the host follow what the sequencer did, waiting sample loads are tried again, and the
// host's Swing reaches the project.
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
    freeRetiredPreviewClips();
    engineHost.liveEngine.freeRetiredSampleTables();
    followPlayerEvents();
    trackSamples.retryPendingSampleLoads();
    mirrorSwingParameter();
    // Settings are saved behind the user's back: a failure is told in the window's message line.
    if (const auto failure = settings.takeSaveFailure(); failure.isNotEmpty())
        projectState->setMessageLabel("Couldn't save the settings: " + failure + ".");

    if (engineMirror.resendAllBeatFX)
    {
        engineMirror.resendAllBeatFX = false;
        for (int b = 0; b < quillon::kNumPads; ++b)
            engineMirror.sendBeatFX(b);
    }
}

void QuillonAudioProcessor::followPlayerEvents()
{
    // Only the latest switch is followed: moving "Pad" through pads the sequencer has already left
    // would reach the audio thread as requests to go back to them.
    int switchedBeat = -1;
    while (auto* event = engineHost.playerEventQueue.peek())
    {
        const auto e = *event;
        engineHost.playerEventQueue.pop();
        if (e.kind == quillon::PlayerEvent::SwitchedBeat)
            switchedBeat = e.beat;
        else if (e.kind == quillon::PlayerEvent::VariationWanted)
            preparePlayingBeat(e.beat);
    }
    if (switchedBeat >= 0)
        followSwitchedBeat(switchedBeat);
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

void QuillonAudioProcessor::mirrorSwingParameter()
{
    if (parameters.swing == nullptr)
        return;

    const double swing = juce::jlimit(0.0, 1.0, (double) parameters.swing->get());
    if (swing == projectState->swingAmount)
        return;

    projectState->swingAmount = swing;
    projectState->notifySwingChanged();
}

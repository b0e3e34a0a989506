// Scenes of the instrument area in the editor: its three pages, a MIDI-routed track and the sample
// list popup.
#include <memory>

#include "Scenes.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "ui/editor/MorvaneAudioProcessorEditor.h"

namespace quillon::snapshot
{
namespace
{
// Track 3 (CLAP) sends MIDI and has a note sounding, track 5 (O HAT) is locked in the kit.
QuillonAudioProcessor& instrumentProcessor()
{
    // Shared by the six scenes and set up once; what differs between them is set in
    // instrumentScene.
    static auto instance = [] {
        auto p = std::make_unique<QuillonAudioProcessor>();
        p->projectState->setTrackMidiRouted(3, true);
        p->kitActions.kitTrackLocked[5] = true;
        // Track 2 is the one that most of the scenes below open.
        p->selectKitSample(2, 2);
        return p;
    }();
    return *instance;
}

// Captures the track and the arrange function by value, since the scene is painted long after this
// call has returned.
Scene instrumentScene(const juce::String& name, int track, std::function<void(InstrumentContainerView&)> arrange)
{
    return { name, 1074, 563, [track, arrange](juce::Graphics& g) {
                auto& processor = instrumentProcessor();
                // Set for every scene and before the editor is built, because the shared processor
                // still holds the previous scene's track.
                processor.selectedInstrument = track;
                MorvaneAudioProcessorEditor editor(processor);
                auto& root = *editor.getRootView();
                // Silent state change, then the handler by hand, so the instrument area opens
                // exactly once.
                root._instrumentToggleButton.setToggleState(true, juce::dontSendNotification);
                root._instrumentToggleButton.onClick();
                auto& area = root._instrumentView;
                // The flag is up only around this one tick, which is how the thumbnails get to see
                // track 3 sounding without any audio running. It is lowered at once so the shared
                // processor does not keep it.
                processor.player.sounding[3].store(true);
                area.thumbnails.timerCallback();
                processor.player.sounding[3].store(false);
                // Runs with the area already open, so a page or popup can be switched on top of
                // it.
                if (arrange)
                    arrange(area);
                paintAt(g, editor, 0, 0);
                area.thumbnails.stopTimer();
            } };
}

const SceneRegistration instrumentScenesRegistration({
    instrumentScene("instrument-sound", 2, {}),
    instrumentScene("instrument-sound-midi-track", 3, {}),
    instrumentScene("instrument-sends", 2, [](InstrumentContainerView& area) { area.sendsButton.onClick(); }),
    instrumentScene("instrument-lfo", 2, [](InstrumentContainerView& area) { area.lfoButton.onClick(); }),
    instrumentScene("instrument-lfo-assign", 2, [](InstrumentContainerView& area) { area.lfoPanel.onAssign(2); }),
    instrumentScene("instrument-sample-list", 2, [](InstrumentContainerView& area) { area.sampleLabel.onClick(); }),
});
} // namespace
} // namespace quillon::snapshot

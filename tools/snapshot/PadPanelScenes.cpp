// Scenes of the three panels below the pads and of the pitch selector.
#include <memory>

#include "Scenes.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "ui/beateditor/panels/MasterStripView.h"
#include "ui/beateditor/panels/PadNotePanel.h"
#include "ui/beateditor/panels/PitchSelectorView.h"
#include "ui/beateditor/panels/SetTrackSwings.h"
#include "ui/beateditor/panels/SwingTracksPanel.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::snapshot
{
namespace
{
// Swing at 66% on all tracks but the toms, an EQ tilt, punch, and pad 6 sharing pad 3's note.
QuillonAudioProcessor& panelProcessor()
{
    // Built once and kept, so the panel scenes share this project in both themes. What one scene
    // changes in it, the next one sees.
    static auto instance = [] {
        auto p = std::make_unique<QuillonAudioProcessor>();
        // Takes the value in the parameter's own units and converts it to the 0 to 1 range the
        // host call expects. The id must name an existing parameter, as the pointer is used
        // unchecked.
        const auto set = [&p](const char* id, float plain) {
            auto* parameter = p->parameterState.getParameter(id);
            parameter->setValueNotifyingHost(parameter->convertTo0to1(plain));
        };
        set("Swing", 0.64f);
        set("MasterLow", 3.5f);
        set("MasterHigh", -2.0f);
        set("MasterPunch", 0.4f);
        auto& project = *p->projectState;
        // The project holds a swing amount beside the Swing parameter, so both get the same value.
        project.swingAmount = 0.64;
        setTrackSwings(project, { 6, 7, 8 }, false);
        // Pads count from 0 here and from 1 in the captions: index 5 is pad 6. Note 38 is D1 where
        // note 60 is C3.
        project.setBeatPitch(5, 38);
        return p;
    }();
    return *instance;
}

void paintMasterStrip(juce::Graphics& g)
{
    g.fillAll(theme::Palette::windowBackground);
    label(g, "master strip: swing 66%, low +3.5 dB, high -2.0 dB, punch 40%", 16, 8);
    MasterStripView strip(panelProcessor());
    strip.setSize(452, 82);
    paintAt(g, strip, 16, 28);
}

void paintSwingPanel(juce::Graphics& g)
{
    g.fillAll(theme::Palette::windowBackground);
    label(g, "swing tracks: the three toms play straight", 16, 8);
    auto& processor = panelProcessor();
    SwingTracksPanel panel(*processor.projectState);
    panel.setSize(452, 82);
    panel.refresh();
    paintAt(g, panel, 16, 28);
}

void paintPadNotePanel(juce::Graphics& g)
{
    g.fillAll(theme::Palette::windowBackground);
    label(g, "pad 3 learning; pad 6 shares its note D1, the other pads dotted", 16, 8);
    auto& processor = panelProcessor();
    PadNotePanel panel(processor, *processor.projectState);
    panel.setSize(452, 82);
    // Index 2 is pad 3. The panel is painted twice, and this opening gives the first picture its
    // learning state.
    panel.openForPad(2);
    paintAt(g, panel, 16, 28);
    label(g, "after a key click: learning off", 16, 120);
    // Calls the keyboard's callback directly in place of a mouse click. The key is the D1 that
    // pads 3 and 6 share, so the second picture differs by the end of learning, not by a new note.
    panel.keyboard.onNoteDown(38);
    paintAt(g, panel, 16, 140);
    panel.close();
}

void paintPitchSelector(juce::Graphics& g)
{
    g.fillAll(theme::Palette::windowBackground);
    label(g, "pitch selector of the CLAP track", 16, 8);
    auto& processor = panelProcessor();
    PitchSelectorView selector(processor, *processor.projectState, PitchSelectorView::Mode::track, 3, {}, 0x103);
    selector.setSize(pitchSelectorWidth, pitchSelectorHeight);
    paintAt(g, selector, 16, 28);
}

// The sizes follow the layout: 28 + 82 + 10 gives the height 120, and the second panel at 140
// gives 140 + 82 + 10 = 232.
const SceneRegistration padPanelScenesRegistration({
    { "pad-panel-master-strip", 484, 120, paintMasterStrip },
    { "pad-panel-swing-tracks", 484, 120, paintSwingPanel },
    { "pad-panel-pad-note", 484, 232, paintPadNotePanel },
    { "pitch-selector", 320, 150, paintPitchSelector },
});
} // namespace
} // namespace quillon::snapshot

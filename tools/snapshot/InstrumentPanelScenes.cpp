// Scenes of the instrument area's FX and MOD pages.
#include <memory>

#include "Scenes.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "ui/instrument/GlobalFXPanelView.h"
#include "ui/instrument/LfoPanelView.h"
#include "ui/shell/theme/CustomLookAndFeel.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::snapshot
{
namespace
{
// Both pages are painted from this one processor. They can share it because one scene sets only
// LFO parameters and the other only send parameters.
QuillonAudioProcessor& panelProcessor()
{
    static auto instance = std::make_unique<QuillonAudioProcessor>();
    return *instance;
}

// Takes a value in the parameter's own units and converts it to the 0..1 that the setter expects.
// On a linear range of 0..10, a plain 5 would be passed on as 0.5. The pointer is used unchecked,
// so it must not be null.
void set(juce::RangedAudioParameter* parameter, float plainValue)
{
    parameter->setValueNotifyingHost(parameter->convertTo0to1(plainValue));
}

void paintLfoPanel(juce::Graphics& g)
{
    auto& processor = panelProcessor();
    auto& p = processor.parameters;
    // LFO 1 on SNARE Send 1, LFO 3 on CABASA Attack with the Random shape, LFO 6 on KICK Pitch.
    const struct
    {
        // The lfo field is a zero-based index, while track is one higher than the track index used
        // elsewhere: SNARE is 3 here and KICK is 1.
        int lfo, track, target, shape;
        float depth;
    } assigned[] = {
        { 0, 3, 7, 0, 0.25f },
        { 2, 12, 10, 4, 1.0f },
        { 5, 1, 0, 2, 0.6f },
    };
    for (const auto& a : assigned)
    {
        set(p.lfoTrack[(size_t) a.lfo], (float) a.track);
        set(p.lfoTarget[(size_t) a.lfo], (float) a.target);
        set(p.lfoShape[(size_t) a.lfo], (float) a.shape);
        set(p.lfoDepth[(size_t) a.lfo], a.depth);
    }
    set(p.lfoRate[2], 0.0f);

    // Declared before the panel so that it is destroyed after it; a look-and-feel must outlive the
    // components using it.
    CustomLookAndFeel look;
    LfoPanelView panel(processor, look);
    // Keeps timer callbacks from changing the panel between here and the painting.
    panel.stopTimer();
    panel.setSize(452, 308);
    label(g, "MOD page: LFO 1, 3 and 6 with targets, 3 Random at 1/16", 16, 4);
    paintAt(g, panel, 16, 24);
}

// Parameter indices are zero-based, so index 0 is bus 1. The values are set before the panel is
// built, which lets it start from them.
void paintSendsPanel(juce::Graphics& g)
{
    auto& processor = panelProcessor();
    auto& p = processor.parameters;
    // Bus 1: Room into Tape echo; bus 2: Resonator at C3, slot 2 off; bus 3: Delay into Ring mod, cuts set.
    set(p.sendSlotEffect[0], 5.0f);
    set(p.sendSlotA[0], 0.555556f);
    set(p.sendSlotB[0], 0.8f);
    set(p.sendEffect[1], 7.0f);
    set(p.sendA[1], 0.333333f);
    set(p.sendVolume[1], -40.0f);
    set(p.sendSlotEffect[2], 16.0f);
    set(p.sendSlotA[2], 0.559823f);
    set(p.sendLowCut[2], 0.5f);
    set(p.sendHighCut[2], 0.5f);
    set(p.sendSlotVolume[2], -6.5f);

    CustomLookAndFeel look;
    GlobalFXPanelView panel(processor, look);
    panel.setSize(452, 308);
    label(g, "FX page: Tape echo after Room; slot 2 off; cuts on bus 3", 16, 4);
    paintAt(g, panel, 16, 24);
}

// The 484 width is the 452 panel plus 16 on both sides.
const SceneRegistration instrumentPanelScenesRegistration({
    { "lfo-panel", 484, 348, paintLfoPanel },
    { "send-fx-panel", 484, 348, paintSendsPanel },
});
} // namespace
} // namespace quillon::snapshot

// Scenes of the widget kit: buttons, selectors, the Generate button, knobs, the meter and the
// export overlay.
#include <memory>

#include "Scenes.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Sizes.h"
#include "ui/editor/export/WaveformExportOverlay.h"
#include "ui/shell/theme/ComponentFlags.h"
#include "ui/shell/widgets/GenerateButton.h"
#include "ui/shell/widgets/GroupPanel.h"
#include "ui/shell/widgets/IconButton.h"
#include "ui/shell/widgets/KnobStyleButton.h"
#include "ui/shell/widgets/LayerSelectorView.h"
#include "ui/shell/widgets/ParameterSliderView.h"
#include "ui/shell/widgets/PngIconButton.h"
#include "ui/shell/widgets/ProjectImages.h"
#include "ui/shell/widgets/SegmentedSelectorView.h"
#include "ui/shell/widgets/VolumeMeterView.h"

namespace quillon::snapshot
{
namespace
{
// Paints the widgets in fixed states, without mouse input or running animation. Hover is passed to
// paintButton as an argument or set as a field, and values that a timer would move are set by
// hand. The buttons, selectors and overlay stand alone, while the knobs and the meter share one
// processor. The icons are SVG fragments that name currentColor rather than a colour of their own.
constexpr const char* undoIcon =
    "<path d=\"M9 14L4 9l5-5\" stroke=\"currentColor\" stroke-width=\"2\" fill=\"none\" "
    "stroke-linecap=\"round\" stroke-linejoin=\"round\"/><path d=\"M4 9h10.5a5.5 5.5 0 0 1 0 "
    "11H11\" stroke=\"currentColor\" stroke-width=\"2\" fill=\"none\" stroke-linecap=\"round\"/>";
constexpr const char* playIcon = "<path d=\"M8 5.5v13a.8.8 0 0 0 1.2.7l10.4-6.5a.8.8 0 0 0 0-1.4L9.2 4.8A.8.8 0 0 0 8 "
                                 "5.5z\" fill=\"currentColor\"/>";
constexpr const char* stopIcon = "<rect x=\"6\" y=\"6\" width=\"12\" height=\"12\" rx=\"2\" fill=\"currentColor\"/>";
constexpr const char* crossIcon = "<path d=\"M7 7l10 10M17 7L7 17\" stroke=\"currentColor\" stroke-width=\"2\" "
                                  "fill=\"none\" stroke-linecap=\"round\"/>";

// The one processor the knob and meter scenes share, built on first use.
QuillonAudioProcessor& processor()
{
    static auto instance = std::make_unique<QuillonAudioProcessor>();
    return *instance;
}

// The selectors are given a delegate pointer, and this one ignores what is chosen.
struct NoDelegate : SegmentedSelectorViewDelegate
{
    void onDidSelectSegment(int, SegmentedSelectorView*) override {}
};

void paintIconButtons(juce::Graphics& g)
{
    label(g, "icon buttons: rest, hovered, on (plain, accent), round, disabled, spinning", 16, 8);
    int x = 16;
    // Paints a button at x and moves x on by 44, its 32 px and a gap of 12. The saved state ends
    // with each call, so every shift starts from the scene's own origin.
    const auto add = [&](theme::IconButton& button, bool highlighted) {
        button.setSize(32, 32);
        const juce::Graphics::ScopedSaveState state(g);
        g.setOrigin(x, 28);
        button.paintButton(g, highlighted, false);
        x += 44;
    };
    theme::IconButton rest("undo", undoIcon), hovered("undo", undoIcon);
    add(rest, false);
    add(hovered, true);
    theme::IconButton plainOn("play", playIcon, stopIcon), accentOn("play", playIcon, stopIcon);
    for (auto* b : { &plainOn, &accentOn })
    {
        b->setClickingTogglesState(true);
        b->setToggleState(true, juce::dontSendNotification);
    }
    // The two buttons are set up alike but for this field, so the pictures show just its effect.
    accentOn.accentOnState = true;
    add(plainOn, false);
    add(accentOn, false);
    theme::IconButton round("play", playIcon);
    round.roundShape = true;
    add(round, true);
    theme::IconButton disabled("undo", undoIcon);
    disabled.setEnabled(false);
    // Painted with hover requested, to show how a disabled button answers it.
    add(disabled, true);
    theme::IconButton spinning("export", undoIcon);
    // A fixed angle stands for one frame of the spin.
    spinning.rotation = 0.8f;
    add(spinning, false);

    label(g, "cap buttons: off, hovered, on, accent on, round, icon, drop-down, disabled", 16, 76);
    x = 16;
    // Widths differ here, so x moves by the width and 10: "STEP" lies at 16, "PARAM" at 76 and
    // "LOCK" at 142.
    const auto addCap = [&](KnobStyleButton& button, bool highlighted, int width) {
        button.setSize(width, 22);
        const juce::Graphics::ScopedSaveState state(g);
        g.setOrigin(x, 96);
        button.paintButton(g, highlighted, false);
        x += width + 10;
    };
    KnobStyleButton off("STEP"), hover("PARAM"), on("LOCK"), accent("SYNC"), round2("FX"), icon("x"), drop("Sine"),
        dis("MOTIONS");
    on.setToggleState(true, juce::dontSendNotification);
    accent.setToggleState(true, juce::dontSendNotification);
    accent.accentOnState = true;
    // This button combines the accent with the round shape; the next one has the shape alone.
    accent.roundShape = true;
    round2.roundShape = true;
    icon.icon = theme::SvgIcon(crossIcon);
    drop.showsDropDownArrow = true;
    dis.setEnabled(false);
    addCap(off, false, 50);
    addCap(hover, true, 56);
    addCap(on, false, 50);
    addCap(accent, false, 56);
    addCap(round2, false, 40);
    addCap(icon, false, 24);
    addCap(drop, false, 70);
    addCap(dis, false, 70);

    label(g, "Generate: idle, running with a second line, hovered", 16, 134);
    x = 16;
    for (int i = 0; i < 3; ++i)
    {
        GenerateButton button;
        // With the timer stopped, the angle set below stays and each run gives the same picture.
        button.stopTimer();
        button.setSize(190, 44);
        if (i == 1)
        {
            // Comes before the fields below, so that the angle and both texts set there are the
            // ones painted, whatever this call does to them.
            button.setRunning(true);
            button.spinAngle = 0.6f;
            button.subtitle = "Notes on 12 tracks";
            button.title = "Generating";
        }
        const juce::Graphics::ScopedSaveState state(g);
        g.setOrigin(x, 154);
        button.paintButton(g, i == 2, false);
        x += 206;
    }

    label(g, "group panel, highlighted, wordmark, export images, status plate", 16, 210);
    theme::GroupPanel panel, highlighted;
    panel.setSize(200, 42);
    highlighted.setSize(200, 42);
    highlighted.setHighlighted(true);
    paintAt(g, panel, 16, 230);
    paintAt(g, highlighted, 226, 230);
    theme::Wordmark wordmark;
    wordmark.image = images::wordmarkMask();
    wordmark.setSize(135, 30);
    paintAt(g, wordmark, 440, 236);
    PngIconButton exportButton("export", images::audioExportView(false), images::audioExportView(true));
    exportButton.setSize(62, 62);
    paintAt(g, exportButton, 16, 284);
    // The same button is painted twice, now switched on; it was given one image for each state.
    exportButton.setToggleState(true, juce::dontSendNotification);
    paintAt(g, exportButton, 90, 284);
    StaticPngIconButton plate("messageLabel", images::messageLabelBackground());
    plate.setSize(302, 62);
    paintAt(g, plate, 170, 284);
}

void paintSelectors(juce::Graphics& g)
{
    // Declared before the selectors that point to it, so it is destroyed after them.
    NoDelegate delegate;
    label(g, "segmented selectors: target Notes, density Mid, none selected", 16, 8);
    SegmentedSelectorView target("Notes", "Locks", "FX", &delegate, "", { 0, 1, 2 });
    // The numbers are the values behind the segments in order: Low is 0, Mid 2 and High 1. That is
    // why showValue(2) below selects Mid and not High.
    SegmentedSelectorView density("Low", "Mid", "High", &delegate, "", { 0, 2, 1 });
    SegmentedSelectorView none("Low", "Mid", "High", &delegate, "", { 0, 2, 1 });
    target.showValue(0);
    density.showValue(2);
    int x = 16;
    for (auto* s : { &target, &density, &none })
    {
        s->setSize(150, 30);
        paintAt(g, *s, x, 28);
        x += 166;
    }
    label(g, "layer chips: Notes and FX on; the FX layer held", 16, 72);
    LayerSelectorView chips, held;
    // The mask has one bit for each chip: 5 is binary 101, so the first and third, Notes and FX,
    // are on and the middle one is off.
    chips.showMask(5);
    held.showMask(5);
    // Chip 2 is FX, counted from 0. Only this second view gets the flag, so the two can be
    // compared.
    theme::setFlag(held.chips[2], theme::flags::allHeld, true);
    chips.setSize(150, 26);
    held.setSize(150, 26);
    paintAt(g, chips, 16, 92);
    paintAt(g, held, 182, 92);
}

void paintKnobViews(juce::Graphics& g)
{
    auto& p = processor();
    label(g, "parameter knobs: volume, pan (bipolar), decay, attack", 16, 8);
    int x = 16;
    for (const char* id : { "MasterVolume", "Pan0", "Decay0", "Attack0" })
    {
        ParameterSliderView view(p, p.parameterState.getParameter(id), {});
        // Declared after the view so that it is destroyed first, while the slider it is attached
        // to still exists.
        QmvSliderAttachment attachment(p.parameterState, id, view.slider, "Snapshot", 0.0);
        view.setSize(60, 80);
        paintAt(g, view, x, 28);
        x += 76;
    }
    label(g, "output meter: full, -6 dBFS, silence; hovered", 16, 120);
    VolumeMeterView meter(&p);
    // Keeps timer ticks from replacing the levels set below.
    meter.stopTimer();
    meter.setSize(80, 20);
    // The levels are linear: 1.0 is full scale, and 0.5 is 20 * log10(0.5), about -6 dBFS.
    meter.smoothed = { 1.0f, 0.5f };
    paintAt(g, meter, 16, 140);
    meter.smoothed = { 0.2f, 0.0f };
    meter.hovered = true;
    paintAt(g, meter, 112, 140);
}

void paintExportOverlay(juce::Graphics& g)
{
    juce::TemporaryFile ready(".wav");
    // TemporaryFile only picks a name, so this write creates the file. It is deleted when `ready`
    // goes out of scope, after the overlay is painted.
    ready.getFile().replaceWithText("snapshot");
    WaveformExportOverlay overlay;
    overlay.setSize(1074, 200);
    std::array<bool, kNumTracks> available {};
    available.fill(true);
    // Two tracks are left unavailable, to show them beside the available ones.
    available[7] = available[9] = false;
    // Opened before the states are set, so that opening cannot undo them.
    overlay.openForPad(0, available);
    // The -1 stands where the later calls pass a track index, so this result belongs to no single
    // track.
    overlay.showExportedFile(0, -1, ready.getFile().getFullPathName());
    overlay.midiState = WaveformExportOverlay::failed;
    overlay.midiStatus = "Empty";
    overlay.stemRendering[1] = true;
    overlay.showExportedFile(0, 2, ready.getFile().getFullPathName());
    overlay.showFailedExport(0, 3, "Muted");
    paintAt(g, overlay, 0, 0);
}

const SceneRegistration widgetScenesRegistration({
    { "widgets-buttons", 720, 360, paintIconButtons },
    { "widgets-selectors", 520, 130, paintSelectors },
    { "widgets-knobs-meter", 420, 170, paintKnobViews },
    { "export-overlay", 1074, 200, paintExportOverlay },
});
} // namespace
} // namespace quillon::snapshot

/*
 * Edits one preset of the effect that sits in one row of the FX rack. refresh() copies the rack
 * from the project, takes the row's effect from it and has _configureParam fill one knob or
 * segmented control per parameter; _layoutControls then places them. User edits go the other way,
 * through knobChanged, _applyDivision or a choice handler into setFXPresetParam, and project
 * notifications lead back to refresh(). The flag `updatingControls` separates the two directions,
 * while `dragStarted` and `knobHeld` group the writes of one drag into a step.
 */
#include "ui/lanes/FXPresetEditorView.h"

#include <algorithm>
#include <cmath>

#include "model/FXPresetEdit.h"
#include "model/FXValueText.h"
#include "model/Keys.h"
#include "ui/lanes/DropdownArrow.h"
#include "ui/lanes/FXRowSettings.h"
#include "ui/lanes/FXSequencerView.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/TopBarIcons.h"
#include "ui/shell/theme/ComponentFlags.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/PanelDrawing.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/ShownValueText.h"

namespace quillon
{
using theme::Palette;

namespace
{
constexpr int kMargin = 16;
constexpr int kKnobWidth = 62;
constexpr int kKnobHeight = 70;
constexpr int kCaptionBand = 52;
constexpr int kLevelPlace = kFXLevelIndex;
// The control at this index gets the feel items and their handler in the constructor instead of a
// parameter's own choices.
constexpr int kFeelIndex = 5;

// A division is recognised by its unit, whether or not its descriptor also counts as a choice, so
// code that tells the kinds apart has to test for it explicitly.
bool isDivision(const FXParamDescriptor& d) { return juce::String(d.unit) == "div"; }
bool isContinuous(const FXParamDescriptor& d) { return ! d.isChoice() && ! isDivision(d); }

// The step a continuous knob snaps to. Units are compared as exact strings, so one that is not
// listed here gets 0.01.
double knobInterval(const juce::String& unit)
{
    if (unit == "st" || unit == "steps" || unit == "bits")
        return 1.0;
    if (unit == "db")
        return 0.5;
    return 0.01;
}

juce::StringArray choiceLabels(const FXParamDescriptor& d)
{
    juce::StringArray labels;
    for (int i = 0; i < d.choiceCount; ++i)
        labels.add(d.choiceLabels[(size_t) i]);
    return labels;
}

// Shared by paint() and _effectNameBounds(), so the clickable area is measured in the font the
// name is drawn with.
juce::Font effectNameFont() { return theme::Fonts::semiBold(18.0f); }
} // namespace

FXPresetEditorView::FXPresetEditorView(ProjectStateService& projectState)
    : project(projectState), previousPadButton("fxPadPrevious", icons::previous),
      nextPadButton("fxPadNext", icons::next),
      onButton("ON"), presetButtons { KnobStyleButton("A"), KnobStyleButton("B"), KnobStyleButton("C"),
                                      KnobStyleButton("D") },
      resetButton("RESET")
{
    previousPadButton.setTooltip(helpText("fxed.padPrev"));
    nextPadButton.setTooltip(helpText("fxed.padNext"));
    // Goes back by adding, because stepPad takes a remainder and -1 on the first pad would give
    // -1. With 16 pads, 15 more is one back: (0 + 15) % 16 = 15.
    previousPadButton.onClick = [this] { stepPad(15); };
    nextPadButton.onClick = [this] { stepPad(1); };
    addAndMakeVisible(previousPadButton);
    addAndMakeVisible(nextPadButton);

    onButton.setTooltip(helpText("fxed.on"));
    onButton.onClick = [this] { toggleRow(); };
    addAndMakeVisible(onButton);

    for (int i = 0; i < (int) presetButtons.size(); ++i)
    {
        auto& button = presetButtons[(size_t) i];
        button.onColour = Palette::fxRowColours[(size_t) i];
        button.setTooltip(helpText("fxed.preset"));
        button.onClick = [this, i] { selectPreset(i); };
        addAndMakeVisible(button);
    }

    resetButton.setTooltip(helpText("fxed.reset"));
    resetButton.onClick = [this] { resetPreset(); };
    addAndMakeVisible(resetButton);

    for (int place = 0; place < (int) knobs.size(); ++place)
    {
        auto& slider = knobs[(size_t) place].slider;
        slider.setTooltip(helpText(place == kLevelPlace ? "fxed.level" : "fxed.knob"));
        // Both flags feed beginsStep: `dragStarted` marks the first write of a drag, `knobHeld`
        // the time until the drag ends.
        slider.onDragStart = [this, place] {
            dragStarted = true;
            knobHeld[(size_t) place] = true;
        };
        slider.onDragEnd = [this, place] { knobHeld[(size_t) place] = false; };
        // Replaces the repaint handler that FXParamKnob installed, so knobChanged repaints the
        // knob.
        slider.onValueChange = [this, place] { knobChanged(place); };
        addChildComponent(knobs[(size_t) place]);
    }

    for (int i = 0; i < (int) choices.size(); ++i)
    {
        auto& control = choices[(size_t) i];
        control.colour = Palette::accent;
        if (i == kFeelIndex)
        {
            control.items = { "Straight", "Triplet", "Dotted" };
            control.setTooltip(helpText("fxed.feel"));
            control.onChange = [this](int) {
                if (! updatingControls)
                    _applyDivision();
            };
        }
        else
        {
            control.setTooltip(helpText("fxed.choice"));
            // Effect and preset are read when the choice is made, not captured, so the same
            // handler serves whichever effect is shown.
            control.onChange = [this, i](int k) {
                if (updatingControls)
                    return;
                const auto& d = fxParamDescriptor(effect, i);
                if (! d.isChoice())
                    return;
                // Passes true for the step argument, since a pick from a segmented control is a
                // complete edit, unlike the many changes of a drag.
                setFXPresetParam(project, effect, preset, i, true,
                                 d.choiceValues[(size_t) std::clamp(k, 0, d.choiceCount - 1)]);
            };
        }
        addChildComponent(control);
    }

    project.addListener(this);
    project.temporaryState.addListener(this);
    row = 0;
    preset = 0;
    refresh();
}

FXPresetEditorView::~FXPresetEditorView()
{
    project.temporaryState.removeListener(this);
    project.removeListener(this);
}

//==================================================================================================
void FXPresetEditorView::showRowAndPreset(int newRow, int newPreset)
{
    row = std::clamp(newRow, 0, kNumFXRows - 1);
    preset = std::clamp(newPreset, 0, kNumFXPresets - 1);
    refresh();
}

void FXPresetEditorView::refresh()
{
    project.readFXRack(rack);
    const int previousEffect = effect;
    const int shownRow = std::clamp(row, 0, kNumFXRows - 1);
    effect = rack.rowEffect[(size_t) shownRow];

    const bool on = rack.rowOn[(size_t) shownRow];
    onButton.setToggleState(on, juce::dontSendNotification);
    onButton.setButtonText(on ? "ON" : "OFF");

    // Colours are read again here because a theme switch rewrites the palette.
    for (int i = 0; i < (int) presetButtons.size(); ++i)
    {
        presetButtons[(size_t) i].onColour = Palette::fxRowColours[(size_t) i];
        presetButtons[(size_t) i].setToggleState(i == preset, juce::dontSendNotification);
    }

    // The edit handlers return without writing while this is set, so filling the controls cannot
    // write the values back to the project. The setter inside _configureParam restores true, not
    // false, when it is nested in this one.
    const juce::ScopedValueSetter<bool> quiet(updatingControls, true);
    feelControl().setVisible(false);
    for (int place = 0; place < (int) knobs.size(); ++place)
        _configureParam(place);

    // Which controls are needed depends on the effect alone, so a change of value or preset need
    // not move them once captions exist. This has to follow the loop, because the widths are
    // measured from the items _configureParam has just set.
    if (effect != previousEffect || captions.empty())
        _layoutControls();
    repaint();
}

// Hides both the knob and the control of this place, then shows what the parameter needs: a knob
// for a continuous value, a segmented control for a choice, or a knob plus the shared feel control
// for a division. An empty descriptor leaves both hidden.
void FXPresetEditorView::_configureParam(int place)
{
    const auto& d = fxParamDescriptor(effect, place);
    auto& knob = knobs[(size_t) place];
    auto& control = choices[(size_t) place];
    knob.setVisible(false);
    control.setVisible(false);
    if (d.isEmpty())
        return;

    const auto colour = Palette::fxRowColours[(size_t) std::clamp(preset, 0, kNumFXPresets - 1)];
    knob.slider.setColour(juce::Slider::rotarySliderFillColourId, colour);
    const int shownPreset = std::clamp(preset, 0, kNumFXPresets - 1);
    // `v` is the project's value and `f` the factory one, which a double-click or an Alt-click on
    // the knob brings back.
    const float v = rack.presets[(size_t) effect][(size_t) shownPreset][(size_t) place];
    const float f = kFXDefaultPresets[(size_t) effect][(size_t) shownPreset][(size_t) place];

    const juce::ScopedValueSetter<bool> quiet(updatingControls, true);
    if (isContinuous(d))
    {
        const juce::String unit(d.unit);
        knob.label = d.name;
        knob.isLevel = place == kLevelPlace;
        theme::setFlag(knob.slider, theme::flags::bipolar, unit == "st");
        // The range goes in before the value, because a slider constrains its value to the range
        // it has at that moment.
        knob.slider.setRange(d.minimum, d.maximum, knobInterval(unit));
        knob.slider.setValue(v, juce::dontSendNotification);
        knob.slider.setDoubleClickReturnValue(true, f, juce::ModifierKeys::altModifier);
        setShownValueText(knob.slider, [unit](double value) { return fxValueText(unit, (float) value); });
        knob.setVisible(true);
    }
    else if (d.isChoice() && ! isDivision(d))
    {
        control.setItems(choiceLabels(d));
        control.setSelectedIndex(nearestFXChoice(d, v));
        control.colour = colour;
        control.setVisible(true);
        control.repaint();
    }
    else
    {
        // One index holds both parts of a division: the group is the quotient and the feel the
        // remainder. With three feels, index 7 gives group 7 / 3 = 2 and feel 7 % 3 = 1, Triplet.
        const int m = nearestFXChoice(d, v);
        knob.label = d.name;
        // Knobs are reused from effect to effect, so the marks a continuous parameter may have
        // left are cleared.
        knob.isLevel = false;
        theme::setFlag(knob.slider, theme::flags::bipolar, false);
        knob.slider.setRange(0.0, kNumFXDivisionGroups - 1, 1.0);
        knob.slider.setValue(m / kNumFXFeels, juce::dontSendNotification);
        knob.slider.setDoubleClickReturnValue(true, nearestFXChoice(d, f) / kNumFXFeels,
                                              juce::ModifierKeys::altModifier);
        // Captures the view and not the feel, so the text under the knob follows a later change of
        // feel.
        setShownValueText(knob.slider, [this](double value) { return fxDivisionText(value, feel); });
        feel = m % kNumFXFeels;
        feelControl().setSelectedIndex(feel);
        feelControl().colour = colour;
        feelControl().setVisible(true);
        feelControl().repaint();
        knob.setVisible(true);
    }
    knob.repaint();
}

//==================================================================================================
bool FXPresetEditorView::beginsStep(int place)
{
    // True for the first change of a drag and for a change made while the knob is not held; false
    // for the rest of the drag. Three changes in one drag give true, false, false. Asking uses up
    // `dragStarted`, so call this once per write.
    const bool begin = dragStarted || ! knobHeld[(size_t) place];
    dragStarted = false;
    return begin;
}

void FXPresetEditorView::knobChanged(int place)
{
    knobs[(size_t) place].repaint();
    if (updatingControls)
        return;
    const auto& d = fxParamDescriptor(effect, place);
    if (d.isEmpty())
        return;
    // The stored value combines group and feel, so the knob's position alone is not enough to
    // write it.
    if (isDivision(d))
    {
        _applyDivision();
        return;
    }
    const bool begin = beginsStep(place);
    setFXPresetParam(project, effect, preset, place, begin, (float) knobs[(size_t) place].slider.getValue());
}

// Serves both the division knob and the feel control. The feel handler has no parameter place to
// pass, so the loop finds the division itself and combines the knob's group with the selected
// feel.
void FXPresetEditorView::_applyDivision()
{
    for (int place = 0; place < kFXLevelIndex; ++place)
    {
        if (! isDivision(fxParamDescriptor(effect, place)))
            continue;
        auto& knob = knobs[(size_t) place];
        const int group = std::clamp(juce::roundToInt(knob.slider.getValue()), 0, kNumFXDivisionGroups - 1);
        feel = std::clamp(feelControl().selectedIndex, 0, kNumFXFeels - 1);
        knob.repaint();
        const bool begin = beginsStep(place);
        setFXPresetParam(project, effect, preset, place, begin, fxDivisionValue(group, feel));
    }
}

// Writes the factory value of each parameter the effect has. Effect and preset are copied first,
// so the loop keeps to the same ones even if a write leads to a refresh() that reassigns `effect`.
void FXPresetEditorView::resetPreset()
{
    if (effect < 0 || effect >= kNumFXEffects)
        return;
    const int shownPreset = std::clamp(preset, 0, kNumFXPresets - 1);
    const auto factory = kFXDefaultPresets[(size_t) effect][(size_t) shownPreset];
    const int shownEffect = effect;
    // The first write opens the step and the others join it, so skipped empty places must not use
    // up the flag.
    bool first = true;
    for (int place = 0; place < kNumFXParams; ++place)
    {
        if (fxParamDescriptor(shownEffect, place).isEmpty())
            continue;
        setFXPresetParam(project, shownEffect, shownPreset, place, first, factory[(size_t) place]);
        first = false;
    }
}

void FXPresetEditorView::toggleRow()
{
    // Reads the rack afresh instead of relying on the copy from the last refresh(), so the toggle
    // inverts the state the project holds now. The button's text and state are left to refresh().
    FXRackSettings current;
    project.readFXRack(current);
    const int shownRow = std::clamp(row, 0, kNumFXRows - 1);
    FXSequencerView::setRowOn(project, shownRow, ! current.rowOn[(size_t) shownRow]);
}

// The user's own pick, reported to the owner after the view is up to date. showRowAndPreset leaves
// the callback out, so an owner can set the selection without being called back.
void FXPresetEditorView::selectPreset(int index)
{
    row = std::clamp(row, 0, kNumFXRows - 1);
    preset = index;
    refresh();
    if (onPresetSelected)
        onPresetSelected(row, index);
}

// Asks the owner for the new pad instead of selecting it here; without a handler nothing happens.
// `delta` must not be negative, since the remainder would then be negative near the first pad.
void FXPresetEditorView::stepPad(int delta)
{
    if (onSelectPad)
        onSelectPad((project.getSelectedBeat() + delta) % kNumPads);
}

//==================================================================================================
void FXPresetEditorView::onDidSetProjectState() { refresh(); }

void FXPresetEditorView::onDidChangeBeatFX(int beat)
{
    // Notices about a particular beat, 0 and up, are ignored; a negative index makes the view read
    // the rack again.
    if (beat < 0)
        refresh();
}

void FXPresetEditorView::valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier& property)
{
    // The pad label is the one thing painted from the selected beat, so the rest of the view need
    // not be redrawn.
    if (property == keys::SelectedGeneratedBeatSlotID)
        repaint(padLabelArea);
}

juce::String FXPresetEditorView::getTooltip()
{
    const auto mouse = getMouseXYRelative();
    return _effectNameBounds().contains(mouse) ? helpText("fxed.effect") : juce::String();
}

juce::Rectangle<int> FXPresetEditorView::_effectNameBounds() const
{
    const int nameWidth = juce::roundToInt(effectNameFont().getStringWidthFloat(fxrowsettings::effectName(effect)));
    // The extra 20 px take in the arrow, which paint() starts 6 px after the name and which is 9
    // px wide, and leave 5 px to spare.
    return effectRowArea.withWidth(nameWidth + 20);
}

void FXPresetEditorView::mouseMove(const juce::MouseEvent& event)
{
    setMouseCursor(_effectNameBounds().contains(event.getPosition()) ? juce::MouseCursor::PointingHandCursor
                                                                     : juce::MouseCursor::NormalCursor);
}

void FXPresetEditorView::mouseDown(const juce::MouseEvent& event)
{
    if (_effectNameBounds().contains(event.getPosition()))
        FXSequencerView::showEffectMenu(project, std::clamp(row, 0, kNumFXRows - 1), *this, effectRowArea);
}

//==================================================================================================
void FXPresetEditorView::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int b = std::max(w - 2 * kMargin, 0);
    const int right = kMargin + b;
    // Holds positions counted back from the right edge at 0 or above when the view is narrow; the
    // widths taken from them are clamped as well.
    auto leftOf = [](int x, int limit) { return std::max(std::min(x, limit), 0); };

    const int headerHeight = std::min(std::max(h - 24, 0), 24);
    previousPadButton.setBounds(kMargin, 12, 24, headerHeight);
    padLabelArea = { 40, 12, std::max(std::min(b - 24, 64), 0), headerHeight };
    nextPadButton.setBounds(padLabelArea.getRight(), 12, 24, headerHeight);
    titleArea = { nextPadButton.getRight(), 12, std::max(w - kMargin - nextPadButton.getRight(), 0), headerHeight };

    const int rowY = 12 + headerHeight + 10;
    const int rowHeight = std::min(24, std::max(h - rowY, 0));
    const int buttonY = rowY + (rowHeight - 22) / 2;
    const int buttonHeight = std::min(22, rowHeight);
    const int onX = leftOf(right - 44, right);
    onButton.setBounds(onX, buttonY, std::min(44, b), buttonHeight);
    const int resetX = leftOf(onX - 8 - 56, right);
    resetButton.setBounds(resetX, buttonY, std::max(std::min(56, onX - 8 - resetX), 0), buttonHeight);
    // The 130 px are the four preset buttons: 4 * 28 plus three gaps of 6. In a 400 px wide view
    // RESET starts at 276, so the name gets 276 - 16 - 130 - 16 = 114 px and the buttons run from
    // 130 to 260, 16 px short of RESET.
    const int effectWidth = std::max(resetX - 16 - 130 - kMargin, 0);
    effectRowArea = { kMargin, rowY, effectWidth, rowHeight };
    for (int i = 0; i < (int) presetButtons.size(); ++i)
        presetButtons[(size_t) i].setBounds(kMargin + effectWidth + 34 * i, buttonY, 28, buttonHeight);

    const int separatorY = rowY + rowHeight + 9;
    separatorArea = { kMargin, separatorY, b, 1 };
    const int contentY = separatorY + 1 + 6;
    contentArea = { kMargin, contentY, b, std::max(h - 12 - contentY, 0) };

    // Has to come last, as it places everything inside the `contentArea` set just above.
    _layoutControls();
}

// Sorts the effect's parameters into a row of captioned segmented controls and a row of knobs
// below it, then centres the two as one band. Without segmented controls the knobs have the band
// to themselves. The level knob stays out of the sorting and keeps the right edge.
void FXPresetEditorView::_layoutControls()
{
    captions.clear();
    const int x0 = contentArea.getX();
    const int y0 = contentArea.getY();
    const int W = contentArea.getWidth();
    const int H = contentArea.getHeight();

    struct Row
    {
        juce::String caption;
        FXSegmentedControl* control;
    };
    std::vector<Row> rows;
    std::vector<int> knobPlaces;
    for (int place = 0; place < kFXLevelIndex; ++place)
    {
        const auto& d = fxParamDescriptor(effect, place);
        if (d.isEmpty())
            continue;
        if (isContinuous(d))
            knobPlaces.push_back(place);
        else if (isDivision(d))
        {
            // Feel goes to the front whatever the division's place, and the division still takes a
            // knob of its own.
            rows.insert(rows.begin(), Row { "Feel", &feelControl() });
            knobPlaces.push_back(place);
        }
        else
            rows.push_back({ d.name, &choices[(size_t) place] });
    }

    // 122 is the caption band of 52 plus a knob of 70. With 142 px of content the band starts 10
    // px down and the knobs 52 px below that.
    const int band = std::min(rows.empty() ? kKnobHeight : 122, H);
    const int top = y0 + (H - band) / 2;

    int x = x0;
    for (const auto& r : rows)
    {
        // A control gets at most the width still left in the row, down to 0 once the row is full.
        const int width = std::max(std::min(FXSegmentedControl::preferredWidth(r.control->items), x0 + W - x), 0);
        captions.push_back({ r.caption, { x, top, width, 14 } });
        r.control->setBounds(x, top + 18, width, 26);
        x += width + 14;
    }

    const int knobTop = rows.empty() ? top : top + kCaptionBand;
    const int knobBand = rows.empty() ? band : std::max(band - kCaptionBand, 0);
    const int knobHeight = std::min(knobBand, kKnobHeight);

    knobs[kLevelPlace].setBounds(x0 + W - kKnobWidth, knobTop, kKnobWidth, knobHeight);
    knobDivider = { x0 + W - kKnobWidth - 6 - 1, knobTop + 6, 1, std::max(knobHeight - 12, 0) };

    // The room left of the divider, less a 6 px gap, is cut into equal shares with a knob centred
    // in each. A width of 368 leaves 293, so two knobs are centred at 73 and 220. With no knobs
    // the loop does not run, so `n` is never a zero divisor.
    const double spread = W - kKnobWidth - 6 - 1 - 6;
    const auto n = (double) knobPlaces.size();
    for (size_t i = 0; i < knobPlaces.size(); ++i)
    {
        const int centre = x0 + (int) std::lround(((double) i + 0.5) * spread / n);
        knobs[(size_t) knobPlaces[i]].setBounds(centre - kKnobWidth / 2, knobTop, kKnobWidth, knobHeight);
    }
    repaint();
}

//==================================================================================================
void FXPresetEditorView::paint(juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    theme::drawPanel(g, { 0.5f, 0.5f, w - 1.0f, h - 1.0f }, 10.0f);

    g.setFont(theme::Fonts::semiBold(14.0f));
    g.setColour(Palette::textPrimary);
    g.drawText("PAD " + juce::String(project.getSelectedBeat() + 1), padLabelArea, juce::Justification::centred, true);

    g.setFont(theme::Fonts::regular(12.0f, 0.1f));
    g.setColour(Palette::textSecondary);
    g.drawText("FX PRESETS", titleArea, juce::Justification::centredRight, true);

    const auto name = fxrowsettings::effectName(effect);
    const auto font = effectNameFont();
    g.setFont(font);
    g.setColour(Palette::textPrimary);
    g.drawText(name, effectRowArea, juce::Justification::centredLeft, true);
    // Rounded just as in _effectNameBounds(), so the arrow stays inside the area that reacts to
    // the mouse.
    const auto nameWidth = (float) juce::roundToInt(font.getStringWidthFloat(name));
    drawDropdownArrow(g, Palette::textSecondary,
                      { (float) effectRowArea.getX() + nameWidth + 6.0f,
                        (float) effectRowArea.getY() + (float) effectRowArea.getHeight() / 2.0f - 3.0f });

    // The bar under the chosen preset lies in the gap above the separator: at full height the
    // button ends at 69, the bar covers 72 to 75 and the separator is at 79.
    if (preset >= 0 && preset < kNumFXPresets)
    {
        const auto button = presetButtons[(size_t) preset].getBounds().toFloat();
        g.setColour(Palette::fxRowColours[(size_t) preset]);
        g.fillRoundedRectangle(button.getX(), button.getBottom() + 3.0f, button.getWidth(), 3.0f, 1.5f);
    }

    g.setColour(Palette::outline);
    g.fillRect(separatorArea);
    g.fillRect(knobDivider);

    g.setFont(theme::Fonts::regular(12.0f));
    g.setColour(Palette::textSecondary);
    // Filled by _layoutControls together with the control bounds, so each caption sits above its
    // control.
    for (const auto& [text, area] : captions)
        g.drawText(text, area, juce::Justification::centredLeft, false);
}
} // namespace quillon

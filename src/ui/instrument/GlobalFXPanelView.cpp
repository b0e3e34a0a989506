/*
 * Lays out three send buses side by side, each a Strip with two effect slots and a column for the
 * low and high cut. The parameters hold the state: a menu choice writes the effect parameter,
 * whose attachment calls refresh(), and that renames, re-labels, shows or hides the slot's
 * widgets. A change from the host takes the same path. Slots and strips add their widgets straight
 * to the panel, so the bounds they set are in panel coordinates. resized() hands each strip its
 * area and stores the grid that paint() needs for the dividers.
 */
#include "ui/instrument/GlobalFXPanelView.h"

#include <algorithm>

#include "engine/processor/QuillonAudioProcessor.h"
#include "ui/instrument/SendEffectTable.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/PanelDrawing.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/ShownValueText.h"
#include "ui/shell/widgets/ThemedMenu.h"

namespace quillon
{
namespace
{
using theme::Palette;

// Buses count from 0 in code and from 1 in names: bus 0 with "Slot2A" gives
// "GlobalFX/Send1Slot2A".
juce::String knobName(int bus, const juce::String& what) { return "GlobalFX/Send" + juce::String(bus + 1) + what; }

void setTooltips(ParameterSliderView& knob, const juce::String& text)
{
    knob.slider.setTooltip(text);
    knob.caption.setTooltip(text);
}

void setValueText(ParameterSliderView& knob, ValueText text) { setShownValueText(knob.slider, std::move(text)); }

// Wraps the change in a gesture, so that the host sees one complete edit. The value has to be
// normalised already, hence convertTo0to1() at the callers.
void setAsGesture(juce::RangedAudioParameter& parameter, float normalised)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost(normalised);
    parameter.endChangeGesture();
}

void styleLabel(juce::Label& label, float height, juce::Colour colour, juce::Justification justification)
{
    label.setFont(theme::Fonts::regular(height));
    label.setColour(juce::Label::textColourId, colour);
    label.setJustificationType(justification);
}
} // namespace

using Slot = GlobalFXPanelView::Strip::Slot;

Slot::Slot(QuillonAudioProcessor& audioProcessor, CustomLookAndFeel&, juce::AudioParameterChoice& effectParameter,
           juce::AudioParameterFloat& aParameter, juce::AudioParameterFloat& bParameter,
           juce::AudioParameterFloat& volume, bool secondSlot, int bus, juce::Component& parent)
    : effect(effectParameter), a(aParameter), b(bParameter), second(secondSlot), effectButton("Effect"),
      aKnob(audioProcessor, &aParameter, "A"), bKnob(audioProcessor, &bParameter, "B"),
      volumeKnob(audioProcessor, &volume, "Volume")
{
    effectButton.setButtonText({});
    effectButton.onClick = [this] { _showMenu(); };
    aKnob.onDoubleClick = [this] { _resetToEffectDefault(0); };
    bKnob.onDoubleClick = [this] { _resetToEffectDefault(1); };
    // The volume knob means the same for each effect, so its tooltip and value text are set once
    // here. Those of A and B depend on the effect and are set in refresh().
    setTooltips(volumeKnob, helpText(second ? "send.volume2" : "send.volume1"));

    auto& state = audioProcessor.parameterState;
    const juce::String slot = second ? "Slot2" : "";
    aAttachment =
        std::make_unique<QmvSliderAttachment>(state, a.getParameterID(), aKnob.slider, knobName(bus, slot + "A"), 0.0);
    bAttachment =
        std::make_unique<QmvSliderAttachment>(state, b.getParameterID(), bKnob.slider, knobName(bus, slot + "B"), 0.0);
    volumeAttachment = std::make_unique<QmvSliderAttachment>(state, volume.getParameterID(), volumeKnob.slider,
                                                             knobName(bus, slot + "Volume"), 0.0);
    setValueText(volumeKnob, [](double value) { return sendtext::volumeText((float) value); });

    for (juce::Component* widget :
         std::initializer_list<juce::Component*> { &effectButton, &aKnob, &bKnob, &volumeKnob })
        parent.addAndMakeVisible(widget);

    // This comes last in the constructor, because the initial update runs refresh(), which uses
    // the button and all three knobs. It also has to follow addAndMakeVisible(), which would bring
    // back the knobs that refresh() hides for a slot that is off.
    effectAttachment = std::make_unique<juce::ParameterAttachment>(
        effect, [this](float) { refresh(); }, nullptr);
    effectAttachment->sendInitialUpdate();
}

Slot::~Slot()
{
    // The effect attachment goes first, so that no parameter change can call refresh() while the
    // rest is taken down.
    effectAttachment.reset();
    aAttachment.reset();
    bAttachment.reset();
    volumeAttachment.reset();
}

// The choice parameter of each slot has its own numbering, so the raw choice is translated into an
// index of the shared effect table. The rest of the slot works with that index only, and
// _chooseFromMenu() translates it back before writing.
int Slot::effectIndex() const { return sendfx::indexForChoice(effect.getIndex(), second); }

// Brings the widgets in line with the effect parameter and writes no parameter itself. With the
// effect off it hides the knobs and stops there, so their captions and texts keep their last state
// until an effect is chosen.
void Slot::refresh()
{
    const int index = effectIndex();
    const auto text = sendfx::buttonText(index);
    if (effectButton.getButtonText() != text)
        effectButton.setButtonText(text); // repaints
    effectButton.setTooltip(sendfx::buttonTooltip(index, second));

    const bool on = index != sendfx::kOff;
    for (auto* knob : { &aKnob, &bKnob, &volumeKnob })
        knob->setVisible(on);
    if (! on)
        return;
    _showKnob(0);
    _showKnob(1);
    setTooltips(aKnob, helpText(sendfx::knobHelpKey(index, 0)));
    setTooltips(bKnob, helpText(sendfx::knobHelpKey(index, 1)));
}

// Gives knob A (0) or B (1) the caption and value format of the current effect. refresh() calls it
// only when an effect is on.
void Slot::_showKnob(int which)
{
    const auto& knob = which == 0 ? sendfx::effect(effectIndex()).a : sendfx::effect(effectIndex()).b;
    auto& view = which == 0 ? aKnob : bKnob;
    view.captionText = knob.caption;
    view.caption.setText(knob.caption, juce::dontSendNotification);
    // The kind is copied into the function, which the slider goes on using after this call has
    // returned.
    setValueText(view, [kind = knob.kind](double value) { return sendtext::valueText(kind, (float) value); });
}

void Slot::_showMenu()
{
    juce::Component::SafePointer<KnobStyleButton> button(&effectButton);
    showThemedMenuAsync(sendfx::menu(effectIndex(), second),
                        juce::PopupMenu::Options().withTargetComponent(&effectButton), [this, button](int result) {
                            if (button != nullptr) // the slot is gone with its button
                                _chooseFromMenu(result);
                        });
}

void Slot::_chooseFromMenu(int result)
{
    const auto chosen = sendfx::indexForMenuResult(result, second);
    // Picking the effect that is already on changes nothing, so the A and B values the user has
    // set survive.
    if (! chosen || *chosen == effectIndex())
        return;
    setAsGesture(effect, effect.convertTo0to1((float) sendfx::choiceForIndex(*chosen, second)));
    // Switching off leaves the A and B parameters as they are. Another effect gives the two knobs
    // new meanings, so they start from its own defaults.
    if (*chosen == sendfx::kOff)
        return;
    const auto& chosenEffect = sendfx::effect(*chosen);
    setAsGesture(a, a.convertTo0to1(chosenEffect.a.defaultValue));
    setAsGesture(b, b.convertTo0to1(chosenEffect.b.defaultValue));
}

// Double-click handler of A and B. The default comes from the table entry of the current effect,
// as one parameter serves all effects and each may want another starting value.
void Slot::_resetToEffectDefault(int which)
{
    const int index = effectIndex();
    if (index == sendfx::kOff)
        return;
    auto& parameter = which == 0 ? a : b;
    const auto& knob = which == 0 ? sendfx::effect(index).a : sendfx::effect(index).b;
    setAsGesture(parameter, parameter.convertTo0to1(knob.defaultValue));
}

GlobalFXPanelView::Strip::Strip(QuillonAudioProcessor& audioProcessor, CustomLookAndFeel& lookAndFeel, int bus,
                                juce::Component& parent)
    : slot1(audioProcessor, lookAndFeel, *audioProcessor.parameters.sendEffect[(size_t) bus],
            *audioProcessor.parameters.sendA[(size_t) bus], *audioProcessor.parameters.sendB[(size_t) bus],
            *audioProcessor.parameters.sendVolume[(size_t) bus], false, bus, parent),
      slot2(audioProcessor, lookAndFeel, *audioProcessor.parameters.sendSlotEffect[(size_t) bus],
            *audioProcessor.parameters.sendSlotA[(size_t) bus], *audioProcessor.parameters.sendSlotB[(size_t) bus],
            *audioProcessor.parameters.sendSlotVolume[(size_t) bus], true, bus, parent),
      lowCutKnob(audioProcessor, audioProcessor.parameters.sendLowCut[(size_t) bus], "Low cut"),
      highCutKnob(audioProcessor, audioProcessor.parameters.sendHighCut[(size_t) bus], "High cut")
{
    title.setText("SEND " + juce::String(bus + 1), juce::dontSendNotification);
    styleLabel(title, 12.0f, Palette::textSecondary, juce::Justification::centred);
    styleLabel(cutLabel, 12.0f, Palette::textMuted, juce::Justification::centred);

    auto& state = audioProcessor.parameterState;
    // These ids are put together by hand, for example "SendLowCut1" for bus 0, and have to match
    // the ids in the parameter state. The slots ask their parameters for the id instead.
    const auto n = juce::String(bus + 1);
    lowCutAttachment =
        std::make_unique<QmvSliderAttachment>(state, "SendLowCut" + n, lowCutKnob.slider, knobName(bus, "LowCut"), 0.0);
    highCutAttachment = std::make_unique<QmvSliderAttachment>(state, "SendHighCut" + n, highCutKnob.slider,
                                                              knobName(bus, "HighCut"), 0.0);
    setTooltips(lowCutKnob, helpText("send.lowCut"));
    setTooltips(highCutKnob, helpText("send.highCut"));
    setValueText(lowCutKnob, [](double value) { return sendtext::lowCutText((float) value); });
    setValueText(highCutKnob, [](double value) { return sendtext::highCutText((float) value); });

    for (juce::Component* widget :
         std::initializer_list<juce::Component*> { &title, &cutLabel, &lowCutKnob, &highCutKnob })
        parent.addAndMakeVisible(widget);
}

GlobalFXPanelView::Strip::~Strip()
{
    lowCutAttachment.reset();
    highCutAttachment.reset();
}

// Splits the strip into three columns, one for each slot and one for the cuts, below the title and
// a header row. An area 100 wide gives columns of 33, 33 and 34, as the last takes the remainder.
// The clamps keep sizes from going negative when the panel is very small.
void GlobalFXPanelView::Strip::setBounds(juce::Rectangle<int> area)
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    title.setBounds(x, y, w, std::min(h, 16));

    const int slotWidth = w / 3;
    const int columnX[] = { x, x + slotWidth, x + 2 * slotWidth };
    const int columnW[] = { slotWidth, std::min(slotWidth, w - slotWidth), std::max(w - 2 * slotWidth, 0) };

    const int headerY = y + std::min(h, 16);
    const int headerHeight = std::max(std::min(h - 16, 20), 0);
    slot1.effectButton.setBounds(juce::Rectangle<int>(columnX[0], headerY, columnW[0], headerHeight).reduced(2));
    slot2.effectButton.setBounds(juce::Rectangle<int>(columnX[1], headerY, columnW[1], headerHeight).reduced(2));
    cutLabel.setBounds(columnX[2], headerY, columnW[2], headerHeight);

    // With y = 24 and h = 200 the title ends at 40, the header at 60 and the rows start at 62.
    // That leaves g = 162 and three rows of 54; the last row takes what the division drops.
    const int rowsY = headerY + headerHeight + std::min(2, std::max(h - 16 - headerHeight, 0));
    const int g = std::max(y + h - rowsY, 0);
    const int rowHeight = g / 3;
    const int rowY[] = { rowsY, rowsY + rowHeight, rowsY + 2 * rowHeight };
    const int rowH[] = { rowHeight, rowHeight, g - 2 * rowHeight };

    int column = 0;
    for (auto* slot : { &slot1, &slot2 })
    {
        slot->aKnob.setBounds(columnX[column], rowY[0], columnW[column], rowH[0]);
        slot->bKnob.setBounds(columnX[column], rowY[1], columnW[column], rowH[1]);
        slot->volumeKnob.setBounds(columnX[column], rowY[2], columnW[column], rowH[2]);
        ++column;
    }
    // The cut column fills only two rows, so its third, beside the volumes, stays empty.
    lowCutKnob.setBounds(columnX[2], rowY[0], columnW[2], rowH[0]);
    highCutKnob.setBounds(columnX[2], rowY[1], columnW[2], rowH[1]);
}

GlobalFXPanelView::GlobalFXPanelView(QuillonAudioProcessor& owner, CustomLookAndFeel& sharedLook) : processor(owner)
{
    styleLabel(title, 18.0f, Palette::textPrimary, juce::Justification::centredLeft);
    addAndMakeVisible(title);
    for (int bus = 0; bus < (int) strips.size(); ++bus)
        strips[(size_t) bus] = std::make_unique<Strip>(processor, sharedLook, bus, *this);
}

GlobalFXPanelView::~GlobalFXPanelView() = default;

void GlobalFXPanelView::resized()
{
    const int w = getWidth(), h = getHeight();
    title.setBounds(8, 0, std::max(w - 8, 4) - 4, std::min(h, 24));

    const int top = std::min(h, 24);
    grid = { 4, top, std::max(w - 8, 0), h - top };
    // At a width of 308 the grid is 300 wide and c is 100: the strips start at 6, 106 and 206 and
    // are 96 wide each. The dividers that paint() draws at 104 and 204 then fall in the middle of
    // the 4 pixel gaps.
    columnWidth = grid.getWidth() / 3;
    const int c = columnWidth;
    strips[0]->setBounds({ 6, top, std::max(c - 4, 0), grid.getHeight() });
    strips[1]->setBounds({ c + 6, top, std::max(c - 4, 0), grid.getHeight() });
    strips[2]->setBounds({ 2 * c + 6, top, std::max(grid.getWidth() - 2 * c - 4, 0), grid.getHeight() });
}

void GlobalFXPanelView::paint(juce::Graphics& g)
{
    theme::drawPanel(g, getLocalBounds().toFloat().reduced(0.5f), 10.0f);
    // Below one pixel per column the dividers would all fall on the left edge of the grid.
    if (columnWidth < 1)
        return;
    g.setColour(Palette::outline);
    for (int column = 1; column < 3; ++column)
        g.fillRect(grid.getX() + column * columnWidth, grid.getY() + 4, 1, std::max(grid.getHeight() - 8, 0));
}
} // namespace quillon

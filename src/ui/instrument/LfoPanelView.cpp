/*
 * Draws the MOD panel and keeps its strips of widgets in step with the host's LFO parameters. Rate
 * and depth are tied to their parameters by slider attachments, while shape and target are polled
 * by a timer that calls refresh() on each strip. A click on shape or clear writes the parameter
 * first and then refreshes from it, so the parameter stays the one source of what is shown.
 * resized() computes the grid, hands each strip its cell and stores the measures that paint()
 * needs for the dividers.
 */
#include "ui/instrument/LfoPanelView.h"

#include <algorithm>

#include "engine/processor/QuillonAudioProcessor.h"
#include "ui/instrument/LfoTexts.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/PanelDrawing.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/ShownValueText.h"

namespace quillon
{
namespace
{
using theme::Palette;

constexpr const char* crossIcon = "<path d=\"M7 7l10 10M17 7L7 17\" fill=\"none\" stroke=\"currentColor\" "
                                  "stroke-width=\"2\" stroke-linecap=\"round\"/>";

juce::String knobName(int index, const char* what) { return "LfoPanel/" + juce::String(index + 1) + what; }

// The begin and end calls let the host treat the write as one edit. setValueNotifyingHost takes a
// normalised value, so the index is converted first: choice 2 of five becomes 0.5.
void setChoice(juce::AudioParameterChoice& parameter, int choice)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost(parameter.convertTo0to1((float) choice));
    parameter.endChangeGesture();
}

void setKnobTooltip(ParameterSliderView& knob, const char* key)
{
    knob.slider.setTooltip(helpText(key));
    knob.caption.setTooltip(helpText(key));
}
} // namespace

LfoPanelView::Strip::Strip(QuillonAudioProcessor& owner, CustomLookAndFeel&, int lfo, juce::Component& parent)
    : processor(owner), index(lfo), rateKnob(owner, owner.parameters.lfoRate[(size_t) lfo], "Rate"),
      depthKnob(owner, owner.parameters.lfoDepth[(size_t) lfo], "Depth")
{
    // The array index counts from 0, the title and the parameter IDs from 1: index 0 shows "LFO 1"
    // and attaches to LfoRate1 and LfoDepth1.
    const auto k = juce::String(index + 1);
    title.setText("LFO " + k, juce::dontSendNotification);
    title.setFont(theme::Fonts::regular(12.0f));
    title.setColour(juce::Label::textColourId, Palette::textSecondary);
    title.setJustificationType(juce::Justification::centred);

    targetLabel.setFont(theme::Fonts::regular(12.0f));
    targetLabel.setJustificationType(juce::Justification::centred);

    shapeButton.setTooltip(helpText("lfo.shape"));
    assignButton.setTooltip(helpText("lfo.assign"));
    clearButton.setTooltip(helpText("lfo.clear"));
    clearButton.icon = theme::SvgIcon(crossIcon);
    shapeButton.onClick = [this] { _nextShape(); };
    clearButton.onClick = [this] { _clearTarget(); };

    setKnobTooltip(rateKnob, "lfo.rate");
    setKnobTooltip(depthKnob, "lfo.depth");
    auto& state = processor.parameterState;
    rateAttachment =
        std::make_unique<QmvSliderAttachment>(state, "LfoRate" + k, rateKnob.slider, knobName(index, "Rate"), 0.0);
    depthAttachment =
        std::make_unique<QmvSliderAttachment>(state, "LfoDepth" + k, depthKnob.slider, knobName(index, "Depth"), 0.0);
    setShownValueText(depthKnob.slider, [](double value) { return lfotext::depthText(value); });

    // The panel becomes the parent but not the owner: the widgets are members of the strip, and a
    // JUCE component leaves its parent when it is destroyed.
    for (juce::Component* widget : std::initializer_list<juce::Component*> {
             &title, &shapeButton, &rateKnob, &depthKnob, &targetLabel, &assignButton, &clearButton })
        parent.addAndMakeVisible(widget);
    refresh();
}

// The attachments work on the knobs' sliders, so they have to go while the sliders still exist.
LfoPanelView::Strip::~Strip()
{
    rateAttachment.reset();
    depthAttachment.reset();
}

void LfoPanelView::Strip::refresh()
{
    const auto& parameters = processor.parameters;
    const auto shape = lfotext::shapeText(parameters.lfoShape[(size_t) index]->getIndex());
    if (shapeButton.getButtonText() != shape)
        shapeButton.setButtonText(shape); // repaints

    // The track choice alone decides whether there is a target. The target parameter keeps its
    // value after a clear, so it can't be used to enable the clear button.
    const int track = parameters.lfoTrack[(size_t) index]->getIndex();
    const bool assigned = lfotext::hasTarget(track);
    targetLabel.setText(lfotext::targetText(track, parameters.lfoTarget[(size_t) index]->getIndex()),
                        juce::dontSendNotification);
    targetLabel.setColour(juce::Label::textColourId, assigned ? Palette::accentText : Palette::textMuted);
    clearButton.setEnabled(assigned);
}

// Steps from the parameter's index, not from the button's text, so a host change since the last
// timer tick is taken into account.
void LfoPanelView::Strip::_nextShape()
{
    auto& shape = *processor.parameters.lfoShape[(size_t) index];
    setChoice(shape, lfotext::nextShape(shape.getIndex()));
    refresh();
}

void LfoPanelView::Strip::_clearTarget()
{
    setChoice(*processor.parameters.lfoTrack[(size_t) index], 0);
    refresh();
}

void LfoPanelView::Strip::setBounds(juce::Rectangle<int> cell)
{
    const int x = cell.getX(), cw = cell.getWidth(), ch = cell.getHeight();
    const int inner = std::max(cw - 6, 0);
    int y = cell.getY(), left = ch;
    // Grants a height out of what is left. In a cell too low for everything the later requests
    // shrink to 0 instead of going negative.
    const auto take = [&](int wanted) {
        const int h = std::min(wanted, left);
        left -= h;
        return h;
    };

    const int titleHeight = take(16);
    title.setBounds(x + 3, y, inner, titleHeight);
    y += titleHeight;
    const int shapeHeight = take(22);
    shapeButton.setBounds(x + 7, y, std::max(cw - 14, 0), shapeHeight);
    y += shapeHeight + take(2);

    // The button row and the label are reserved before the knobs, though they lie below them, and
    // the knobs get the rest: a cell 120 high leaves 120 - 16 - 22 - 2 - 22 - 16 = 42.
    const int bottomHeight = take(22);
    const int labelHeight = take(16);
    const int knobHeight = left;
    rateKnob.setBounds(x + 3, y, inner / 2, knobHeight);
    depthKnob.setBounds(x + 3 + inner / 2, y, inner - inner / 2, knobHeight);
    y += knobHeight;
    targetLabel.setBounds(x + 3, y, inner, labelHeight);
    y += labelHeight;

    const int side = std::min(inner, 22);
    clearButton.setBounds(x + 3 + inner - side, y, side, side);
    // The gap shrinks with the room left, so the assign button's width can't fall below 0. An
    // inner width of 92 gives 92 - 22 - 2 = 68.
    const int gap = std::min(2, inner - side);
    assignButton.setBounds(x + 3, y, inner - side - gap, bottomHeight);
}

LfoPanelView::LfoPanelView(QuillonAudioProcessor& owner, CustomLookAndFeel& sharedLook) : processor(owner)
{
    title.setFont(theme::Fonts::regular(18.0f));
    title.setColour(juce::Label::textColourId, Palette::textPrimary);
    title.setJustificationType(juce::Justification::centredLeft);
    addAndMakeVisible(title);

    for (int i = 0; i < (int) strips.size(); ++i)
    {
        strips[(size_t) i] = std::make_unique<Strip>(processor, sharedLook, i, *this);
        // onAssign is tested at the click, so the owner may set it after construction.
        strips[(size_t) i]->assignButton.onClick = [this, i] {
            if (onAssign)
                onAssign(i);
        };
    }
    startTimer(100);
}

LfoPanelView::~LfoPanelView() { stopTimer(); }

void LfoPanelView::timerCallback()
{
    for (auto& strip : strips)
        strip->refresh();
}

void LfoPanelView::resized()
{
    const int w = getWidth(), h = getHeight();
    title.setBounds(8, 0, std::max(w - 8, 4) - 4, std::min(h, 24));

    const int y0 = std::min(h, 24);
    // Leaves a margin of 4 below the grid where the height allows it: a panel 300 high has 300 -
    // 24 - 4 = 272 for two rows of 136.
    const int gridHeight = h - y0 - std::min(4, h - y0);
    grid = { 4, y0, std::max(w - 8, 0), gridHeight };
    columnWidth = grid.getWidth() / 4;
    rowHeight = gridHeight / 2;

    const int upper = rowHeight - std::min(rowHeight, 6);
    const int lowerRow = gridHeight - rowHeight;
    const int lower = lowerRow - std::min(lowerRow, 6);
    for (int i = 0; i < (int) strips.size(); ++i)
    {
        const int column = i % 4;
        const int x = 4 + column * columnWidth;
        // The last column takes the remainder of the division: a grid 397 wide has three columns
        // of 99 and one of 100.
        const int width = column < 3 ? columnWidth : grid.getWidth() - 3 * columnWidth;
        if (i < 4)
            strips[(size_t) i]->setBounds({ x, y0, width, upper });
        else
            strips[(size_t) i]->setBounds({ x, y0 + rowHeight, width, lower });
    }
}

void LfoPanelView::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat().reduced(0.5f);
    theme::drawPanel(g, bounds, 10.0f);
    // Without a usable column width, as before the first layout, the dividers would fall on top of
    // each other.
    if (columnWidth < 1)
        return;

    g.setColour(Palette::outline);
    const int rowTops[] = { grid.getY(), grid.getY() + rowHeight };
    const int rowEnds[] = { grid.getY() + rowHeight, grid.getBottom() };
    for (int row = 0; row < 2; ++row)
        for (int column = 1; column < 4; ++column)
            g.fillRect(grid.getX() + column * columnWidth, rowTops[row] + 4, 1,
                       std::max(rowEnds[row] - 8 - (rowTops[row] + 4), 0));
    // The strips end 6 above their row's end, and this line runs through that gap.
    g.fillRect(grid.getX() + 4, rowEnds[0] - 3, std::max(grid.getWidth() - 8, 0), 1);
}
} // namespace quillon

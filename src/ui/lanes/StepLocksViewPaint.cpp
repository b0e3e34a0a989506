// The lock lanes' painting: step strip, lane headers, cells, motion preview and selection.
#include "ui/lanes/StepLocksView.h"

#include <algorithm>
#include <cmath>

#include "model/LockParameters.h"
#include "model/MotionScope.h"
#include "ui/lanes/LaneSelectionPainting.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
namespace
{
using theme::Palette;

// The value a lane's bars grow from. The six listed parameters use 0, so a value below 0 hangs
// under that line and one above 0 stands on it; the others grow from the minimum of their row.
float baselineOf(int param)
{
    switch (param)
    {
        case locks::kLockPitch:
        case locks::kLockFilter:
        case locks::kLockPan:
        case locks::kLockLow:
        case locks::kLockMid:
        case locks::kLockHigh: return 0.0f;
        default: return locks::lockParameter(param).min;
    }
}

bool isOffValue(int param, float value)
{
    // These four treat the bottom of their range as off, which paintCells draws as a crossed box
    // instead of a bar. Comparing with <= also catches a value that decodes slightly below the
    // minimum.
    const bool hasOff = param == locks::kLockVolume || param == locks::kLockLow || param == locks::kLockMid
                        || param == locks::kLockHigh;
    return hasOff && value <= locks::lockParameter(param).min;
}

juce::uint8 alphaOf(float product)
{
    // Written as a negated test so that NaN gives 0 too instead of reaching the integer
    // conversion. A product of 0.4 gives 102, and 0.25 gives 64.
    if (! (product > 0.0f))
        return 0;
    return product >= 1.0f ? 255 : (juce::uint8) std::lround(product * 255.0f);
}

// Heights of values in one lane.
struct ValueScale
{
    int param;
    LaneBox box;
    float y(float value) const
    {
        const auto& row = locks::lockParameter(param);
        // Linear from row.min at the foot to row.max at the top, with y growing downwards. In a
        // box with top 32 and height 100, a value a quarter of the way up its range lands at 32 +
        // 100 - 25 = 107. Nothing is clamped, so a value outside the range lands outside the box.
        return box.top + box.height - (value - row.min) / (row.max - row.min) * box.height;
    }
};

// Draws in the colour the caller has set. The square stands on the foot of the lane, 2 px inside
// the cell: with a cell of 30 and a foot at 200 it runs from 172 to 198.
void drawOffBox(juce::Graphics& g, float x, const LaneBox& box, float cell)
{
    const float foot = box.top + box.height;
    g.drawRoundedRectangle(x + 2.0f, foot - cell + 2.0f, cell - 4.0f, cell - 4.0f, 2.0f, 1.2f);
    g.drawLine(x + 4.0f, foot - cell + 4.0f, x + cell - 4.0f, foot - 4.0f, 1.2f);
    g.drawLine(x + 4.0f, foot - 4.0f, x + cell - 4.0f, foot - cell + 4.0f, 1.2f);
}
} // namespace

void StepLocksView::paintHeaderButton(juce::Graphics& g, theme::SvgIcon& icon, bool hovered, bool on,
                                      juce::Rectangle<float> r)
{
    if (on)
    {
        g.setColour(Palette::accentSoft);
        g.fillRoundedRectangle(r, 4.0f);
        g.setColour(Palette::accent);
        g.drawRoundedRectangle(r.reduced(0.5f), 4.0f, 1.0f);
    }
    else if (hovered)
    {
        g.setColour(Palette::surfaceRaised);
        g.fillRoundedRectangle(r, 4.0f);
    }
    const auto colour = on ? Palette::accentText : hovered ? Palette::textPrimary : Palette::textMuted;
    auto inner = r.reduced(3.0f);
    inner.setSize(std::max(inner.getWidth(), 0.0f), std::max(inner.getHeight(), 0.0f));
    icon.draw(g, colour, inner);
}

// Finds the filter value that applies at a column of the shown bar: the step's lock if there is
// one, otherwise the base value. paintCells and paintLaneHeader use it for the reso lane. Track
// and step are checked before they index locks.
bool StepLocksView::filterOnAt(int column) const
{
    const int step = bar * kStepsPerBar + column;
    float filter = baseValues[locks::kLockFilter];
    if (ProjectStateService::isTrack(track) && step >= 0 && step < kNumSteps)
        if (const auto byte = locks[track][locks::kLockFilter][step]; byte != locks::kNoLock)
            filter = locks::decodeLockValue(locks::kLockFilter, byte);
    // Values within 0.005 of 0 count as off, so a centre value with a small rounding error does
    // not turn the filter on.
    return std::fabs(filter) > 0.005f;
}

void StepLocksView::paint(juce::Graphics& g)
{
    const auto layout = geometry();
    if (layout.cellWidth() <= 0.0f || layout.height <= 60.0f)
        return;
    paintStrip(g, layout);
    for (int p : shownLanes())
        paintLane(g, layout, p);
    paintSelection(g, layout);
}

void StepLocksView::paintStrip(juce::Graphics& g, const LockLaneGeometry& layout)
{
    const float cell = layout.cellWidth();
    for (int i = 0; i < kStepsPerBar; ++i)
    {
        const auto area = layout.stripCell(i);
        g.setColour(i % 4 == 0 ? Palette::laneGrid : Palette::surface);
        g.fillRoundedRectangle(area, 3.0f);

        const auto& event = stepEvents[(size_t) i];
        if (event.velocity <= 0)
            continue;
        juce::Graphics::ScopedSaveState saved(g);
        // Keeps a fill shifted by its timing inside its own cell; the saved state lifts the clip
        // again at the end of this pass of the loop.
        g.reduceClipRegion(area.toNearestInt());
        const auto k = Palette::laneAccentMuted.interpolatedWith(
            Palette::laneAccentBright, juce::jlimit(0.0f, 1.0f, (float) event.velocity / 127.0f));
        // The offset counts in 24ths of a cell: 6 in a cell 40 px wide moves the fill 10 px right,
        // and a negative offset moves it left.
        const float shift = (float) event.offset / 24.0f * cell;
        if (shift != 0.0f)
        {
            g.setColour(Palette::surface.interpolatedWith(k, 0.4f));
            g.fillRoundedRectangle(area, 3.0f);
        }
        g.setColour(k);
        g.fillRoundedRectangle(area.translated(shift, 0.0f), 3.0f);
        if (event.ratchet && event.ratchetCount >= 2)
        {
            g.setColour(Palette::textOnAccent.withAlpha((juce::uint8) 140));
            // Draws one divider fewer than the count, each centred on its boundary: a count of 4
            // in a 40 px cell puts them 10, 20 and 30 px from the shifted left edge.
            for (int j = 1; j < event.ratchetCount; ++j)
                g.fillRect(area.getX() + shift + (float) j * cell / (float) event.ratchetCount - 0.75f, 4.0f, 1.5f,
                           20.0f);
        }
    }
}

void StepLocksView::paintLane(juce::Graphics& g, const LockLaneGeometry& layout, int param)
{
    // param indexes selectedParameters, heldParams and baseValues further down, so a value that is
    // no lock parameter must stop here.
    if (! isLockParam(param))
        return;
    const bool zoomed = param == zoomedParameter;
    LaneBox box = layout.zoomedLane();
    if (! zoomed)
    {
        const auto at = std::find(laneParameters.begin(), laneParameters.end(), param);
        box = layout.lane((int) (at - laneParameters.begin()));
    }
    paintLaneHeader(g, layout, param, box);
    paintCells(g, layout, param, box);

    if (zoomed)
    {
        const ValueScale scale { param, box };
        const auto& row = locks::lockParameter(param);
        g.setColour(Palette::textMuted.withAlpha((juce::uint8) 64));
        // Drawn after the cells so that the lines lie over them, and raised by half their
        // thickness to centre on the value. Where the baseline is the minimum, the last two lines
        // coincide.
        for (float value : { row.max, baselineOf(param), row.min })
            g.fillRect(LockLaneGeometry::labelWidth, scale.y(value) - 0.5f, layout.width - LockLaneGeometry::labelWidth,
                       1.0f);
    }
}

void StepLocksView::paintLaneHeader(juce::Graphics& g, const LockLaneGeometry& layout, int param, const LaneBox& box)
{
    const bool zoomed = param == zoomedParameter;
    const bool selected = selectionMode && selectedParameters[(size_t) param];
    const float c = box.centre();
    const auto& row = locks::lockParameter(param);
    const auto font = laneLabelFont(param);

    g.setFont(font);
    g.setColour(selected ? Palette::accent : zoomed ? Palette::textPrimary : Palette::textSecondary);
    const auto nameArea = zoomed ? juce::Rectangle<float>(8.0f, 32.0f, 66.0f, 18.0f)
                                 : juce::Rectangle<float>(24.0f, c - 9.0f, 59.0f, 18.0f);
    g.drawText(row.name, nameArea, juce::Justification::centredLeft, true);

    const ValueScale scale { param, box };
    if (zoomed)
    {
        g.setFont(theme::Fonts::regular(11.0f));
        g.setColour(Palette::textMuted);
        for (float value : { row.max, baselineOf(param), row.min })
        {
            // Centres the 12 px label on its line but holds it inside the lane: with top 32 and
            // height 200, the maximum's label moves from 26 to 32 and the minimum's from 226 to
            // 220.
            const float top = juce::jlimit(box.top, box.top + box.height - 12.0f, scale.y(value) - 6.0f);
            g.drawText(formatLockValue(param, value), juce::Rectangle<float>(69.0f, top, 54.0f, 12.0f),
                       juce::Justification::centredRight, false);
        }
    }

    // The chevron follows the name, so the width is measured with the name's own font; in a zoomed
    // lane g already holds the smaller label font by now.
    const auto anchor = layout.chevronAnchor(box, zoomed, font.getStringWidthFloat(row.name));
    juce::Path chevron;
    chevron.startNewSubPath(anchor);
    chevron.lineTo(anchor + juce::Point<float>(4.5f, 6.0f));
    chevron.lineTo(anchor + juce::Point<float>(9.0f, 0.0f));
    const bool overHeader = hover.headerParam == param;
    g.setColour(overHeader && hover.header == HeaderHit::Pick ? Palette::textPrimary : Palette::textMuted);
    g.strokePath(chevron, juce::PathStrokeType(1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    paintHeaderButton(g, zoomed ? zoomOutIcon : zoomInIcon, overHeader && hover.header == HeaderHit::Zoom, zoomed,
                      layout.zoomButton(box, zoomed));
    paintHeaderButton(g, holdIcon, overHeader && hover.header == HeaderHit::Hold, heldParams[(size_t) param],
                      layout.holdButton(box, zoomed));

    // What follows is the readout for the hovered cell. This return also keeps an invalid track or
    // a negative column away from the locks lookup.
    if (hover.param != param || hover.column < 0 || ! ProjectStateService::isTrack(track))
        return;
    const int step = bar * kStepsPerBar + hover.column;
    const uint8_t byte = step < kNumSteps ? locks[track][param][step] : locks::kNoLock;
    juce::String readout = byte != locks::kNoLock ? formatLockValue(param, locks::decodeLockValue(param, byte))
                                                  : "Knob " + formatLockValue(param, baseValues[(size_t) param]);
    if (param == locks::kLockReso && ! filterOnAt(hover.column))
        readout << " (filter off)";
    g.setFont(theme::Fonts::regular(11.0f));
    g.setColour(Palette::textMuted);
    if (zoomed)
        g.drawFittedText(readout, juce::Rectangle<float>(8.0f, 80.0f, 66.0f, 30.0f).toNearestInt(),
                         juce::Justification::topLeft, 2, 1.0f);
    else
        g.drawText(readout, juce::Rectangle<float>(24.0f, c + 9.0f, 103.0f, 12.0f), juce::Justification::centredLeft,
                   true);
}

void StepLocksView::paintCells(juce::Graphics& g, const LockLaneGeometry& layout, int param, const LaneBox& box)
{
    const ValueScale scale { param, box };
    const auto& row = locks::lockParameter(param);
    const float cell = layout.cellWidth();
    const float yBase = scale.y(baselineOf(param));
    // The base value is clamped so that snapping starts inside the range, and clamped again
    // because a snapped value could step past an end.
    const float knob = std::clamp(locks::snapLockValue(param, std::clamp(baseValues[(size_t) param], row.min, row.max)),
                                  row.min, row.max);
    const float yKnob = scale.y(knob);

    // The previewed motion's curve of this parameter, when the shown bar lies in the motion scope.
    const motion::Curve* preview = nullptr;
    int previewLength = 0;
    if (motions != nullptr && previewMotion >= 0 && previewMotion < (int) motions->templates.size())
    {
        const auto scope = motionScope(projectState, beat, bar, applyToWholePattern);
        const int shownStart = bar * kStepsPerBar;
        const auto& motion = motions->templates[(size_t) previewMotion];
        // A bar is in scope when its first step is: with first 16 and length 32, bars starting at
        // 16 and 32 get the preview and one at 48 does not. The test of motion.bars also keeps
        // previewLength from being 0 in the modulo below.
        if (shownStart >= scope.first && shownStart < scope.first + scope.length && motion.bars > 0)
            for (const auto& curve : motion.curves)
                if (curve.param == param)
                {
                    preview = &curve;
                    previewLength = motion.bars * kStepsPerBar;
                    break;
                }
    }
    const float previewDim = preview != nullptr ? 0.25f : 1.0f;
    // The two dimmings multiply: a rendered pad under a preview gives 0.4 * 0.25 = 0.1, so a is 26
    // and faint becomes 4. With neither they are 255 and 38.
    const juce::uint8 a = alphaOf((renderedPad ? 0.4f : 1.0f) * previewDim);
    const juce::uint8 faint = (juce::uint8) std::min(255L, std::lround((float) a * 0.15f));
    const int loopStart = loopStartStep(projectState, beat);

    for (int i = 0; i < kStepsPerBar; ++i)
    {
        const float x = layout.columnX(i);
        const auto area = layout.cell(box, i);
        const bool hasEvent = stepEvents[(size_t) i].velocity > 0;
        g.setColour(hasEvent ? Palette::surfaceRaised : Palette::surface);
        g.fillRoundedRectangle(area, 3.0f);

        const int step = bar * kStepsPerBar + i;
        const uint8_t byte = ProjectStateService::isTrack(track) ? locks[track][param][step] : locks::kNoLock;
        if (byte == locks::kNoLock)
        {
            // An unlocked step shows as a dash at the height of the base value, weaker where there
            // is no hit: 0.45, or 0.1125 under a preview.
            g.setColour(Palette::textMuted.withMultipliedAlpha((hasEvent ? 1.0f : 0.45f) * previewDim));
            g.fillRect(x + 2.0f, yKnob - 0.75f, cell - 4.0f, 1.5f);
        }
        else
        {
            const float value = locks::decodeLockValue(param, byte);
            // A lock is drawn solid if the step has a hit and, in the reso lane, the filter is on
            // there as well; otherwise it becomes an outline over a faint fill.
            const bool active = hasEvent && (param != locks::kLockReso || filterOnAt(i));
            const float y = scale.y(value);
            // Spans the distance between baseline and value, whichever is higher on screen, and is
            // at least 2 px high so that a lock equal to the baseline stays visible.
            const juce::Rectangle<float> level(x, std::min(yBase, y), cell, std::max(std::fabs(yBase - y), 2.0f));
            if (isOffValue(param, value))
            {
                g.setColour((active ? Palette::laneAccent : Palette::laneAccentMuted).withAlpha(a));
                drawOffBox(g, x, box, cell);
            }
            else if (active)
            {
                g.setColour(Palette::laneAccent.withAlpha(a));
                g.fillRoundedRectangle(level, 2.0f);
            }
            else
            {
                // Half the 1.5 px stroke is taken off each side, so the outline stays within the
                // level.
                auto inner = level.reduced(0.75f);
                inner.setSize(std::max(inner.getWidth(), 0.0f), std::max(inner.getHeight(), 0.0f));
                g.setColour(Palette::laneAccent.withAlpha(faint));
                g.fillRoundedRectangle(inner, 2.0f);
                g.setColour(Palette::laneAccent.withAlpha(a));
                g.drawRoundedRectangle(inner, 2.0f, 1.5f);
            }
        }

        if (preview != nullptr)
        {
            // Positions count from the loop's start and wrap at the motion's length. The second
            // modulo lifts negative remainders: with a start of 16 and a length of 16, step 4
            // gives -12 and then 4.
            const int position = ((step - loopStart) % previewLength + previewLength) % previewLength;
            const uint8_t previewByte = preview->lockValueAt(position, baseValues[(size_t) param]);
            g.setColour(Palette::textPrimary);
            if (previewByte == locks::kNoLock)
                g.fillRect(x + 2.0f, yKnob - 0.75f, cell - 4.0f, 1.5f);
            else
            {
                const float value = locks::decodeLockValue(param, previewByte);
                const float y = scale.y(value);
                if (isOffValue(param, value))
                    drawOffBox(g, x, box, cell);
                else
                    g.drawRoundedRectangle(x + 0.5f, std::min(yBase, y) + 0.5f, cell - 1.0f,
                                           std::max(std::fabs(yBase - y), 2.0f) - 1.0f, 2.0f, 1.2f);
            }
        }

        // playheadStep is compared with the column, so it counts within the bar, and a value
        // outside the columns draws no frame. The frame comes last, over lock and preview.
        if (i == playheadStep)
        {
            g.setColour(Palette::textPrimary);
            g.drawRoundedRectangle(x + 0.5f, box.top + 0.5f, cell - 1.0f, box.height - 1.0f, 3.0f, 1.5f);
        }
    }
}

void StepLocksView::paintSelection(juce::Graphics& g, const LockLaneGeometry& layout)
{
    if (! selectionMode || ! selection.getSelectedStepRange)
        return;
    std::vector<std::pair<float, float>> bands;
    const auto lanes = shownLanes();
    for (size_t k = 0; k < lanes.size(); ++k)
        if (isLockParam(lanes[k]) && selectedParameters[(size_t) lanes[k]])
        {
            const auto box = zoomedParameter >= 0 ? layout.zoomedLane() : layout.lane((int) k);
            bands.emplace_back(box.top, box.height);
        }
    paintLaneSelection(g, layout.width, bands, bar, selection.getSelectedStepRange());
}
} // namespace quillon

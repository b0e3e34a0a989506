/*
 * Draws the graph and turns mouse input into host parameter changes. Painting and hit testing read
 * the parameters afresh each time; an edit reaches the screen when _tick finds that the values
 * differ from its snapshot. A drag starts by recording the band's values and handle position and
 * opening its gestures, every move is computed from that record, and the release closes the
 * gestures. The wheel and the double click open and close a gesture of their own within one call.
 */
#include "ui/instrument/EqCurveView.h"

#include <cmath>
#include <utility>

#include "engine/parameters/Parameters.h"
#include "model/Sizes.h"
#include "ui/instrument/EqResponse.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
using theme::Palette;

namespace
{
// Affects only how a handle is drawn: below 0.05 dB of boost or cut the band looks idle, while the
// curve still includes it.
constexpr float kMinAudibleGainDb = 0.05f;

bool isActive(const EqBandValues& band) { return std::abs(band.gain) >= kMinAudibleGainDb; }
} // namespace

EqCurveView::EqCurveView(Parameters& parameterSet) : parameters(parameterSet)
{
    // Makes the first _tick report a change whatever the parameters hold.
    snapshot.fill(std::numeric_limits<float>::quiet_NaN());
}

EqCurveView::~EqCurveView() { endDragGestures(); }

void EqCurveView::setTrack(int newTrack)
{
    track = juce::jlimit(0, kNumTracks - 1, newTrack);
    repaint();
}

void EqCurveView::setBypassed(bool on)
{
    // Only the drawing changes; the mouse still edits the bands of a bypassed EQ.
    bypassed = on;
    repaint();
}

juce::AudioParameterFloat* EqCurveView::bandParameter(int band, EqKind kind) const
{
    return eqBandParameter(parameters, track, band, kind);
}

int EqCurveView::findNearestBand(juce::Point<float> point) const
{
    return geometry().nearestBand(readEqBands(parameters, track), point);
}

void EqCurveView::setBandValue(int band, EqKind kind, double value)
{
    auto* parameter = bandParameter(band, kind);
    const auto& range = parameter->getNormalisableRange();
    // The host takes 0..1. Snapping also limits the value to the range, which the geometry does
    // not: a handle dragged past the plot's left edge asks for less than 20 Hz.
    parameter->setValueNotifyingHost(range.convertTo0to1(range.snapToLegalValue((float) value)));
}

//==================================================================================================
// Mouse

void EqCurveView::setHovered(int band)
{
    // Mouse moves arrive in quick succession, and most stay nearest to the same band; only a
    // change is worth a repaint.
    if (band == hoveredBand)
        return;
    hoveredBand = band;
    repaint();
}

void EqCurveView::mouseMove(const juce::MouseEvent& event)
{
    // During a drag the highlight stays on the dragged band, even when the pointer comes closer to
    // another handle.
    setHovered(draggedBand >= 0 ? draggedBand : findNearestBand(event.position));
}

void EqCurveView::mouseExit(const juce::MouseEvent&) { setHovered(draggedBand >= 0 ? draggedBand : -1); }

void EqCurveView::mouseDown(const juce::MouseEvent& event)
{
    const auto plot = geometry();
    // Leaves draggedBand at -1, so the drag and release that follow are ignored too.
    if (! plot.hasPlot())
        return;
    draggedBand = findNearestBand(event.position);
    setHovered(draggedBand);
    // The stored Q serves the Alt drag, the stored handle position the plain one.
    dragStart = readEqBand(parameters, track, draggedBand);
    dragStartHandle = plot.handleCentre(dragStart);
    // Closes gestures left over from a press whose release never came, before the slots are
    // overwritten.
    endDragGestures();
    // Opens all three because Alt can be pressed or let go in mid-drag, which changes the
    // parameters being written.
    for (int k = 0; k < kNumEqKinds; ++k)
    {
        dragGestures[(size_t) k] = bandParameter(draggedBand, (EqKind) k);
        dragGestures[(size_t) k]->beginChangeGesture();
    }
}

void EqCurveView::endDragGestures()
{
    // Each slot is emptied before its gesture ends, so a gesture ends once, and a further call,
    // such as the destructor's after a release, does nothing.
    for (auto*& parameter : dragGestures)
        if (parameter != nullptr)
            std::exchange(parameter, nullptr)->endChangeGesture();
}

void EqCurveView::mouseDrag(const juce::MouseEvent& event)
{
    const auto plot = geometry();
    if (draggedBand < 0 || ! plot.hasPlot())
        return;
    // The offset is the whole way since the press, so snapping errors do not add up from move to
    // move.
    const auto offset = event.position - event.mouseDownPosition;
    // Tested on every move. When Alt changes in mid-drag, the newly addressed parameters take the
    // full offset since the press, and the others stay as last set.
    if (event.mods.isAltDown())
    {
        setBandValue(draggedBand, EqKind::q, EqCurveGeometry::draggedQ(dragStart.q, offset.y));
        return;
    }
    setBandValue(draggedBand, EqKind::frequency, plot.draggedFrequency(dragStartHandle, offset.x));
    setBandValue(draggedBand, EqKind::gain, plot.draggedGain(dragStartHandle, offset.y));
}

void EqCurveView::mouseUp(const juce::MouseEvent&)
{
    if (draggedBand < 0)
        return;
    endDragGestures();
    draggedBand = -1;
}

void EqCurveView::setGainToZero(int band)
{
    auto* gain = bandParameter(band, EqKind::gain);
    // Wrapped in its own gesture so that the host sees one complete edit.
    gain->beginChangeGesture();
    gain->setValueNotifyingHost(gain->convertTo0to1(0.0f));
    gain->endChangeGesture();
}

void EqCurveView::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (geometry().hasPlot())
        setGainToZero(findNearestBand(event.position));
}

void EqCurveView::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (! geometry().hasPlot())
        return;
    // Updates the highlight first, so the label shows the band whose Q is about to change.
    mouseMove(event);
    const int band = findNearestBand(event.position);
    auto* q = bandParameter(band, EqKind::q);
    q->beginChangeGesture();
    // Works from the current Q, so steps multiply: two events of 0.25 take a Q of 1 to about 1.41
    // and then 2, apart from snapping.
    setBandValue(band, EqKind::q, EqCurveGeometry::wheeledQ(q->get(), wheel.deltaY));
    q->endChangeGesture();
}

//==================================================================================================
// Timer

void EqCurveView::timerCallback()
{
    // While the view is hidden, neither the analyser nor the snapshot advances.
    if (isShowing())
        _tick();
}

bool EqCurveView::_tick()
{
    // Stored in a variable rather than called inside the condition below, where a changed
    // parameter would short-circuit it and leave the samples unread.
    const bool spectrumMoved = analyser.tick();

    bool changed = false;
    const auto bands = readEqBands(parameters, track);
    // Polling catches changes from any side, host automation and a switch of track included,
    // without a parameter listener.
    for (int b = 0; b < kNumEqDisplayBands; ++b)
    {
        const float values[kNumEqKinds] = { bands[(size_t) b].frequency, bands[(size_t) b].gain, bands[(size_t) b].q };
        for (int k = 0; k < kNumEqKinds; ++k)
        {
            // Three slots per band: the gain of band 2 is at 2 * 3 + 1 = 7.
            auto& stored = snapshot[(size_t) (b * kNumEqKinds + k)];
            // A NaN never equals itself, so it always counts as a change.
            if (! (stored == values[k]))
            {
                stored = values[k];
                changed = true;
            }
        }
    }
    if (changed || spectrumMoved)
        repaint();
    return changed || spectrumMoved;
}

//==================================================================================================
// Painting

void EqCurveView::paint(juce::Graphics& g)
{
    const auto plot = geometry();
    const auto bands = readEqBands(parameters, track);

    g.setColour(Palette::surface);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 6.0f);
    if (! plot.hasPlot())
        return;

    // Drawn back to front, so the handles stay visible over curve and grid, and the label over
    // everything.
    if (analyser.hasSignal())
        paintSpectrum(g, plot);
    paintGrid(g, plot);
    paintCurve(g, plot, bands);
    paintHandles(g, plot, bands);

    if (hoveredBand >= 0 && hoveredBand < kNumEqDisplayBands)
    {
        // The values use the parameters' own text, so they read as the parameter formats them
        // elsewhere.
        const auto text = juce::String(eqBandInfo(hoveredBand).name) + "   "
                          + bandParameter(hoveredBand, EqKind::frequency)->getCurrentValueAsText() + "   "
                          + bandParameter(hoveredBand, EqKind::gain)->getCurrentValueAsText() + "   Q "
                          + bandParameter(hoveredBand, EqKind::q)->getCurrentValueAsText();
        g.setFont(theme::Fonts::regular(11.0f));
        g.setColour(Palette::textSecondary);
        g.drawText(text, juce::Rectangle<float>(8.0f, 4.0f, plot.plotWidth, (float) std::max(0, getHeight() - 8)),
                   juce::Justification::topLeft, false);
    }
}

void EqCurveView::paintSpectrum(juce::Graphics& g, const EqCurveGeometry& plot)
{
    const float bottom = 10.0f + plot.plotHeight;
    juce::Path path;
    path.startNewSubPath(8.0f, bottom);
    for (float x = 8.0f; x <= 8.0f + plot.plotWidth; x += 1.0f)
    {
        // Each column covers half a pixel to either side, so neighbours meet without a gap. On a
        // plot 600 wide the first column is narrower than one bin and is interpolated, while one
        // near 20 kHz spans about 230 Hz, some 21 bins, and shows the loudest.
        const float level = analyser.levelForColumn(plot.frequencyAtX(x - 0.5), plot.frequencyAtX(x + 0.5));
        path.lineTo(x, plot.yForAnalyserLevel(level));
    }
    path.lineTo(8.0f + plot.plotWidth, bottom);
    path.closeSubPath();
    g.setColour(Palette::surfaceRaised);
    g.fillPath(path);
}

void EqCurveView::paintGrid(juce::Graphics& g, const EqCurveGeometry& plot)
{
    struct Line
    {
        float value;
        const char* label;
    };
    // The ends of both axes carry no line, and 0 dB is left out because it gets a stronger one
    // below.
    static constexpr Line frequencies[] = { { 50, "50" },   { 100, "100" }, { 200, "200" }, { 500, "500" },
                                            { 1000, "1k" }, { 2000, "2k" }, { 5000, "5k" }, { 10000, "10k" } };
    static constexpr Line gains[] = { { -9, "-9" }, { -6, "-6" }, { -3, "-3" }, { 3, "+3" }, { 6, "+6" }, { 9, "+9" } };

    const float w = plot.plotWidth, h = plot.plotHeight;
    g.setFont(theme::Fonts::regular(10.0f));
    for (const auto& line : frequencies)
    {
        const float x = plot.xForFrequency(line.value);
        g.setColour(Palette::outline);
        g.fillRect(x, 10.0f, 1.0f, h);
        g.setColour(Palette::textMuted);
        g.drawText(line.label, juce::Rectangle<float>(x + 3.0f, 10.0f + h - 12.0f, 30.0f, 12.0f),
                   juce::Justification::centredLeft, true);
    }
    for (const auto& line : gains)
    {
        const float y = plot.yForGain(line.value);
        g.setColour(Palette::outline);
        g.fillRect(8.0f, y, w, 1.0f);
        g.setColour(Palette::textMuted);
        g.drawText(line.label, juce::Rectangle<float>(8.0f + w - 24.0f, y - 12.0f, 22.0f, 12.0f),
                   juce::Justification::centredRight, true);
    }
    g.setColour(Palette::outlineStrong);
    g.fillRect(8.0f, plot.yForGain(0.0), w, 1.0f);
}

void EqCurveView::paintCurve(juce::Graphics& g, const EqCurveGeometry& plot,
                             const std::array<EqBandValues, kNumEqDisplayBands>& bands)
{
    // Built once per paint, then evaluated for every pixel column.
    const auto responses = makeEqBandResponses(bands);
    const float top = 10.0f, bottom = 10.0f + plot.plotHeight;
    juce::Path curve;
    for (float x = 8.0f; x <= 8.0f + plot.plotWidth; x += 1.0f)
    {
        // Bands add up, so the sum can leave the scale: two bells of +9 dB at one frequency reach
        // +18 dB, and the curve runs flat along the top edge.
        const float y = juce::jlimit(top, bottom, plot.yForGain(eqCurveLevelDb(responses, plot.frequencyAtX(x))));
        // The exact comparison holds because the loop starts at 8.0f itself and x only grows.
        if (x == 8.0f)
            curve.startNewSubPath(x, y);
        else
            curve.lineTo(x, y);
    }

    const float zeroY = plot.yForGain(0.0);
    if (! bypassed)
    {
        // Closing the shape along the 0 dB line shades boosts downward and cuts upward to it.
        juce::Path fill(curve);
        fill.lineTo(8.0f + plot.plotWidth, zeroY);
        fill.lineTo(8.0f, zeroY);
        fill.closeSubPath();
        juce::ColourGradient gradient(Palette::accent.withAlpha((juce::uint8) 0x4c), 0.0f, top,
                                      Palette::accent.withAlpha((juce::uint8) 0x4c), 0.0f, bottom, false);
        // The zero line is at half height, so this stop falls at 0.5: the tint fades from about
        // 30% at the edges to 5% at 0 dB. The limits keep the stop between the two end colours.
        gradient.addColour(juce::jlimit(0.01, 0.99, (double) (zeroY - 10.0f) / std::max(1.0f, plot.plotHeight)),
                           Palette::accent.withAlpha((juce::uint8) 0x0d));
        g.setGradientFill(gradient);
        g.fillPath(fill);

        // A wide faint stroke under the thin line gives a glow, on the dark theme only.
        if (! theme::lightThemeApplied())
        {
            g.setColour(Palette::accent.withAlpha((juce::uint8) 0x29));
            g.strokePath(curve,
                         juce::PathStrokeType(4.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    }
    g.setColour(bypassed ? Palette::textFaint : Palette::accent);
    g.strokePath(curve, juce::PathStrokeType(1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void EqCurveView::paintHandles(juce::Graphics& g, const EqCurveGeometry& plot,
                               const std::array<EqBandValues, kNumEqDisplayBands>& bands)
{
    g.setFont(theme::Fonts::semiBold(12.0f));
    for (int b = 0; b < kNumEqDisplayBands; ++b)
    {
        const auto centre = plot.handleCentre(bands[(size_t) b]);
        const auto handle =
            juce::Rectangle<float>(EqCurveGeometry::handleDiameter, EqCurveGeometry::handleDiameter).withCentre(centre);
        const bool hovered = b == hoveredBand;
        const bool active = isActive(bands[(size_t) b]);

        // A 28 px disc behind the 20 px handle leaves a ring of 4 px showing.
        if (hovered && ! bypassed)
        {
            g.setColour(Palette::accent.withAlpha((juce::uint8)(theme::lightThemeApplied() ? 0x29 : 0x38)));
            g.fillEllipse(juce::Rectangle<float>(28.0f, 28.0f).withCentre(centre));
        }

        // Hovering fills an idle band as well, but bypass suppresses the fill for all.
        const bool filled = ! bypassed && (active || hovered);
        g.setColour(filled ? Palette::accent : Palette::surfaceRaised);
        g.fillEllipse(handle);

        if (hovered)
            g.setColour(Palette::textPrimary);
        else
            g.setColour(active ? Palette::accent : Palette::outlineStrong);
        g.drawEllipse(handle, hovered ? 1.5f : 1.0f);

        g.setColour(filled ? Palette::textOnAccent : Palette::textSecondary);
        // Bands are numbered from 1 on screen and from 0 in the code.
        g.drawText(juce::String(b + 1), handle.toNearestInt(), juce::Justification::centred, false);
    }
}
} // namespace quillon

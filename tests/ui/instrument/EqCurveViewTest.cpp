/*
 * Drives the EQ curve with made-up mouse events and timer ticks, then checks the host parameters,
 * the hover and drag state, and painted pixels. Edits made through the view are read back from the
 * parameters, and handle positions are computed from those same parameters, so a test can set a
 * band and then aim at it. The tests call the view directly, with no window or message loop. Most
 * sizes and distances follow from a 1020 x 300 view, whose plot is 16 units narrower and 20 units
 * lower.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/HostParameters.h"
#include "support/ImageProbes.h"
#include "support/MouseEvents.h"
#include "support/ScopedTheme.h"
#include "ui/instrument/EqCurveView.h"
#include "ui/instrument/EqResponse.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
namespace
{
constexpr int kTrack = 4;

// A curve over host parameters alone, 1020 x 300 (a plot of 1004 x 280).
struct CurveRig
{
    test::HostParameters host;
    EqCurveView curve { host.parameters };

    CurveRig()
    {
        curve.setTrack(kTrack);
        curve.setSize(1020, 300);
    }

    // Goes by the track the curve currently shows, whereas handle() reads kTrack. The two agree
    // only until a test switches the curve to another track.
    juce::AudioParameterFloat& parameter(int band, EqKind kind) { return *curve.bandParameter(band, kind); }
    float value(int band, EqKind kind) { return parameter(band, kind).get(); }
    void set(int band, EqKind kind, float plain) { test::HostParameters::set(&parameter(band, kind), plain); }
    // Computed afresh from the parameters on every call, so it follows each edit; a point fetched
    // before a frequency or gain change is out of date.
    juce::Point<float> handle(int band)
    {
        return curve.geometry().handleCentre(readEqBand(host.parameters, kTrack, band));
    }

    // Plays a whole press, drag and release. The left button is added to the given modifiers, so
    // an Alt drag carries both flags, and the later events also receive the starting point.
    void drag(juce::Point<float> from, juce::Point<float> by, juce::ModifierKeys mods = {})
    {
        const auto buttons = mods.withFlags(juce::ModifierKeys::leftButtonModifier);
        curve.mouseDown(test::mouseEventAt(curve, from, buttons));
        curve.mouseDrag(test::mouseEventAt(curve, from + by, buttons, 1, from));
        curve.mouseUp(test::mouseEventAt(curve, from + by, buttons, 1, from));
    }
};

// Counts gestures begun and ended on the parameters it listens to.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    // Kept apart so that a gesture begun but never ended shows up as a difference.
    int begun = 0, ended = 0;
    void parameterValueChanged(int, float) override {}
    void parameterGestureChanged(int, bool starting) override { ++(starting ? begun : ended); }
};
} // namespace

TEST(EqCurveView, AClickGrabsTheNearestHandleAndTiesGoToTheLowerBand)
{
    CurveRig rig;
    // Bell 1 and bell 3 on one spot, bell 2 close by.
    rig.set(1, EqKind::frequency, 2000.0f);
    // With equal frequency and gain the two handles coincide, so aiming at band 3 must find band
    // 1.
    rig.set(3, EqKind::frequency, 2000.0f);
    rig.set(1, EqKind::gain, 6.0f);
    rig.set(3, EqKind::gain, 6.0f);
    EXPECT_EQ(rig.curve.findNearestBand(rig.handle(3)), 1);
    EXPECT_EQ(rig.curve.findNearestBand({ 1019.0f, 299.0f }), 4) << "far corners still reach a band";
    EXPECT_EQ(rig.curve.findNearestBand({ 0.0f, 0.0f }), 0);

    rig.curve.mouseDown(test::mouseEventAt(rig.curve, rig.handle(3)));
    EXPECT_EQ(rig.curve.draggedBand, 1);
    EXPECT_EQ(rig.curve.hoveredBand, 1);
    // The pointer leaves in the middle of the drag, which must not clear the hover.
    rig.curve.mouseExit(test::mouseEventAt(rig.curve, { -5.0f, -5.0f }));
    EXPECT_EQ(rig.curve.hoveredBand, 1) << "the dragged band stays hovered";
    rig.curve.mouseUp(test::mouseEventAt(rig.curve, rig.handle(1)));
    EXPECT_EQ(rig.curve.draggedBand, -1);
    // The same exit after the release does clear it, as no band is held any more.
    rig.curve.mouseExit(test::mouseEventAt(rig.curve, { -5.0f, -5.0f }));
    EXPECT_EQ(rig.curve.hoveredBand, -1);
}

TEST(EqCurveView, DragsMoveFrequencyAndGainWithADeadZoneAndStopAtTheParameterRange)
{
    CurveRig rig;
    // That makes about 0.086 dB per unit, so 6 dB is a drag of 70 units. Upward drags have a
    // negative dy and raise the gain.
    const float dbPerUnit = 12.0f / 140.0f; // half the plot's height is 12 dB
    struct Case
    {
        const char* name;
        float dx, dy;
        float frequency, gain;
    };
    // Bell 2 starts at 1 kHz and 0 dB.
    const Case cases[] = {
        { "within the dead zone up", 0.0f, -0.39f / dbPerUnit, 1000.0f, 0.0f },
        { "within the dead zone down", 0.0f, 0.39f / dbPerUnit, 1000.0f, 0.0f },
        { "just past it", 0.0f, -0.56f / dbPerUnit, 1000.0f, 0.6f },
        { "a third of a decade right, 6 dB down", 1004.0f / 9.0f, 6.0f / dbPerUnit, 2154.4f, -6.0f },
        { "far left stops at 40 Hz", -3000.0f, 0.0f, 40.0f, 0.0f },
        { "far right stops at 16 kHz, gain at +12", 3000.0f, -500.0f, 16000.0f, 12.0f },
    };
    // The plot's 1004 units span three decades, so 1004 / 9 units are a third of one: 1000 Hz
    // times 10^(1/3) is 2154.4 Hz. A travel of 0.39 dB snaps to 0, while 0.56 dB gets out of the
    // dead zone and lands on 0.6. The last case asks for about 43 dB and is held at +12.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from the same place, because the previous drag moved the band; the
        // handle is looked up only after both values are set.
        rig.set(2, EqKind::frequency, 1000.0f);
        rig.set(2, EqKind::gain, 0.0f);
        rig.drag(rig.handle(2), { c.dx, c.dy });
        EXPECT_NEAR(rig.value(2, EqKind::frequency), c.frequency, c.frequency * 1e-3f);
        EXPECT_NEAR(rig.value(2, EqKind::gain), c.gain, 1e-4f);
        EXPECT_NEAR(rig.value(2, EqKind::q), 2.0f, 1e-4f) << "a plain drag leaves Q alone";
    }
    // Asks the geometry itself, with no parameter in between, so the exact zero comes from the
    // drag calculation and not from rounding in the parameter.
    EXPECT_EQ(EqCurveGeometry(1020, 300).draggedGain({ 500.0f, 150.0f }, -0.39f / dbPerUnit), 0.0);
}

TEST(EqCurveView, AltDragWheelAndDoubleClickEditQAndGainInsideGestures)
{
    CurveRig rig;
    GestureCounter gestures;
    for (int k = 0; k < kNumEqKinds; ++k)
        rig.parameter(3, (EqKind) k).addListener(&gestures);

    rig.set(3, EqKind::gain, 5.0f);
    rig.drag(rig.handle(3), { 30.0f, -40.0f }, juce::ModifierKeys::altModifier);
    // Q starts at its default of 2. The 30 units sideways must have no effect.
    EXPECT_NEAR(rig.value(3, EqKind::q), 4.0f, 1e-3f) << "40 units up double Q";
    EXPECT_NEAR(rig.value(3, EqKind::frequency), 3500.0f, 0.5f) << "an Alt drag moves only Q";
    EXPECT_EQ(rig.value(3, EqKind::gain), 5.0f);
    // One drag gives three gestures on the band's parameters even though only Q changes, and each
    // has to be closed again.
    EXPECT_EQ(gestures.begun, 3);
    EXPECT_EQ(gestures.ended, 3);

    const auto at = rig.handle(3);
    rig.curve.mouseWheelMove(test::mouseEventAt(rig.curve, at),
                             juce::MouseWheelDetails { 0.0f, 0.25f, false, false, false });
    // A wheel step of 0.25 multiplies Q by the square root of 2, here from 4 to about 5.66. The
    // next step of 3.0 would go far past the limit of 8.
    EXPECT_NEAR(rig.value(3, EqKind::q), 4.0f * std::sqrt(2.0f), 1e-3f);
    EXPECT_EQ(rig.curve.hoveredBand, 3);
    rig.curve.mouseWheelMove(test::mouseEventAt(rig.curve, at),
                             juce::MouseWheelDetails { 0.0f, 3.0f, false, false, false });
    EXPECT_EQ(rig.value(3, EqKind::q), 8.0f) << "held at the top of the range";

    rig.curve.mouseDoubleClick(test::mouseEventAt(rig.curve, rig.handle(3)));
    EXPECT_EQ(rig.value(3, EqKind::gain), 0.0f);
    // The two wheel moves and the double-click add three gestures to the three from the drag.
    EXPECT_EQ(gestures.begun, 6);
    EXPECT_EQ(gestures.ended, 6);
    // The counter is declared after the rig and so destroyed before it; the parameters must not be
    // left holding a pointer to it.
    for (int k = 0; k < kNumEqKinds; ++k)
        rig.parameter(3, (EqKind) k).removeListener(&gestures);
}

TEST(EqCurveView, AViewWithoutAPlotIgnoresEveryEdit)
{
    // A width of 16 or a height of 20 is used up by the margins, leaving a plot with no width or
    // no height.
    for (const auto size : { juce::Point<int>(0, 0), juce::Point<int>(16, 300), juce::Point<int>(1020, 20) })
    {
        SCOPED_TRACE(size.toString());
        CurveRig rig;
        rig.curve.setSize(size.x, size.y);
        // A gain other than the default makes a double-click that still reset it visible.
        rig.set(2, EqKind::gain, 3.0f);
        rig.drag({ 0.0f, 0.0f }, { 12.0f, 7.0f });
        rig.curve.mouseDoubleClick(test::mouseEventAt(rig.curve, { 0.0f, 0.0f }));
        rig.curve.mouseWheelMove(test::mouseEventAt(rig.curve, { 0.0f, 0.0f }),
                                 juce::MouseWheelDetails { 0.0f, 1.0f, false, false, false });
        EXPECT_EQ(rig.curve.draggedBand, -1);
        for (int b = 0; b < kNumEqDisplayBands; ++b)
        {
            const auto values = readEqBand(rig.host.parameters, kTrack, b);
            // Converting a position over a plot of zero size could divide by zero, and the result
            // must not reach a parameter.
            EXPECT_TRUE(std::isfinite(values.frequency) && std::isfinite(values.gain) && std::isfinite(values.q));
            for (const auto kind : { EqKind::frequency, EqKind::q })
            {
                // The base class reference is needed because AudioParameterFloat makes these
                // normalised getters private.
                const juce::AudioProcessorParameter& parameter = rig.parameter(b, kind);
                EXPECT_EQ(parameter.getValue(), parameter.getDefaultValue());
            }
        }
        EXPECT_EQ(rig.value(2, EqKind::gain), 3.0f);
        // The image is at least 1 x 1 so that there is something to draw into, while the view
        // keeps its empty size.
        test::paintImage(std::max(1, size.x), std::max(1, size.y), [&](juce::Graphics& g) { rig.curve.paint(g); });
    }
}

TEST(EqCurveView, TheTimerRepaintsOnlyWhenTheBandsOrTheSpectrumMove)
{
    CurveRig rig;
    EXPECT_TRUE(rig.curve._tick()) << "the first tick has nothing to compare with";
    EXPECT_FALSE(rig.curve._tick());
    // Moves the Q away from its default of 0.71, which also makes this track differ from the next
    // one for the switch below.
    rig.set(4, EqKind::q, 1.5f);
    EXPECT_TRUE(rig.curve._tick());
    EXPECT_FALSE(rig.curve._tick());
    rig.curve.setTrack(kTrack + 1);
    EXPECT_TRUE(rig.curve._tick()) << "this track's high shelf has its default Q";
    EXPECT_FALSE(rig.curve._tick());
    // Written straight to the parameter of the track now shown; this is the gain of display band
    // 2.
    test::HostParameters::set(rig.host.parameters.bellGain[kTrack + 1], 2.0f);
    EXPECT_TRUE(rig.curve._tick());

    int reads = 0;
    rig.curve.analyser.sampleSource = [&reads](float* dest, int n) {
        // Only the first read delivers samples. The zero afterwards ends the analyser's reading,
        // and since the counter is never reset, the second tick gets nothing and the level falls.
        if (reads++ > 0)
            return 0;
        std::fill_n(dest, n, 0.5f);
        return n;
    };
    EXPECT_TRUE(rig.curve._tick()) << "a spectrum appeared";
    EXPECT_TRUE(rig.curve._tick()) << "and falls";
}

TEST(EqCurveView, BypassDrawsTheCurveFaintWithoutFillOrFilledHandles)
{
    for (const int mode : { 0, 1 })
    {
        SCOPED_TRACE(mode);
        // Stays in force for the whole pass, so the painting and the palette colours it is
        // compared with belong to the same theme.
        test::ScopedTheme theme(mode);
        CurveRig rig;
        rig.set(1, EqKind::gain, 9.0f);
        rig.set(4, EqKind::gain, -6.0f);
        const auto paint = [&] { return test::paintImage(1020, 300, [&](juce::Graphics& g) { rig.curve.paint(g); }); };
        const auto normal = paint();
        rig.curve.setBypassed(true);
        const auto bypassed = paint();

        // The handle of band 2 (0 dB) is drawn unfilled either way; band 1 (+9 dB) is filled only
        // while the EQ is on.
        const auto h1 = rig.handle(1).toInt();
        // The probe sits 5 units right of and below the centre, still within the handle.
        EXPECT_TRUE(test::pixelIs(normal, h1.x + 5, h1.y + 5, theme::Palette::accent));
        EXPECT_TRUE(test::pixelIs(bypassed, h1.x + 5, h1.y + 5, theme::Palette::surfaceRaised));
        const auto h2 = rig.handle(2).toInt();
        EXPECT_TRUE(test::pixelIs(normal, h2.x + 5, h2.y + 5, theme::Palette::surfaceRaised));

        // The curve away from every handle: accent when on, faint text when bypassed.
        const auto plot = rig.curve.geometry();
        // 600 Hz lies between bell 1 at 250 Hz and bell 2 at 1 kHz.
        const int x = (int) plot.xForFrequency(600.0);
        const auto levels = makeEqBandResponses(readEqBands(rig.host.parameters, kTrack));
        // Uses the frequency at the whole pixel x, not 600 Hz, because x was cut to an integer.
        const int y = (int) plot.yForGain(eqCurveLevelDb(levels, plot.frequencyAtX(x)));
        // Three pixels wide and seven high around the computed point, which leaves room for
        // rounding and the thickness of the line.
        const juce::Rectangle<int> onCurve { x - 1, y - 3, 3, 7 };
        EXPECT_GT(test::countPixels(normal.getClippedImage(onCurve), theme::Palette::accent, 40), 0);
        EXPECT_GT(test::countPixels(bypassed.getClippedImage(onCurve), theme::Palette::textFaint, 40), 0);
        EXPECT_EQ(test::countPixels(bypassed.getClippedImage(onCurve), theme::Palette::accent, 40), 0);

        // Between the bell's curve and the 0 dB line: the fill shows only while the EQ is on.
        const int fillX = h1.x + 15, fillY = (int) plot.yForGain(4.0);
        // The +4 dB level is about 58 units below the handle at +9 dB, so the handle cannot cover
        // this pixel.
        EXPECT_TRUE(test::pixelIs(bypassed, fillX, fillY, theme::Palette::surface));
        EXPECT_FALSE(test::pixelIs(normal, fillX, fillY, theme::Palette::surface));
    }
}
} // namespace quillon

/*
 * Builds the list of built-in motions, each with a name, a menu group, a length in bars and one or
 * more parameter curves. Curve points are given in steps, sixteen to a bar, with the value in the
 * parameter's own range or as an offset from it. Small helpers produce the repeating and ramp
 * shapes, and makeFactoryTemplates appends the templates in menu order. The generated fills look
 * up entries here by group, name and length, so renaming a fill also means changing that lookup.
 */
#include "patterns/FactoryMotions.h"

#include "model/LockParameters.h"

namespace quillon::motion
{
namespace
{
using locks::kLockCrush;
using locks::kLockDecay;
using locks::kLockFilter;
using locks::kLockPan;
using locks::kLockPitch;
using locks::kLockVolume;

// Named values for the two neighbouring bool arguments of curve(), which would compile just as
// well if swapped.
constexpr bool kAbsolute = false;
constexpr bool kRelative = true;
constexpr bool kRamp = false;
constexpr bool kHold = true;

Curve curve(int param, bool relative, bool hold, std::vector<Point> points)
{
    return { param, relative, hold, std::move(points) };
}

// count points at x = k * spacing, with y taken from the pattern in turn.
std::vector<Point> repeating(int count, float spacing, const std::vector<float>& pattern)
{
    std::vector<Point> points;
    // The pattern wraps by modulo, so it must not be empty. With count 8, spacing 2 and { 0, 12 },
    // the points are (0, 0), (2, 12), (4, 0) and so on up to (14, 12).
    for (int k = 0; k < count; ++k)
        points.push_back({ (float) k * spacing, pattern[(size_t) k % pattern.size()] });
    return points;
}

// A straight ramp from the first step to the last step of the template.
std::vector<Point> ramp(int bars, float from, float to) { return { { 0.0f, from }, { (float) (16 * bars - 1), to } }; }

void addFills(std::vector<Template>& list, int bars)
{
    // Points are counted back from the end, so the gesture stays in the last bar at any length.
    // For four bars l is 64 and Fall runs from step 48 to step 63; for one bar it starts at step
    // 0.
    const float l = (float) (16 * bars);
    list.push_back({ "Fall",
                     "Fills",
                     bars,
                     { curve(kLockPitch, kRelative, kRamp, { { l - 16, 0 }, { l - 1, -7 } }),
                       curve(kLockVolume, kRelative, kRamp, { { l - 16, 0 }, { l - 1, -15 } }) } });
    list.push_back(
        { "Rise", "Fills", bars, { curve(kLockPitch, kRelative, kRamp, { { l - 12, 0 }, { l - 1, 12 } }) } });
    list.push_back({ "Tape stop",
                     "Fills",
                     bars,
                     { curve(kLockPitch, kRelative, kRamp, { { l - 8, 0 }, { l - 1, -12 } }),
                       curve(kLockVolume, kRelative, kRamp, { { l - 8, 0 }, { l - 1, -21 } }) } });
    // The point at 0 keeps the volume unchanged up to the last eight steps. There each second step
    // drops to -24, while the steps between go 0, 0, -6, -12, so the stutter also fades.
    list.push_back({ "Stutter out",
                     "Fills",
                     bars,
                     { curve(kLockVolume, kRelative, kHold,
                             { { 0, 0 },
                               { l - 8, 0 },
                               { l - 7, -24 },
                               { l - 6, 0 },
                               { l - 5, -24 },
                               { l - 4, -6 },
                               { l - 3, -24 },
                               { l - 2, -12 },
                               { l - 1, -24 } }) } });
}

std::vector<Template> makeFactoryTemplates()
{
    std::vector<Template> list;

    list.push_back({ "Sweep L to R", "Pan", 1, { curve(kLockPan, kAbsolute, kRamp, ramp(1, -1, 1)) } });
    // One name may appear at several lengths, so a name alone does not identify a template.
    list.push_back({ "Sweep L to R", "Pan", 4, { curve(kLockPan, kAbsolute, kRamp, ramp(4, -1, 1)) } });
    list.push_back(
        { "Ping-pong 8ths", "Pan", 1, { curve(kLockPan, kAbsolute, kHold, repeating(8, 2, { -0.6f, 0.6f })) } });
    list.push_back(
        { "Ping-pong 16ths", "Pan", 1, { curve(kLockPan, kAbsolute, kHold, repeating(16, 1, { -0.5f, 0.5f })) } });
    for (const int bars : { 2, 4, 8 })
    {
        // The last point lies one step past the end, so the last step stops just short of it.
        const float l = (float) (16 * bars);
        // The first and last values are equal, so a repeat carries on without a jump.
        list.push_back({ "Drift",
                         "Pan",
                         bars,
                         { curve(kLockPan, kAbsolute, kRamp, { { 0, -0.7f }, { l / 2, 0.7f }, { l, -0.7f } }) } });
    }

    list.push_back({ "Gate 8ths", "Volume", 1, { curve(kLockVolume, kRelative, kHold, repeating(8, 2, { 0, -24 })) } });
    list.push_back(
        { "Gate 16ths", "Volume", 1, { curve(kLockVolume, kRelative, kHold, repeating(16, 1, { 0, -24 })) } });
    // Sixteen values for sixteen points: the pattern fills the bar exactly and does not wrap.
    list.push_back({ "Trance gate",
                     "Volume",
                     1,
                     { curve(kLockVolume, kRelative, kHold,
                             repeating(16, 1, { 0, -24, 0, 0, -24, 0, -24, 0, 0, -24, 0, 0, -24, 0, 0, -24 })) } });
    {
        std::vector<Point> pump;
        for (int j = 0; j < 4; ++j)
        {
            // Each beat starts at -18 and is back at 0 on its fourth step; for j = 1 the points
            // are (4, -18) and (7, 0). The ramp then falls again within the single step to the
            // next beat.
            pump.push_back({ (float) (4 * j), -18 });
            pump.push_back({ (float) (4 * j + 3), 0 });
        }
        list.push_back({ "Pump", "Volume", 1, { curve(kLockVolume, kRelative, kRamp, pump) } });
    }
    list.push_back(
        { "Accents", "Volume", 1, { curve(kLockVolume, kRelative, kHold, repeating(16, 1, { 0, -9, -6, -9 })) } });
    for (const int bars : { 4, 8 })
    {
        list.push_back({ "Fade in", "Volume", bars, { curve(kLockVolume, kRelative, kRamp, ramp(bars, -24, 0)) } });
        list.push_back({ "Fade out", "Volume", bars, { curve(kLockVolume, kRelative, kRamp, ramp(bars, 0, -24)) } });
    }

    for (const int bars : { 4, 8 })
    {
        list.push_back({ "Open up", "Filter", bars, { curve(kLockFilter, kAbsolute, kRamp, ramp(bars, -0.8f, 0)) } });
        list.push_back(
            { "Close down", "Filter", bars, { curve(kLockFilter, kAbsolute, kRamp, ramp(bars, 0, -0.8f)) } });
        list.push_back(
            { "High-pass rise", "Filter", bars, { curve(kLockFilter, kAbsolute, kRamp, ramp(bars, 0, 0.75f)) } });
    }
    {
        std::vector<Point> wobble;
        for (int k = 0; k < 8; ++k)
        {
            // Low and high points alternate on neighbouring steps, giving one full wobble per two
            // steps.
            wobble.push_back({ (float) (2 * k), -0.7f });
            wobble.push_back({ (float) (2 * k + 1), -0.1f });
        }
        list.push_back({ "Wobble 8ths", "Filter", 1, { curve(kLockFilter, kAbsolute, kRamp, wobble) } });
    }

    for (const int bars : { 4, 8 })
        list.push_back({ "Riser", "Pitch", bars, { curve(kLockPitch, kRelative, kRamp, ramp(bars, 0, 12)) } });
    list.push_back({ "Octave hops", "Pitch", 1, { curve(kLockPitch, kRelative, kHold, repeating(8, 2, { 0, 12 })) } });
    // The four values spread over eight points put the 7 at steps 4 and 12 only.
    list.push_back({ "Fifths", "Pitch", 1, { curve(kLockPitch, kRelative, kHold, repeating(8, 2, { 0, 0, 7, 0 })) } });

    for (const int bars : { 4, 8 })
    {
        list.push_back({ "Tighten", "Decay", bars, { curve(kLockDecay, kAbsolute, kRamp, ramp(bars, 1, 0.12f)) } });
        list.push_back({ "Loosen", "Decay", bars, { curve(kLockDecay, kAbsolute, kRamp, ramp(bars, 0.12f, 1)) } });
    }
    // The short value falls on steps 2, 6, 10 and 14.
    list.push_back(
        { "Short offbeats", "Decay", 1, { curve(kLockDecay, kAbsolute, kHold, repeating(8, 2, { 1, 0.15f })) } });

    for (const int bars : { 4, 8 })
        list.push_back({ "Crush build", "Crush", bars, { curve(kLockCrush, kAbsolute, kRamp, ramp(bars, 0, 0.7f)) } });

    // Only the one-bar versions of these are used by findFillTemplate.
    for (const int bars : { 1, 2, 4, 8 })
        addFills(list, bars);

    return list;
}
} // namespace

const std::vector<Template>& factoryTemplates()
{
    // Built once on first use and not changed afterwards, so pointers to its elements, such as
    // those findFillTemplate returns, stay valid.
    static const std::vector<Template> templates = makeFactoryTemplates();
    return templates;
}
} // namespace quillon::motion

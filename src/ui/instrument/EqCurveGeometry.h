#pragma once

#include <array>

#include <juce_graphics/juce_graphics.h>

#include "ui/instrument/EqBandTable.h"

namespace quillon
{
// The EQ curve's plot inside a view of `width` x `height`: x 8..8 + W spans 20 Hz to 20 kHz on a
// log axis, y 10..10 + H spans +12 dB to -12 dB (or 0 dB to -90 dB for the analyser).
struct EqCurveGeometry
{
    EqCurveGeometry(int width, int height);

    static constexpr float handleDiameter = 20.0f;
    static constexpr float dragDeadZoneDb = 0.4f;

    float plotWidth = 0.0f, plotHeight = 0.0f;

    // Edits need a plot: with no width the frequency of a position is undefined.
    bool hasPlot() const noexcept { return plotWidth > 0.0f && plotHeight > 0.0f; }

    float xForFrequency(double frequency) const;
    double frequencyAtX(double x) const;
    float yForGain(double gainDb) const;
    float yForAnalyserLevel(double levelDb) const;
    juce::Point<float> handleCentre(const EqBandValues& band) const;

    // The band whose handle is nearest `point`; ties keep the lower band.
    int nearestBand(const std::array<EqBandValues, kNumEqDisplayBands>& bands, juce::Point<float> point) const;

    // A handle drag: the frequency under the handle moved by `dx`, and the gain under it moved by
    // `dy`, within the dead zone exactly 0 dB. Neither is clamped to the parameters' ranges.
    double draggedFrequency(juce::Point<float> handleAtDown, float dx) const;
    double draggedGain(juce::Point<float> handleAtDown, float dy) const;
    // A Q drag: 40 units upward double the Q.
    static double draggedQ(double qAtDown, float dy);
    // The wheel: one unit of vertical delta quadruples the Q.
    static double wheeledQ(double q, float deltaY);
};
} // namespace quillon

/*
 * Converts between pixels and EQ values for drawing, hit testing and dragging. The forward and
 * inverse formulas share the insets of 8 px at the sides and 10 px above and below, so they must
 * change together or handles would part from the pointer. The inverse ones divide by the plot size
 * and need hasPlot() to be true.
 */
#include "ui/instrument/EqCurveGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillon
{
EqCurveGeometry::EqCurveGeometry(int width, int height)
    : plotWidth((float) std::max(0, width - 16)), plotHeight((float) std::max(0, height - 20))
{
}

float EqCurveGeometry::xForFrequency(double frequency) const
{
    // The axis covers a ratio of 1000, so 632 Hz lies halfway: x = 308 for a plot 600 wide.
    return (float) (8.0 + plotWidth * std::log(frequency / 20.0) / std::log(1000.0));
}

double EqCurveGeometry::frequencyAtX(double x) const { return 20.0 * std::pow(1000.0, (x - 8.0) / plotWidth); }

float EqCurveGeometry::yForGain(double gainDb) const
{
    const double half = plotHeight * 0.5;
    // With a plot 200 high, +6 dB gives 10 + 100 - 50 = 60.
    return (float) (10.0 + half - gainDb / 12.0 * half);
}

float EqCurveGeometry::yForAnalyserLevel(double levelDb) const
{
    return (float) (10.0 + plotHeight - std::clamp((levelDb + 90.0) / 90.0, 0.0, 1.0) * plotHeight);
}

juce::Point<float> EqCurveGeometry::handleCentre(const EqBandValues& band) const
{
    return { xForFrequency(band.frequency), yForGain(band.gain) };
}

int EqCurveGeometry::nearestBand(const std::array<EqBandValues, kNumEqDisplayBands>& bands,
                                 juce::Point<float> point) const
{
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (int b = 0; b < kNumEqDisplayBands; ++b)
    {
        const float distance = handleCentre(bands[(size_t) b]).getDistanceFrom(point);
        if (distance < bestDistance)
        {
            best = b;
            bestDistance = distance;
        }
    }
    return best;
}

double EqCurveGeometry::draggedFrequency(juce::Point<float> handleAtDown, float dx) const
{
    // Starts from the handle's centre, not the pointer, so a press beside the handle does not make
    // it jump.
    return 20.0 * std::pow(1000.0, ((double) dx + handleAtDown.x - 8.0) / plotWidth);
}

double EqCurveGeometry::draggedGain(juce::Point<float> handleAtDown, float dy) const
{
    const double half = plotHeight * 0.5;
    const double gain = (10.0 + half - (handleAtDown.y + (double) dy)) / half * 12.0;
    // With a plot 200 high, 3 px off the zero line is 0.36 dB and becomes 0, while 4 px gives 0.48
    // dB.
    return std::abs(gain) < dragDeadZoneDb ? 0.0 : gain;
}

double EqCurveGeometry::draggedQ(double qAtDown, float dy) { return qAtDown * std::pow(2.0, dy / -40.0); }

// A delta of 0.25 multiplies the Q by about 1.41.
double EqCurveGeometry::wheeledQ(double q, float deltaY) { return q * std::pow(2.0, 2.0 * deltaY); }
} // namespace quillon

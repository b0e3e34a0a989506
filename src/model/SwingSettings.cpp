/*
 * Combines the stored swing amount and the per-track flags into one settings value.
 */
#include "model/SwingSettings.h"

#include <algorithm>
#include <cmath>

#include "model/PadContentKeys.h"

namespace quillon
{
bool readTrackSwing(const juce::ValueTree& trackSwings, int track)
{
    if (! trackSwings.isValid())
        return true;
    return (bool) trackSwings.getProperty(trackSwingKey(track), false);
}

SwingSettings makeSwingSettings(double amount, const juce::ValueTree& trackSwings)
{
    SwingSettings settings;
    // Comparisons with NaN are false, so std::clamp would let it through; it becomes 0 here first.
    settings.amount = std::isnan(amount) ? 0.0 : std::clamp(amount, 0.0, 1.0);
    for (int t = 0; t < kNumTracks; ++t)
        settings.on[(size_t) t] = readTrackSwing(trackSwings, t);
    return settings;
}
} // namespace quillon

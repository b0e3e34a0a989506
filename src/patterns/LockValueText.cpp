/*
 * Turns a lock value into readout text, choosing the form by parameter. Numbers are rounded to
 * integers before printing, which keeps the locale out of the result.
 */
#include "patterns/LockValueText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/LockParameters.h"

namespace quillon
{
namespace
{
std::string percent(float value) { return std::to_string(std::lround(value * 100.0f)) + "%"; }

// "%+.1f dB" without the locale's decimal mark.
std::string signedDecibels(float value)
{
    const long tenths = std::lround(value * 10.0f);
    const long magnitude = std::labs(tenths);
    // The sign is taken from the tenths because the integer division drops it: -0.5 gives -5
    // tenths, whose whole part is 0, and prints as "-0.5 dB".
    return std::string(tenths < 0 ? "-" : "+") + std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10)
           + " dB";
}

std::string sided(const char* negative, const char* positive, float value)
{
    return std::string(value < 0.0f ? negative : positive) + " "
           + std::to_string(std::lround(std::fabs(value) * 100.0f)) + "%";
}
} // namespace

std::string formatLockValue(int param, float value)
{
    switch (std::clamp(param, 0, kNumLockParameters - 1))
    {
        case locks::kLockPitch:
        {
            const long semitones = std::lround(value);
            return (semitones < 0 ? "-" : "+") + std::to_string(std::labs(semitones)) + " st";
        }
        // One step of 0.01 to either side still reads "Off", while the same amount of pan already
        // reads "L 1%" or "R 1%".
        case locks::kLockFilter: return std::fabs(value) <= 0.01f ? "Off" : sided("LP", "HP", value);
        case locks::kLockPan: return std::fabs(value) < 0.005f ? "C" : sided("L", "R", value);
        case locks::kLockVolume: return value <= -24.0f ? "-inf dB" : signedDecibels(value);
        case locks::kLockLow:
        case locks::kLockMid:
        case locks::kLockHigh:
            // The lowest setting of these three reads as silence, as -24 does for Volume, but
            // their zero prints without a sign or decimals.
            if (value <= -30.5f)
                return "-Inf";
            return std::fabs(value) < 0.25f ? "0 dB" : signedDecibels(value);
        default: return percent(value);
    }
}
} // namespace quillon

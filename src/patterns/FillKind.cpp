/*
 * Translates a fill gesture into the lock parameter it moves and the value to write at a point of
 * its ramp. Template kinds get -1 and the unchanged base here, because their curves come from the
 * factory motions.
 */
#include "patterns/FillKind.h"

#include <algorithm>
#include <cmath>

#include "model/LockParameters.h"

namespace quillon
{
namespace
{
// A pitch fill moves by whole semitones and stays inside the lock range.
float pitchStep(float base, float semitones) noexcept
{
    // Only the offset is rounded, so a fractional base keeps its fraction unless the clamp cuts
    // in.
    return std::clamp(base + std::round(semitones), -12.0f, 12.0f);
}
} // namespace

bool isTemplateFill(FillKind kind) noexcept
{
    return kind == FillKind::TapeStopTemplate || kind == FillKind::StutterOutTemplate || kind == FillKind::FallTemplate;
}

int fillParameter(FillKind kind, int sendParam) noexcept
{
    switch (kind)
    {
        case FillKind::PitchRise:
        case FillKind::PitchFall: return locks::kLockPitch;
        case FillKind::FilterOpen:
        case FillKind::FilterClose: return locks::kLockFilter;
        case FillKind::SendRise: return sendParam;
        case FillKind::TapeStopTemplate:
        case FillKind::StutterOutTemplate:
        case FillKind::FallTemplate: break;
    }
    return -1;
}

float fillValue(FillKind kind, float base, float intensity, float ramp) noexcept
{
    switch (kind)
    {
        // At intensity 0.5 the rise reaches 6 semitones and the fall round(-3.5), which is -4.
        case FillKind::PitchRise: return pitchStep(base, std::min(7.0f, 12.0f * intensity) * ramp);
        case FillKind::PitchFall: return pitchStep(base, -(std::min(7.0f, 7.0f * intensity) * ramp));
        // The filter fills ignore base and ramp from 0.
        case FillKind::FilterOpen: return 0.75f * intensity * ramp;
        case FillKind::FilterClose: return -0.8f * intensity * ramp;
        case FillKind::SendRise:
        {
            // The target lies at least 0.25 above base but not above 1. Base 0.2 at intensity 0.5
            // aims for 0.55, so ramp 0.5 writes 0.375.
            const float target = std::min(std::max(0.3f + 0.5f * intensity, base + 0.25f), 1.0f);
            return base + (target - base) * ramp;
        }
        case FillKind::TapeStopTemplate:
        case FillKind::StutterOutTemplate:
        case FillKind::FallTemplate: break;
    }
    return base;
}
} // namespace quillon

#pragma once

namespace quillon
{
// The gestures a generated fill can make over the last hits of a bar. The first five ramp one
// parameter; the last three lay a one-bar factory motion over the bar.
enum class FillKind : int
{
    PitchRise = 0,
    PitchFall,
    FilterOpen,
    FilterClose,
    SendRise,
    TapeStopTemplate,
    StutterOutTemplate,
    FallTemplate
};

bool isTemplateFill(FillKind kind) noexcept;

// The lock parameter a ramp fill moves (the send for SendRise); -1 for template fills.
int fillParameter(FillKind kind, int sendParam) noexcept;

// The value a ramp fill writes at ramp position ramp (0 < ramp <= 1) for a track whose own value
// is base; template fills give base.
float fillValue(FillKind kind, float base, float intensity, float ramp) noexcept;
} // namespace quillon

#pragma once

#include <vector>

namespace quillon
{
class LockGenContext;

// The kinds of recurring accent a group can get, each on one parameter.
enum class AccentKind : int
{
    SendHit = 0,
    SendSwell,
    PanHit,
    DecayHit,
    VolumeDip,
    CrushHit,
    DriveHit
};

inline constexpr int kNumAccentKinds = 7;

// The parameter an accent kind locks (the chosen send for the send kinds).
int accentParameter(AccentKind kind, int sendParam) noexcept;

// The value an accent writes on a track whose own value is base; panLeft puts a pan hit left.
float accentValue(AccentKind kind, float base, float tensionScale, bool panLeft) noexcept;

// Where a bar's accent lands when it is not drawn among the late hits: send accents on the fourth
// or second beat when a hit is there, else the last late hit off the quarter grid, else the bar's
// last hit. barHits must not be empty.
int fixedAccentAnchor(AccentKind kind, const std::vector<int>& barHits, const std::vector<int>& lateHits, int barStart,
                      int windowStart);

// Accents that recur every period bars on the groups chosen for them, near the same place in the
// bar each time.
void addMotionAccents(LockGenContext& context);
} // namespace quillon

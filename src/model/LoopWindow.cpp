#include "model/LoopWindow.h"

#include <algorithm>
#include <cstdint>

#include "model/Sizes.h"

namespace quillon
{
LoopWindow LoopWindow::ofBars(int startBar, int endBar) noexcept
{
    // In 64 bits: a stored bar number can be anything a loaded file holds.
    const int64_t start = (int64_t) startBar * kStepsPerBar;
    const int64_t length = ((int64_t) endBar - startBar) * kStepsPerBar + kStepsPerBar;

    // Any start beyond these bounds already misses every pad step.
    LoopWindow window;
    window.startStep = (int) std::clamp<int64_t>(start, -((int64_t) 1 << 30), (int64_t) 1 << 30);
    window.length = (int) std::clamp<int64_t>(length, 0, kNumSteps);
    return window;
}
} // namespace quillon

/*
 * Holds form a stack through innermost and outer, which mark walks outwards to the nearest hold on
 * the same mirror, so they must end in reverse order of creation.
 */
#include "engine/processor/HeldBeatSends.h"

#include "engine/processor/EngineMirror.h"

namespace quillon
{
namespace
{
// The innermost hold; only the message thread sends pads.
HeldBeatSends* innermost = nullptr;
} // namespace

HeldBeatSends::HeldBeatSends(EngineMirror& owner) : mirror(owner), outer(innermost) { innermost = this; }

HeldBeatSends::~HeldBeatSends()
{
    // Unlinked before sending, because sendBeatToEngine asks mark and would otherwise only mark
    // this hold again. An outer hold on the same mirror takes over the marks.
    innermost = outer;
    for (int beat = 0; beat < kNumPads; ++beat)
        if (pending[(size_t) beat])
            mirror.sendBeatToEngine(beat);
}

bool HeldBeatSends::mark(const EngineMirror& owner, int beat) noexcept
{
    for (auto* hold = innermost; hold != nullptr; hold = hold->outer)
        if (&hold->mirror == &owner)
        {
            if (beat >= 0 && beat < kNumPads)
                hold->pending[(size_t) beat] = true;
            return true;
        }
    return false;
}
} // namespace quillon

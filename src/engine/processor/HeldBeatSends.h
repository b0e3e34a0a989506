#pragma once

#include <array>

#include "model/Sizes.h"

namespace quillon
{
class EngineMirror;

// Message thread: while one of these lives, the mirror's sends of a pad to the engine only mark
// the pad; its end sends each marked pad once, as it then stands. A generation's commit edits a
// pad many times (notes, kick edits, FX rows, locks), each of which would rebuild and resend it.
class HeldBeatSends
{
public:
    explicit HeldBeatSends(EngineMirror& owner);
    ~HeldBeatSends();

    // True (and the pad marked) when the sends of `owner` are held.
    static bool mark(const EngineMirror& owner, int beat) noexcept;

    HeldBeatSends(const HeldBeatSends&) = delete;
    HeldBeatSends& operator=(const HeldBeatSends&) = delete;

private:
    EngineMirror& mirror;
    HeldBeatSends* outer;
    std::array<bool, kNumPads> pending {};
};
} // namespace quillon

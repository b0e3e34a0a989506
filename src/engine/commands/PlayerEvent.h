#pragma once

#include <cstdint>

namespace quillon
{
// What the audio thread tells the message-thread timer about the Player.
struct PlayerEvent
{
    enum Kind : int32_t
    {
        SwitchedBeat = 0, // the Player now plays `beat`
        VariationWanted = 1, // prepare a new variation of `beat`
    };

    int32_t kind = 0;
    int32_t beat = 0;
};
} // namespace quillon

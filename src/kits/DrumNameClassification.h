#pragma once

#include <string>

namespace quillon
{
// What a sound's path and name say about it.
struct DrumNameMatch
{
    // The category 0..12 when `decided`; with `decided` a negative category means the name
    // rejects the file (a loop, a melodic sound). Without `decided` the name says nothing and the
    // audio has to tell.
    int category = -1;
    bool decided = false;

    bool rejected() const noexcept { return decided && category < 0; }
};

// Classifies a sound by the words of its path: a weighted keyword match over the file name (4),
// its folder (2) and the folders above (1), with open hats, bass words and tom sizes settled
// afterwards. Paths use "/" or "\"; an empty path says nothing. Any thread.
DrumNameMatch classifyDrumName(const std::string& path);
} // namespace quillon

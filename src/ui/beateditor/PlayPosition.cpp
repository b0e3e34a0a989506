/*
 * Unpacks two bytes, each stored one too high so that 0 becomes -1: word 0x0604 with loopStartBar
 * 2 gives pad 3 and step 5 + 32 = 37.
 */
#include "ui/beateditor/PlayPosition.h"

#include "model/Sizes.h"

namespace quillon
{
PlayPosition decodePlayPosition(std::int32_t word, int loopStartBar)
{
    const auto bits = (std::uint32_t) word;
    PlayPosition position;
    const int padByte = (int) (bits & 0xFFu);
    const int stepByte = (int) ((bits >> 8) & 0xFFu);
    if (padByte > kNumPads)
        return position;
    position.pad = padByte - 1;
    position.step = stepByte - 1;
    if (padByte != 0 && stepByte != 0)
        position.step += 16 * loopStartBar;
    return position;
}
} // namespace quillon

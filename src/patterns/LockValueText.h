#pragma once

#include <string>

namespace quillon
{
// The text a lock lane shows for a value of lock parameter `param` (lock order), as the readout
// and the zoomed scale print it: "+3 st", "LP 50%", "C", "-inf dB", "0 dB", "75%". Decimals use "."
// whatever the process locale. Parameters outside 0..14 read as the nearest one.
std::string formatLockValue(int param, float value);
} // namespace quillon

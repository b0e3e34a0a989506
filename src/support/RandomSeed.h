#pragma once

#include <cstdint>

namespace quillon
{
// One 32-bit seed from the system's random device ("/dev/urandom"); from the clock when there is
// no such device, so every instance still gets its own sequence.
uint32_t randomDeviceSeed();
} // namespace quillon

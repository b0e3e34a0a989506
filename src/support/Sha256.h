#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quillon
{
// SHA-256 (FIPS 180-4) of a block of bytes: a fingerprint whose collisions do not happen in
// practice, for names that must tell different contents apart.
std::array<uint8_t, 32> sha256(const void* data, size_t size) noexcept;
} // namespace quillon

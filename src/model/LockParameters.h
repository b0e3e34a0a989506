#pragma once

#include <array>
#include <cstdint>

#include "model/Sizes.h"

namespace quillon::locks
{
inline constexpr uint8_t kNoLock = 0;

// Lock parameter numbers, the index into every lane cell, motion curve and lane slot.
enum LockParameterIndex : int
{
    kLockPitch = 0,
    kLockFilter,
    kLockDecay,
    kLockCrush,
    kLockPan,
    kLockVolume,
    kLockAttack,
    kLockReso,
    kLockDrive,
    kLockLow,
    kLockMid,
    kLockHigh,
    kLockSend1,
    kLockSend2,
    kLockSend3
};

struct LockParameter
{
    const char* name;
    float min; // byte 1
    float max; // byte 255
    float step; // every lock value is a whole multiple of it
    float defaultValue; // neutral value that absolute curves scale about
};

struct LockRange
{
    float min;
    float max;
};

inline constexpr std::array<LockParameter, kNumLockParameters> kLockParameters { {
    { "Pitch", -12.0f, 12.0f, 1.0f, 0.0f },
    { "Filter", -1.0f, 1.0f, 0.01f, 0.0f },
    { "Decay", 0.05f, 1.0f, 0.01f, 1.0f },
    { "Crush", 0.0f, 1.0f, 0.01f, 0.0f },
    { "Pan", -1.0f, 1.0f, 0.01f, 0.0f },
    { "Volume", -24.0f, 6.0f, 0.5f, 0.0f },
    { "Attack", 0.0f, 0.95f, 0.01f, 0.0f },
    { "Reso", 0.0f, 1.0f, 0.01f, 0.0f },
    { "Drive", 0.0f, 1.0f, 0.01f, 0.0f },
    { "Low", -30.5f, 9.0f, 0.5f, 0.0f },
    { "Mid", -30.5f, 9.0f, 0.5f, 0.0f },
    { "High", -30.5f, 9.0f, 0.5f, 0.0f },
    { "Send 1", 0.0f, 1.0f, 0.01f, 0.0f },
    { "Send 2", 0.0f, 1.0f, 0.01f, 0.0f },
    { "Send 3", 0.0f, 1.0f, 0.01f, 0.0f },
} };

// Where the lock randomizer draws from; every row lies inside its parameter's lock range.
inline constexpr std::array<LockRange, kNumLockParameters> kLockRandomizeRanges { {
    { -7.0f, 7.0f },
    { -0.7f, 0.7f },
    { 0.15f, 1.0f },
    { 0.0f, 0.7f },
    { -0.8f, 0.8f },
    { -12.0f, 0.0f },
    { 0.0f, 0.6f }, // Attack: short to moderate swells; long ones smear the hit
    { 0.0f, 0.6f },
    { 0.0f, 0.6f },
    { -18.0f, 4.0f },
    { -18.0f, 4.0f },
    { -18.0f, 4.0f },
    { 0.0f, 0.6f },
    { 0.0f, 0.6f },
    { 0.0f, 0.6f },
} };

// The row of a parameter number; numbers outside 0..14 read the nearest row.
const LockParameter& lockParameter(int param) noexcept;

// The value brought into the parameter's range and onto its step grid. NaN reads as the neutral value.
float snapLockValue(int param, float value) noexcept;

// The lock byte 1..255 of a value; never kNoLock.
uint8_t encodeLockValue(int param, float value) noexcept;

// The value of a byte 1..255 (byte 0 reads as byte 1; callers handle kNoLock themselves).
float decodeLockValue(int param, uint8_t byte) noexcept;
} // namespace quillon::locks

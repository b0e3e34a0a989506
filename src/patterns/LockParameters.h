#pragma once

#include <array>
#include <cstdint>

#include "model/LockTypes.h"
#include "model/Sizes.h"

// The fifteen lockable parameters and the byte code of a lock value. Every writer and reader of
// lock lanes converts through these, so a byte means the same value everywhere.
namespace quillon::locks
{
inline constexpr uint8_t kNoLock = 0;

struct LockParameter
{
    const char* name;
    float min;          // byte 1
    float max;          // byte 255
    float step;         // every lock value is a whole multiple of it
    float defaultValue; // the neutral setting
};

// Lock order: the index is the lock parameter number of lanes, curves and lane slots.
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

struct LockRange
{
    float min;
    float max;
};

// Where the lock randomizer draws from: musical ranges inside each parameter's lock range.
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

// A parameter number outside 0..14 reads the nearest row.
float snapLockValue(int param, float value);

// The lock byte 1..255 of a value; never kNoLock.
uint8_t encodeLockValue(int param, float value);

// The value of a byte 1..255; callers handle kNoLock themselves.
float decodeLockValue(int param, uint8_t byte);
} // namespace quillon::locks

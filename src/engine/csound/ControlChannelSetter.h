#pragma once

namespace quillon
{
// Somewhere control-channel values go: an engine, or a recorder in tests.
class ControlChannelSetter
{
public:
    virtual ~ControlChannelSetter() = default;

    // Called on the audio thread for the live engine: must not allocate, lock or wait.
    virtual void setControlChannel(const char* name, double value) noexcept = 0;
};
} // namespace quillon

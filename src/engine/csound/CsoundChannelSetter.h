#pragma once

#include "engine/csound/Csound.h"
#include "engine/csound/ControlChannelSetter.h"

namespace quillon
{
// Writes control channels into one engine (live or offline).
class CsoundChannelSetter final : public ControlChannelSetter
{
public:
    explicit CsoundChannelSetter(Csound& engineToUse) noexcept : engine(engineToUse) {}

    void setControlChannel(const char* name, double value) noexcept override { engine.setControlChannel(name, value); }

private:
    Csound& engine;
};
} // namespace quillon

#pragma once

namespace quillon
{
// A control that opens the pitch selector (a track row's pitch button) and hears when it closes.
class PitchSelectorComponent
{
public:
    virtual ~PitchSelectorComponent() = default;
    virtual void onDidClosePitchSelector() = 0;
};
} // namespace quillon

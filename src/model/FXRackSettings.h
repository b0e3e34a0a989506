#pragma once

#include <array>
#include <cstdint>

#include <juce_data_structures/juce_data_structures.h>

#include "model/FXEffectTable.h"
#include "model/Sizes.h"

namespace quillon
{
// The project's FX rack as one value, copied into every FX block.
struct FXRackSettings
{
    std::array<FXEffectPresets, kNumFXEffects> presets = kFXDefaultPresets;
    std::array<int32_t, kNumFXRows> rowEffect { kFXRepeat, kFXPitch, kFXBitrot, kFXTapeStop };
    std::array<bool, kNumFXRows> rowOn { true, true, true, true };
    bool muted = false;

    bool operator==(const FXRackSettings& other) const noexcept
    {
        return presets == other.presets && rowEffect == other.rowEffect && rowOn == other.rowOn && muted == other.muted;
    }
    bool operator!=(const FXRackSettings& other) const noexcept { return ! (*this == other); }
};

// The index of the choice whose value is nearest to value (the lower index on a tie); 0 for a
// descriptor without choices or a NaN value.
int nearestFXChoice(const FXParamDescriptor& descriptor, float value) noexcept;

// A preset value made valid for its slot: Level clamped to -40..6, an empty slot 0, a continuous
// value clamped to its range, a choice the nearest choice value (the first listed on a tie).
// A Filter type above 1.5 reads as LP.
float snapFXParamValue(int effect, int param, float value) noexcept;

// Row effects clamped to 0..8 and made distinct: a row repeating an earlier row's effect takes the
// lowest effect no earlier row uses.
void makeRowEffectsDistinct(std::array<int32_t, kNumFXRows>& rowEffect) noexcept;

// Every value of a rack brought into range, as reading it back from the project would.
void validateFXRack(FXRackSettings& rack) noexcept;

// Reads a stored preset text over preset (which holds the defaults). An empty text keeps them all;
// otherwise the first five space-separated fields are read as numbers (a field that does not start
// with one is 0) and snapped, fields the text lacks keep their value, and Level becomes 0 when the
// text has fewer than five fields.
void parseFXPreset(const juce::String& text, int effect, FXPreset& preset);

// The stored text of a preset: five numbers with four decimals, separated by single spaces.
juce::String formatFXPreset(const FXPreset& preset);

// The validated rack from the FXRack node; an invalid node or missing property reads as its default.
FXRackSettings readFXRackSettings(const juce::ValueTree& fxRack);
} // namespace quillon

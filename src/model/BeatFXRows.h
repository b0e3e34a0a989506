#pragma once

#include <array>
#include <cstdint>

#include <juce_data_structures/juce_data_structures.h>

#include "model/Sizes.h"

namespace quillon
{
// One FX row: 0 = no effect, v = 1..4 plays the row's effect with preset v - 1. Values of 5 or more count as 0.
using FXRow = std::array<uint8_t, kNumSteps>;

// The four FX rows of a pad.
using BeatFXRows = std::array<FXRow, kNumFXRows>;

inline constexpr uint8_t kMaxFXStepValue = 4;

// The stored text of one row: '0' + value per step, trailing '0's dropped, so an empty row (and any
// row index of 4 or more) gives the empty text.
juce::String encodeFXRow(const BeatFXRows& rows, unsigned row);

// A stored row text back into steps: digits '0'..'4' give their value, any other character 0,
// steps past the text 0, characters past the 128th ignored.
void decodeFXRow(const juce::String& text, FXRow& out);

// The stored rows of a pad from the FXLanes node; an invalid node or missing property reads as empty rows.
void readFXRows(BeatFXRows& out, const juce::ValueTree& fxLanes, int beat);
} // namespace quillon

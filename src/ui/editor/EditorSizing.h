#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include "engine/processor/SettingsStore.h"

namespace quillon::editorsizing
{
// The editor's design size; it scales between half and three times this, keeping the ratio.
inline constexpr int kBaseWidth = 1074;
inline constexpr int kBaseHeight = 563;
inline constexpr int kMinWidth = 537;
inline constexpr int kMaxWidth = 3222;
inline constexpr int kMinHeight = 281;
inline constexpr int kMaxHeight = 1689;
inline constexpr double kAspectRatio = (double) kBaseWidth / (double) kBaseHeight;

inline constexpr int kTooltipDelayMs = 700;
// Tooltips are switched off by a delay no pointer ever waits out.
inline constexpr int kTooltipsOffDelayMs = 1000000;

// The size the editor opens at: the stored width and height (kept within the size limits) when
// both are at least 1, else the design size. Reads both under the store's lock.
juce::Rectangle<int> storedEditorBounds(SettingsStore& settings);

// The size a host's request for `width` x `height` lands on: the editor's shape inside the size
// limits, worked out as JUCE's VST3 wrapper works it out from the editor's constrainer (single
// precision, the side the request's ratio says, rounded up to whole pixels). The LV2 wrapper asks
// the constrainer, which gives this same size, so a request lands on one size in every format.
juce::Rectangle<int> sizeForHostRequest(int width, int height);

int tooltipDelayMs(bool tooltipsEnabled);
} // namespace quillon::editorsizing

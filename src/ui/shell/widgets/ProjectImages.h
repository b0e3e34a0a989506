#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quillon::images
{
// The editor's few bitmap pictures, drawn by code when they are first needed, so no image file
// ships with the program.

// The export button's 124 x 124 picture: a waveform card; `selected` is the pressed look.
juce::Image audioExportView(bool selected);
// The status line's 604 x 124 background: a soft rounded plate.
juce::Image messageLabelBackground();
// A 540 x 120 alpha mask of the word "Korvanta", for the wordmark.
juce::Image wordmarkMask();
} // namespace quillon::images

#pragma once

#include <juce_core/juce_core.h>

#include "ui/browsers/samplebrowser/Entry.h"

namespace quillon::samplebrowser
{
// A row's length: two decimals below 10 s, one from 10 s on ("9.99 s", "10.00 s", "10.0 s").
juce::String durationText(double seconds);

// The rate in kHz with one decimal, without the unit ("44.1").
juce::String rateText(double sampleRate);

// The status line of a selected row: name, length, rate and channels.
juce::String rowStatusText(const Entry& entry);

// The status line once a scan has ended with `count` samples and `leftOut` files it could not use.
juce::String scanStatusText(int count, int leftOut, bool folderMode);
} // namespace quillon::samplebrowser

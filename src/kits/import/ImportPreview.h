#pragma once

#include <memory>

#include <juce_core/juce_core.h>

#include "kits/import/Sound.h"
#include "support/PreviewClip.h"

namespace quillon::kitimport
{
// The frames an audition of a sound reads: its region of the file, at most 30 seconds of it and
// never more frames than 30 s at 384 kHz.
struct PreviewSpan
{
    juce::int64 start = 0;
    juce::int64 count = 0;
};

// `startNorm` and `endNorm` are 0..1 of `length`; a value below 0 means not given (the file's
// start or end). The span always holds at least one frame of a non-empty file.
PreviewSpan previewSpan(juce::int64 length, double sampleRate, double startNorm, double endNorm);

// Reads the sound's region as a two-channel clip at the file's rate, reversed when the sound
// plays backwards. Null when the file cannot be opened or read, is empty or has no rate.
std::unique_ptr<preview::Clip> readPreviewClip(const Sound& sound);
} // namespace quillon::kitimport

#pragma once

#include <memory>

#include <juce_core/juce_core.h>

#include "support/PreviewClip.h"

namespace quillon::samplebrowser
{
// Up to the first 30 seconds of the file (and never more frames than 30 s at 384 kHz) as a
// two-channel clip at the file's own rate; a mono file plays the same samples on both sides. Null
// when the file is not a regular file, cannot be read or held, promises more audio than it holds,
// or holds no frames or no positive rate.
std::unique_ptr<preview::Clip> readPreviewClip(const juce::File& file);
} // namespace quillon::samplebrowser

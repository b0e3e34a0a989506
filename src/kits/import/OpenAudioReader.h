#pragma once

#include <memory>

#include <juce_audio_formats/juce_audio_formats.h>

namespace quillon::kitimport
{
// A reader for a sample file: by extension first, then by trying every registered format on its
// bytes. Null for anything else, for a file that is not a regular file (a FIFO would block), for
// a header that promises more audio than the file holds, and for Apple Lossless in an AIFC
// container, which the readers would misread.
std::unique_ptr<juce::AudioFormatReader> openAudioReader(juce::AudioFormatManager& formats, const juce::File& file);
} // namespace quillon::kitimport

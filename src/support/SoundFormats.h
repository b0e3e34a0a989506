#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace quillon::sample
{
// Every sound file format the plug-in reads: JUCE's own (WAV, AIFF, FLAC, Ogg Vorbis) and MP3.
void registerSoundFormats(juce::AudioFormatManager& formats);
} // namespace quillon::sample

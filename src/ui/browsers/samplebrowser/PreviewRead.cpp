/*
 * Decodes the start of a sound file into memory. It opens the file, settles the number of frames,
 * reads them into a two-channel buffer and copies each channel into the clip; a step that fails
 * ends in null.
 */
#include "ui/browsers/samplebrowser/PreviewRead.h"

#include <new>

#include <juce_audio_formats/juce_audio_formats.h>

#include "support/OutsideAudio.h"
#include "support/SoundFormats.h"

namespace quillon::samplebrowser
{
std::unique_ptr<preview::Clip> readPreviewClip(const juce::File& file)
{
    juce::AudioFormatManager formats;
    quillon::sample::registerSoundFormats(formats);
    const auto reader = sample::openOutsideAudio(formats, file);
    if (reader == nullptr)
        return nullptr;

    // The 30 seconds are turned into frames at the file's own rate: 1,323,000 at 44.1 kHz.
    const auto frames =
        (int) sample::framesToRead(*reader, (juce::int64)(reader->sampleRate * 30.0), sample::kMaxPreviewFrames);
    if (frames <= 0)
        return nullptr;
    // The clip's vectors can run to millions of floats; failing to get the memory becomes a null
    // result instead of an exception for the caller.
    try
    {
        juce::AudioBuffer<float> audio(2, frames);
        audio.clear();
        // With one source channel the reader fills both destinations with it.
        if (! reader->read(&audio, 0, frames, 0, true, true))
            return nullptr;

        auto clip = std::make_unique<preview::Clip>();
        clip->left.assign(audio.getReadPointer(0), audio.getReadPointer(0) + frames);
        clip->right.assign(audio.getReadPointer(1), audio.getReadPointer(1) + frames);
        clip->sampleRate = reader->sampleRate;
        return clip;
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
} // namespace quillon::samplebrowser

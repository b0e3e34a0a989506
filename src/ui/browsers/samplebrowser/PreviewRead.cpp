#include "ui/browsers/samplebrowser/PreviewRead.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include "engine/samples/TrackSampleAcceptance.h"

namespace quillon::samplebrowser
{
std::unique_ptr<preview::Clip> readPreviewClip(const juce::File& file)
{
    // A FIFO or device named like a sample would block the read for good.
    if (! sample::isRegularFile(file))
        return nullptr;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));
    if (reader == nullptr || reader->lengthInSamples <= 0 || ! (reader->sampleRate > 0.0))
        return nullptr;

    const auto limit = (juce::int64) (reader->sampleRate * 30.0);
    const auto frames = (int) std::min(reader->lengthInSamples, limit);
    if (frames <= 0)
        return nullptr;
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
} // namespace quillon::samplebrowser

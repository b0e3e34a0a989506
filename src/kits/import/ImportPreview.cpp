/*
 * Loads the part of a sound's file that is to be auditioned into memory. readPreviewClip opens the
 * file, has previewSpan turn the sound's fractions into frames, reads just those and copies them
 * into the clip's left and right channels. Failures handled here, including too little memory for
 * the buffer, come back as null.
 */
#include "kits/import/ImportPreview.h"

#include <algorithm>
#include <limits>
#include <new>

#include <juce_audio_formats/juce_audio_formats.h>

#include "support/OutsideAudio.h"
#include "kits/import/OpenAudioReader.h"
#include "support/SoundFormats.h"

namespace quillon::kitimport
{
namespace
{
constexpr double maxPreviewSeconds = 30.0;
} // namespace

PreviewSpan previewSpan(juce::int64 length, double sampleRate, double startNorm, double endNorm)
{
    // `length` must be at least 1, or the clamp's upper bound falls below its lower one;
    // readPreviewClip turns empty files away first.
    const auto frames = static_cast<double>(length);
    const auto start = std::clamp(static_cast<juce::int64>((startNorm < 0.0 ? 0.0 : startNorm) * frames),
                                  juce::int64 { 0 }, length - 1);
    // An end at or before the start still gives one frame: with 1000 frames and 0.5 for both, the
    // span is frame 500 alone.
    const auto end = std::max(start + 1, static_cast<juce::int64>(frames * (endNorm < 0.0 ? 1.0 : endNorm)));
    // The lower limit wins: at 48000 Hz, 30 seconds are 1440000 frames.
    const auto cap = std::min(static_cast<juce::int64>(sampleRate * maxPreviewSeconds), sample::kMaxPreviewFrames);
    return { start, std::min(cap, end - start) };
}

std::unique_ptr<preview::Clip> readPreviewClip(const Sound& sound)
{
    juce::AudioFormatManager formats;
    quillon::sample::registerSoundFormats(formats);
    const auto reader = openAudioReader(formats, juce::File(sound.foundPath));
    if (reader == nullptr || reader->lengthInSamples < 1 || reader->sampleRate <= 0.0)
        return nullptr;

    const auto span = previewSpan(reader->lengthInSamples, reader->sampleRate, sound.startNorm, sound.endNorm);
    // The buffer and the read take an int, so the count has to fit before it is cast.
    if (span.count < 1 || span.count > std::numeric_limits<int>::max())
        return nullptr;
    const auto count = static_cast<int>(span.count);

    try
    {
        // A mono file fills both channels; frames past the file's end read as silence.
        juce::AudioBuffer<float> buffer(2, count);
        buffer.clear();
        if (! reader->read(&buffer, 0, count, span.start, true, true))
            return nullptr;
        if (reader->numChannels == 1)
            buffer.copyFrom(1, 0, buffer, 0, 0, count);
        // Reversing comes after the read, so a region cut at the limit plays its first part
        // backwards, not its last.
        if (sound.reverse)
            buffer.reverse(0, count);

        auto clip = std::make_unique<preview::Clip>();
        clip->sampleRate = reader->sampleRate;
        clip->left.assign(buffer.getReadPointer(0), buffer.getReadPointer(0) + count);
        clip->right.assign(buffer.getReadPointer(1), buffer.getReadPointer(1) + count);
        return clip;
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
} // namespace quillon::kitimport

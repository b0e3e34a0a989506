/*
 * Decides whether a track can play a sound file, cheapest test first: the extension, then the
 * header's rate, channel count and length. A file that fails at any step gives nothing.
 */
#include "engine/samples/TrackSampleAcceptance.h"

#include <sys/stat.h>

#include "support/OutsideAudio.h"

namespace quillon::sample
{
bool hasTrackSampleExtension(const juce::File& file)
{
    return file.hasFileExtension(".wav") || file.hasFileExtension(".aif") || file.hasFileExtension(".aiff");
}

bool isTrackSampleFormat(const TrackSampleInfo& info)
{
    const auto rate = info.sampleRate;
    // Rates are compared exactly, with no tolerance. At 44100 Hz, 1,323,000 frames last just 30
    // seconds and pass; one frame more does not.
    const bool knownRate = rate == 44100.0 || rate == 48000.0 || rate == 88200.0 || rate == 96000.0;
    return knownRate && info.channels >= 1 && info.channels <= 2 && info.frames > 0 && info.seconds() <= 30.0;
}

std::optional<TrackSampleInfo> readTrackSampleInfo(const juce::File& file)
{
    juce::AudioFormatManager formats;
    // The manager takes ownership of the formats, which live only for this call.
    formats.registerFormat(new juce::WavAudioFormat(), true);
    formats.registerFormat(new juce::AiffAudioFormat(), false);
    return readTrackSampleInfo(file, formats);
}

std::optional<TrackSampleInfo> readTrackSampleInfo(const juce::File& file, juce::AudioFormatManager& formats)
{
    if (! hasTrackSampleExtension(file))
        return std::nullopt;

    const auto reader = openOutsideAudio(formats, file);
    if (reader == nullptr)
        return std::nullopt;

    const TrackSampleInfo info { reader->sampleRate, (int) reader->numChannels, reader->lengthInSamples };
    if (! isTrackSampleFormat(info))
        return std::nullopt;
    return info;
}
} // namespace quillon::sample

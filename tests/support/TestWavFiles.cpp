/*
 * Writes float buffers to sound files and reads them back for checking. writeAudioFile picks the
 * encoder from the file's extension and hands MP3 to libsndfile, the rest to JUCE's writers;
 * writeSineWav only fills a buffer and passes it on. readWav goes the other way, and
 * zeroCrossingRate can then estimate the pitch of the samples it returns.
 */
#include "support/TestWavFiles.h"

#include <cmath>
#include <sndfile.h>
#include <vector>

#include "support/SoundFormats.h"

namespace quillon::test
{
namespace
{
// JUCE writes no MP3; libsndfile encodes it through LAME.
bool writeMp3(const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    SF_INFO info {};
    info.samplerate = (int) sampleRate;
    info.channels = audio.getNumChannels();
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* sound = sf_open(file.getFullPathName().toRawUTF8(), SFM_WRITE, &info);
    if (sound == nullptr)
        return false;

    // libsndfile takes interleaved frames while JUCE keeps each channel apart: with two channels,
    // frame 3 of channel 1 goes to index 3 * 2 + 1 = 7.
    std::vector<float> frames((size_t) audio.getNumSamples() * (size_t) info.channels);
    for (int i = 0; i < audio.getNumSamples(); ++i)
        for (int ch = 0; ch < info.channels; ++ch)
            frames[(size_t) i * (size_t) info.channels + (size_t) ch] = audio.getSample(ch, i);
    const bool written = sf_writef_float(sound, frames.data(), audio.getNumSamples()) == audio.getNumSamples();
    // The close comes first in the expression, so it happens even after a short write.
    return sf_close(sound) == 0 && written;
}
} // namespace

bool writeAudioFile(const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, int bitsPerSample)
{
    // FileOutputStream opens an existing file at its end, so without this the new sound would be
    // appended to the old one.
    file.deleteFile();
    if (file.hasFileExtension(".mp3"))
        return writeMp3(file, audio, sampleRate);
    auto stream = std::make_unique<juce::FileOutputStream>(file);
    if (stream->failedToOpen())
        return false;

    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    juce::FlacAudioFormat flac;
    // An extension not listed here gets WAV data.
    juce::AudioFormat& format = file.hasFileExtension(".aif;.aiff") ? static_cast<juce::AudioFormat&>(aiff)
                                : file.hasFileExtension(".flac")    ? static_cast<juce::AudioFormat&>(flac)
                                                                    : wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        format.createWriterFor(stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), bitsPerSample, {}, 0));
    if (writer == nullptr)
        return false;
    // The writer owns the stream from here on. Until it exists the unique_ptr keeps the stream,
    // which frees it when no writer could be made.
    stream.release();
    return writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples());
}

bool writeSineWav(const juce::File& file, double sampleRate, int channels, int frames, double frequency,
                  int bitsPerSample)
{
    juce::AudioBuffer<float> buffer(channels, frames);
    for (int i = 0; i < frames; ++i)
    {
        const auto v = 0.5f * (float) std::sin(2.0 * juce::MathConstants<double>::pi * frequency * i / sampleRate);
        for (int ch = 0; ch < channels; ++ch)
            buffer.setSample(ch, i, v);
    }
    return writeAudioFile(file, buffer, sampleRate, bitsPerSample);
}

WavContents readWav(const juce::File& file)
{
    juce::AudioFormatManager formats;
    quillon::sample::registerSoundFormats(formats);
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));

    WavContents contents;
    if (reader == nullptr)
        return contents;

    contents.readable = true;
    contents.sampleRate = reader->sampleRate;
    contents.channels = (int) reader->numChannels;
    contents.bitsPerSample = (int) reader->bitsPerSample;
    contents.frames = reader->lengthInSamples;

    const auto n = (int) reader->lengthInSamples;
    // Two channels whatever the file holds: a mono file fills both alike, and channels past the
    // second are left out although contents.channels counts them.
    juce::AudioBuffer<float> buffer(2, n);
    buffer.clear();
    reader->read(&buffer, 0, n, 0, true, true);
    contents.left.assign(buffer.getReadPointer(0), buffer.getReadPointer(0) + n);
    contents.right.assign(buffer.getReadPointer(1), buffer.getReadPointer(1) + n);
    return contents;
}

// Counts steps from below zero to zero or above, one for each cycle of a sine: 5 of them in 441
// samples at 44100 Hz give 500. The end is clipped to the samples there are, and a range of fewer
// than two samples gives 0.
double zeroCrossingRate(const std::vector<float>& samples, std::size_t from, std::size_t to, double sampleRate)
{
    to = std::min(to, samples.size());
    if (to <= from + 1)
        return 0.0;
    int rising = 0;
    for (auto i = from + 1; i < to; ++i)
        rising += samples[i - 1] < 0.0f && samples[i] >= 0.0f;
    return rising * sampleRate / (double) (to - from);
}
} // namespace quillon::test

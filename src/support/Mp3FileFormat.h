#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace quillon::sample
{
// Reads MP3 files through libsndfile (which decodes them with mpg123). JUCE's own MP3 reader counts
// 1152 frames for every MPEG frame, so it promises twice the audio of an MPEG-2 file (22.05 and
// 24 kHz) and fails the read of its end; libsndfile gives the true length, encoder padding removed.
// Reading only: nothing here writes MP3.
class Mp3FileFormat final : public juce::AudioFormat
{
public:
    Mp3FileFormat();

    juce::Array<int> getPossibleSampleRates() override { return {}; }
    juce::Array<int> getPossibleBitDepths() override { return {}; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    bool isCompressed() override { return true; }

    juce::AudioFormatReader* createReaderFor(juce::InputStream* source, bool deleteStreamIfOpeningFails) override;
    juce::AudioFormatWriter* createWriterFor(juce::OutputStream*, double, unsigned int, int,
                                             const juce::StringPairArray&, int) override
    {
        return nullptr;
    }
    using juce::AudioFormat::createWriterFor;
};
} // namespace quillon::sample

#pragma once

#include <memory>

#include <juce_audio_formats/juce_audio_formats.h>

namespace quillon
{
// Passes every call on to a stream it does not own: for JUCE's audio format writers, which delete
// the stream they are given, when the stream belongs to the user file writer.
class BorrowedOutputStream final : public juce::OutputStream
{
public:
    explicit BorrowedOutputStream(juce::OutputStream& streamToUse) : stream(streamToUse) {}

    void flush() override { stream.flush(); }
    bool setPosition(juce::int64 position) override { return stream.setPosition(position); }
    juce::int64 getPosition() override { return stream.getPosition(); }
    bool write(const void* data, size_t numBytes) override { return stream.write(data, numBytes); }

private:
    juce::OutputStream& stream;
};

// A WAV writer onto `out`, which stays its caller's; null when the format cannot be written. The
// writer's header with its final sizes goes out when it is destroyed.
inline std::unique_ptr<juce::AudioFormatWriter> wavWriterOnto(juce::OutputStream& out, double sampleRate,
                                                              unsigned int channels, int bitsPerSample)
{
    auto borrowed = std::make_unique<BorrowedOutputStream>(out);
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(borrowed.get(), sampleRate, channels, bitsPerSample, {}, 0));
    if (writer != nullptr)
        borrowed.release(); // the writer owns it now
    return writer;
}
} // namespace quillon

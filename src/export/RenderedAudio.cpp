/*
 * Loads audio files, brings them to an exact musical length and writes them out as WAV. A load
 * goes through readInto, which gives the buffer at least two channels and reports the file's rate;
 * fitLength needs that rate to turn quarter notes into frames. The buffer's silence mark steers
 * both steps, so marked audio is neither copied across channels nor faded.
 */
#include "export/RenderedAudio.h"

#include <algorithm>
#include <cmath>

#include "support/BorrowedOutputStream.h"
#include "support/UserFileWriter.h"

namespace quillon::renderedaudio
{
std::unique_ptr<juce::AudioBuffer<float>> read(juce::AudioFormatManager& formats, const juce::File& file,
                                               double& sampleRate)
{
    auto buffer = std::make_unique<juce::AudioBuffer<float>>();
    if (! readInto(formats, file, sampleRate, *buffer))
        return nullptr;
    return buffer;
}

bool readInto(juce::AudioFormatManager& formats, const juce::File& file, double& sampleRate,
              juce::AudioBuffer<float>& buffer)
{
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));
    if (reader == nullptr)
        return false;

    sampleRate = reader->sampleRate;
    const auto frames = (int) std::clamp<juce::int64>(reader->lengthInSamples, 0, std::numeric_limits<int>::max());
    const int fileChannels = std::max(1, (int) reader->numChannels);

    const int channels = std::max(2, fileChannels);
    // The last argument lets a shorter file take over the old memory, which may hold earlier audio
    // until the clear or the read below replaces it.
    buffer.setSize(channels, frames, false, false, true);
    // Into one or two channels the reader writes every frame (past the file's end, zeros); beyond
    // two it fills only the first two.
    if (frames == 0 || channels > 2)
        buffer.clear();
    if (frames > 0)
        reader->read(&buffer, 0, frames, 0, true, fileChannels > 1);

    if (fileChannels == 1)
    {
        if (buffer.hasBeenCleared())
            buffer.clear();
        else
            buffer.copyFrom(1, 0, buffer, 0, 0, frames);
    }
    return true;
}

// Eight quarter notes at 120 and 44100 Hz give 176400 frames. A tempo that is zero, negative or
// not finite gives 0, and fitLength then empties the buffer.
int fittedLength(int quarterNotes, double tempo, double sampleRate) noexcept
{
    if (! (tempo > 0.0) || ! std::isfinite(tempo))
        return 0;
    const double n = std::round((double) quarterNotes * 60.0 / tempo * sampleRate);
    return (int) std::clamp(n, 0.0, (double) std::numeric_limits<int>::max());
}

void fitLength(int quarterNotes, juce::AudioBuffer<float>& buffer, double tempo, double sampleRate)
{
    const int n = fittedLength(quarterNotes, tempo, sampleRate);
    const int had = buffer.getNumSamples();
    if (n == had)
        return;

    // Taken before the resize, so the choices below rest on the state the buffer came with.
    const bool silent = buffer.hasBeenCleared();
    buffer.setSize(buffer.getNumChannels(), n, true, true, true);
    if (n > had)
    {
        if (! silent)
            buffer.clear(had, n - had);
        return;
    }
    if (silent)
        return;

    // A buffer cut to less than 10 ms fades over its whole length: 100 frames at 44.1 kHz give m =
    // 100.
    const int m = std::min((int) std::floor(sampleRate * 0.01), n);
    if (m <= 0)
        return;
    const float stepDown = 1.0f / (float) m;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* data = buffer.getWritePointer(ch, n - m);
        float gain = 1.0f;
        for (int k = 0; k < m; ++k)
        {
            data[k] *= gain;
            gain -= stepDown;
        }
    }
}

juce::Result writeWav16(const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    return userfile::write(file, [&](juce::OutputStream& out) {
        auto writer = wavWriterOnto(out, sampleRate, (unsigned int) buffer.getNumChannels(), 16);
        if (writer == nullptr)
            return false;
        const bool written = writer->writeFromAudioSampleBuffer(buffer, 0, buffer.getNumSamples());
        // The header's final sizes are written here; the checked stream sees whether they got through.
        writer.reset();
        return written;
    });
}
} // namespace quillon::renderedaudio

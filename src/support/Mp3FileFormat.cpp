/*
 * Decodes MP3 audio by letting libsndfile pull bytes from a JUCE stream through a table of C
 * callbacks. The format object builds a reader whose constructor opens the decoder and checks what
 * it found; a failed open shows in isOpen() and becomes a null result. Reads run forward from a
 * remembered frame position, which must stay in step with the decoder, so reads on one reader must
 * not overlap.
 */
#include "support/Mp3FileFormat.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <sndfile.h>

namespace quillon::sample
{
namespace
{
const char* const mp3FormatName = "MP3 file";

// libsndfile reads through the JUCE stream the format manager opened.
sf_count_t streamLength(void* stream) { return static_cast<juce::InputStream*>(stream)->getTotalLength(); }

// Turns the offset into an absolute position for JUCE's stream. With length 1000, an offset of
// -128 from SEEK_END gives 872; a target below 0 gives -1 and leaves the stream where it was.
sf_count_t streamSeek(sf_count_t offset, int whence, void* user)
{
    auto* stream = static_cast<juce::InputStream*>(user);
    juce::int64 target = offset;
    if (whence == SEEK_CUR)
        target += stream->getPosition();
    else if (whence == SEEK_END)
        target += stream->getTotalLength();
    if (target < 0 || ! stream->setPosition(target))
        return -1;
    return stream->getPosition();
}

sf_count_t streamRead(void* destination, sf_count_t bytes, void* stream)
{
    // JUCE's read takes an int, so a larger request is cut first; an unchecked cast could make it
    // negative.
    const auto wanted = (int) std::min<sf_count_t>(bytes, std::numeric_limits<int>::max());
    // A negative result from JUCE means an error; libsndfile expects a byte count, so it becomes
    // 0.
    return std::max(0, static_cast<juce::InputStream*>(stream)->read(destination, wanted));
}

sf_count_t streamWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t streamTell(void* stream) { return static_cast<juce::InputStream*>(stream)->getPosition(); }

// The order of the entries is fixed by SF_VIRTUAL_IO: length, seek, read, write, tell.
SF_VIRTUAL_IO streamCalls { streamLength, streamSeek, streamRead, streamWrite, streamTell };

class Mp3Reader final : public juce::AudioFormatReader
{
public:
    explicit Mp3Reader(juce::InputStream* source) : juce::AudioFormatReader(source, mp3FormatName)
    {
        SF_INFO info {};
        sound = sf_open_virtual(&streamCalls, SFM_READ, &info, input);
        if (sound == nullptr)
            return;
        // libsndfile goes by the content, not the extension, so another format under an .mp3 name
        // could open and is turned down here.
        if ((info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG || info.channels < 1 || info.samplerate <= 0
            || info.frames <= 0)
        {
            sf_close(sound);
            sound = nullptr;
            return;
        }
        sampleRate = info.samplerate;
        numChannels = (unsigned int) info.channels;
        lengthInSamples = info.frames;
        // With the float flag set, the int pointers JUCE passes to readSamples point at 32-bit
        // floats, hence the cast there.
        bitsPerSample = 32;
        usesFloatingPointData = true;
        interleaved.resize((size_t) chunkFrames * (size_t) info.channels);
    }

    ~Mp3Reader() override
    {
        // The decoder goes first: its callbacks use the stream, which the base class deletes after
        // this body.
        if (sound != nullptr)
            sf_close(sound);
    }

    bool isOpen() const noexcept { return sound != nullptr; }

    bool readSamples(int* const* destSamples, int numDestChannels, int startOffsetInDestBuffer,
                     juce::int64 startSampleInFile, int numSamples) override
    {
        // Zeroes what lies past the end and shortens numSamples. For a length of 1000, a read of
        // 300 from 900 clears the last 200 and leaves 100 to decode.
        clearSamplesBeyondAvailableLength(destSamples, numDestChannels, startOffsetInDestBuffer, startSampleInFile,
                                          numSamples, lengthInSamples);
        if (numSamples <= 0)
            return true;

        if (position != startSampleInFile && ! moveTo(startSampleInFile))
            return failAt(destSamples, numDestChannels, startOffsetInDestBuffer, numSamples);

        const int channels = (int) numChannels;
        while (numSamples > 0)
        {
            const int wanted = std::min(numSamples, chunkFrames);
            const auto got = (int) sf_readf_float(sound, interleaved.data(), wanted);
            if (got <= 0)
                return failAt(destSamples, numDestChannels, startOffsetInDestBuffer, numSamples);

            for (int ch = 0; ch < numDestChannels && ch < channels; ++ch)
                if (auto* dest = reinterpret_cast<float*>(destSamples[ch]))
                    for (int i = 0; i < got; ++i)
                        dest[startOffsetInDestBuffer + i] = interleaved[(size_t) (i * channels + ch)];

            position += got;
            startOffsetInDestBuffer += got;
            numSamples -= got;
        }
        return true;
    }

private:
    static constexpr int chunkFrames = 4096;

    // This libsndfile's seek inside an MP3 lands on silence; a rewind is exact. So a seek goes
    // back to the start when it must and decodes its way forward. Readers here read from the
    // start and onwards, so this costs nothing in the usual case.
    bool moveTo(juce::int64 frame)
    {
        // A negative position marks a failed read, so the decoder's place is unknown and only a
        // rewind restores it. Going from 10000 to 6000 rewinds, then decodes and discards 4096 and
        // 1904 frames.
        if (frame < position || position < 0)
        {
            if (sf_seek(sound, 0, SEEK_SET) != 0)
                return false;
            position = 0;
        }
        while (position < frame)
        {
            const auto got =
                sf_readf_float(sound, interleaved.data(), std::min<juce::int64>(frame - position, chunkFrames));
            if (got <= 0)
                return false;
            position += got;
        }
        return true;
    }

    // A read that stops short leaves silence, not what the buffer held, and says it failed.
    bool failAt(int* const* destSamples, int numDestChannels, int offset, int numSamples)
    {
        for (int ch = 0; ch < numDestChannels; ++ch)
            if (destSamples[ch] != nullptr)
                juce::zeromem(destSamples[ch] + offset, (size_t) numSamples * sizeof(int));
        // Matches no valid start frame, so the next read has to go through moveTo and rewind.
        position = -1;
        return false;
    }

    SNDFILE* sound = nullptr;
    juce::int64 position = 0;
    std::vector<float> interleaved;
};
} // namespace

Mp3FileFormat::Mp3FileFormat() : juce::AudioFormat(mp3FormatName, ".mp3") {}

juce::AudioFormatReader* Mp3FileFormat::createReaderFor(juce::InputStream* source, bool deleteStreamIfOpeningFails)
{
    auto reader = std::make_unique<Mp3Reader>(source);
    if (reader->isOpen())
        return reader.release();
    // The reader owns its stream and is destroyed on return; clearing the pointer leaves the
    // stream to the caller.
    if (! deleteStreamIfOpeningFails)
        reader->input = nullptr;
    return nullptr;
}
} // namespace quillon::sample

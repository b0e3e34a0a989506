/*
 * Opens a sample file with the registered formats, first as its extension suggests and then by
 * content. Files that isSafeToOpen or the header test turns down never reach a decoder.
 */
#include "kits/import/OpenAudioReader.h"

#include <cstring>

#include "support/OutsideAudio.h"

namespace quillon::kitimport
{
std::unique_ptr<juce::AudioFormatReader> openAudioReader(juce::AudioFormatManager& formats, const juce::File& file)
{
    if (! sample::isSafeToOpen(file))
        return nullptr;

    {
        // The scope closes this stream before a format opens the file. A file under 40 bytes
        // cannot match and goes on to the formats.
        juce::FileInputStream head(file);
        if (! head.openedOk())
            return nullptr;
        char bytes[40] {};
        if (head.read(bytes, sizeof(bytes)) == static_cast<int>(sizeof(bytes)) && std::memcmp(bytes + 8, "AIFC", 4) == 0
            && std::memcmp(bytes + 24, "able", 4) == 0)
            return nullptr;
    }

    if (std::unique_ptr<juce::AudioFormatReader> reader { formats.createReaderFor(file) })
        return sample::keepIfSound(std::move(reader), file);

    for (int i = 0; i < formats.getNumKnownFormats(); ++i)
    {
        // Each format gets a fresh stream, because the one before may have moved its position.
        // With `false`, a refusing format leaves the stream to the unique_ptr, which frees it.
        auto stream = std::make_unique<juce::FileInputStream>(file);
        if (! stream->openedOk())
            return nullptr;
        if (auto* reader = formats.getKnownFormat(i)->createReaderFor(stream.get(), false))
        {
            stream.release(); // the reader owns it now
            return sample::keepIfSound(std::unique_ptr<juce::AudioFormatReader>(reader), file);
        }
    }
    return nullptr;
}
} // namespace quillon::kitimport

#include "kits/import/OpenAudioReader.h"

#include <cstring>
#include <filesystem>

namespace quillon::kitimport
{
std::unique_ptr<juce::AudioFormatReader> openAudioReader(juce::AudioFormatManager& formats, const juce::File& file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file.getFullPathName().toStdString(), error))
        return nullptr;

    {
        juce::FileInputStream head(file);
        if (!head.openedOk())
            return nullptr;
        char bytes[40] {};
        if (head.read(bytes, sizeof(bytes)) == static_cast<int>(sizeof(bytes)) && std::memcmp(bytes + 8, "AIFC", 4) == 0
            && std::memcmp(bytes + 24, "able", 4) == 0)
            return nullptr;
    }

    if (std::unique_ptr<juce::AudioFormatReader> reader { formats.createReaderFor(file) })
        return reader;

    for (int i = 0; i < formats.getNumKnownFormats(); ++i)
    {
        auto stream = std::make_unique<juce::FileInputStream>(file);
        if (!stream->openedOk())
            return nullptr;
        if (auto* reader = formats.getKnownFormat(i)->createReaderFor(stream.get(), false))
        {
            stream.release(); // the reader owns it now
            return std::unique_ptr<juce::AudioFormatReader>(reader);
        }
    }
    return nullptr;
}
} // namespace quillon::kitimport

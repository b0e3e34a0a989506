#include "engine/processor/StandaloneSettings.h"

#include "model/StateBlock.h"
#include "support/OutsideXml.h"

namespace quillon::standalonesettings
{
namespace
{
// An older version's project as base64 (four characters for three bytes), with room for the rest.
constexpr std::size_t kMaxFileBytes = (std::size_t) stateblock::kMaxBlockBytes / 3 * 4 + SettingsFile::kMaxBytes;
} // namespace

juce::PropertiesFile::Options options(const juce::String& applicationName)
{
    juce::PropertiesFile::Options fileOptions;
    fileOptions.applicationName = applicationName;
    fileOptions.filenameSuffix = ".settings";
    fileOptions.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
    fileOptions.folderName = "~/.config";
#endif
    return fileOptions;
}

std::unique_ptr<SettingsFile> open(const juce::PropertiesFile::Options& fileOptions)
{
    auto file = std::make_unique<SettingsFile>(fileOptions, kMaxFileBytes);
    const auto audioSetup = file->getValue(kAudioSetupKey);
    outsidexml::Limits limits;
    limits.maxBytes = SettingsFile::kMaxBytes;
    if (audioSetup.isNotEmpty() && outsidexml::parse(audioSetup, limits).root == nullptr)
    {
        // The next save takes it out of the file too; the device's own save writes it anew.
        const juce::ScopedLock sl(file->getLock());
        file->getAllProperties().remove(juce::StringRef(kAudioSetupKey));
    }
    return file;
}

juce::MemoryBlock earlierState(const juce::String& text)
{
    if (auto bytes = outsidexml::decodeBase64(text, (std::size_t) stateblock::kMaxBlockBytes))
        return std::move(*bytes);
    return {};
}
} // namespace quillon::standalonesettings

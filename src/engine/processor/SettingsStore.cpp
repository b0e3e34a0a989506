#include "engine/processor/SettingsStore.h"

#include "model/Paths.h"

namespace quillon
{
juce::PropertiesFile::Options settingsStorageOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = paths::productFolderName;
    options.filenameSuffix = ".settings";
    // An absolute folder wins over each platform's default base, so the file lands where the
    // program's paths put it (and where tests redirect it).
    options.folderName = paths::settingsFolder().getFullPathName();
    options.osxLibrarySubFolder = "Application Support";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = kSettingsSaveDelayMs;
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    jassert(options.getDefaultFile() == paths::settingsFile());
    return options;
}

void openSettingsStore(juce::ApplicationProperties& settings)
{
    settings.setStorageParameters(settingsStorageOptions());
    // With an absolute folder the all-users file is the user file itself; as a fallback it would
    // hand back values the user has since removed.
    if (auto* user = settings.getUserSettings())
        user->setFallbackPropertySet(nullptr);
}
} // namespace quillon

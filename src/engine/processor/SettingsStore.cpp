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

void SettingsStore::open() { user = std::make_unique<SettingsFile>(settingsStorageOptions()); }

SettingsFile* SettingsStore::getUserSettings()
{
    if (user == nullptr)
        open();
    return user.get();
}

bool SettingsStore::saveIfNeeded() { return user == nullptr || user->saveIfNeeded(); }
} // namespace quillon

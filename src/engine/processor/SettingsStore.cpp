/*
 * Gives one plug-in instance locked access to the user settings file. The getters and the setter
 * go through withUserSettings, which takes the lock and opens the file on first use; changes then
 * wait in the opened file for its save delay or for saveIfNeeded. Asking for a save or for a save
 * failure never opens the file.
 */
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
    // Debug builds check here that the path JUCE assembles from these options is the one the
    // program's paths name.
    jassert(options.getDefaultFile() == paths::settingsFile());
    return options;
}

void SettingsStore::open()
{
    const juce::ScopedLock hold(lock);
    user = std::make_unique<SettingsFile>(settingsStorageOptions());
}

SettingsFile* SettingsStore::getUserSettings()
{
    // The caller already holds the lock and open() takes it again, which works because
    // juce::CriticalSection is re-entrant.
    if (user == nullptr)
        open();
    return user.get();
}

juce::String SettingsStore::getValue(juce::StringRef key, const juce::String& fallback)
{
    return withUserSettings([&](SettingsFile& file) { return file.getValue(key, fallback); });
}

bool SettingsStore::getBoolValue(juce::StringRef key, bool fallback)
{
    return withUserSettings([&](SettingsFile& file) { return file.getBoolValue(key, fallback); });
}

int SettingsStore::getIntValue(juce::StringRef key, int fallback)
{
    return withUserSettings([&](SettingsFile& file) { return file.getIntValue(key, fallback); });
}

void SettingsStore::setValue(juce::StringRef key, const juce::var& value)
{
    withUserSettings([&](SettingsFile& file) { file.setValue(key, value); });
}

juce::String SettingsStore::takeSaveFailure()
{
    const juce::ScopedLock hold(lock);
    return user != nullptr ? user->takeSaveFailure() : juce::String();
}

bool SettingsStore::saveIfNeeded()
{
    const juce::ScopedLock hold(lock);
    // A file that was never opened has no changes to write, so this counts as success.
    return user == nullptr || user->saveIfNeeded();
}
} // namespace quillon

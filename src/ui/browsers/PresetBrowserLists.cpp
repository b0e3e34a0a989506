/*
 * Works out what the preset browser lists, which row stands for the current preset, and what a
 * click or a confirmed delete does to the service. Positions count the factory presets first and
 * the user presets after them, offset by numFactoryPresets. Loading and deleting look the preset
 * up again, because the list on screen may be older than the folder.
 */
#include "ui/browsers/PresetBrowserLists.h"

#include "model/PresetService.h"
#include "platform/Trash.h"

namespace quillon::presetbrowser
{
juce::StringArray categoryNames() { return { "Factory", "User" }; }

juce::StringArray namesOf(const PresetService& service, int category)
{
    if (category == user)
        return service.getUserPresetNames();
    juce::StringArray names;
    for (const auto& name : service.factoryPresetNames)
        names.add(name);
    return names;
}

int categoryOfCurrentPreset(const PresetService& service)
{
    // A negative position, meaning the preset is not listed, falls on the factory side.
    return service.listPositionOfCurrentPreset(service.getPresetNames()) >= PresetService::numFactoryPresets ? user
                                                                                                             : factory;
}

int rowOfCurrentPreset(const PresetService& service, int category, const juce::StringArray& shown)
{
    const int position = service.listPositionOfCurrentPreset(service.getPresetNames());
    const bool inUserList = position >= PresetService::numFactoryPresets;
    if (position < 0 || inUserList != (category == user))
        return -1;
    // With 10 factory presets, say, position 12 is user row 2.
    const int row = inUserList ? position - PresetService::numFactoryPresets : position;
    // A list on screen that is out of date gives -1 instead of marking another preset's row.
    return row < shown.size() && shown[row] == service.presetName.toString() ? row : -1;
}

bool canDelete(int category, int selectedRow, int numNames)
{
    return category == user && selectedRow >= 0 && selectedRow < numNames;
}

bool loadListedPreset(PresetService& service, int category, const juce::String& name, int row)
{
    if (category == factory)
    {
        // Factory presets are found by name alone; the row is not used.
        const int factoryIndex = namesOf(service, factory).indexOf(name);
        if (factoryIndex < 0)
            return false;
        service.loadPreset(factoryIndex, name);
        return service.presetLoaded;
    }
    // Listed earlier but gone now: the service would find no file; nothing is touched.
    if (service.userPresetFileAt(row, name) == juce::File())
        return false;
    // The row picks the file: two rows may read alike ("Groove.kvtpreset", "Groove.KVTPRESET").
    const auto userNames = service.getUserPresetNames();
    // StringArray returns an empty string for a row out of range, so row -1 with a real name leads
    // to the search by name.
    const int userRow = userNames[row] == name ? row : userNames.indexOf(name);
    // The clamp keeps an unlisted name at the first user index; -1 would give the last factory
    // index.
    service.loadPreset(PresetService::numFactoryPresets + juce::jmax(0, userRow), name);
    return service.presetLoaded;
}

DeleteResult deleteUserPreset(PresetService& service, const juce::String& name, int row)
{
    if (name.isEmpty())
        return { DeleteOutcome::emptyName, "Preset name is empty" };
    const auto file = service.userPresetFileAt(row, name);
    if (file == juce::File())
        return { DeleteOutcome::missing,
                 "Preset file "
                     + service.presetsFolder.getChildFile(name + PresetService::fileExtension).getFullPathName()
                     + " does not exist" };
    if (platform::moveToTrash(file) != platform::TrashResult::moved)
        return { DeleteOutcome::failed, "Preset file " + file.getFullPathName() + " could not be deleted" };
    // Reached only once the file has been moved, so a failed delete leaves the project's name
    // alone.
    if (service.presetName.toString() == name)
        service.presetName = juce::String();
    return { DeleteOutcome::moved, {} };
}
} // namespace quillon::presetbrowser

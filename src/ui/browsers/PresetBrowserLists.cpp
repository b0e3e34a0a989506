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
    return service.isUserPreset(service.presetName.toString()) ? user : factory;
}

bool canDelete(int category, int selectedRow, int numNames)
{
    return category == user && selectedRow >= 0 && selectedRow < numNames;
}

bool loadListedPreset(PresetService& service, int category, const juce::String& name)
{
    if (category == factory)
    {
        const int factoryIndex = namesOf(service, factory).indexOf(name);
        if (factoryIndex < 0)
            return false;
        service.loadPreset(factoryIndex, name);
        return service.presetLoaded;
    }
    // Listed earlier but gone now: the service would find no file; nothing is touched.
    if (service.existingUserPresetFile(name) == juce::File())
        return false;
    // Any index past the factory presets loads the user file; the user's own list decides which.
    service.loadPreset(PresetService::numFactoryPresets + juce::jmax(0, service.getUserPresetNames().indexOf(name)),
                       name);
    return service.presetLoaded;
}

DeleteResult deleteUserPreset(PresetService& service, const juce::String& name)
{
    if (name.isEmpty())
        return { DeleteOutcome::emptyName, "Preset name is empty" };
    const auto file = service.existingUserPresetFile(name);
    if (file == juce::File())
        return { DeleteOutcome::missing,
                 "Preset file "
                     + service.presetsFolder.getChildFile(name + PresetService::fileExtension).getFullPathName()
                     + " does not exist" };
    if (platform::moveToTrash(file) != platform::TrashResult::moved)
        return { DeleteOutcome::failed, "Preset file " + file.getFullPathName() + " could not be deleted" };
    if (service.presetName.toString() == name)
        service.presetName = juce::String();
    return { DeleteOutcome::moved, {} };
}
} // namespace quillon::presetbrowser

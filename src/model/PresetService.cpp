#include "model/PresetService.h"

#include <algorithm>
#include <filesystem>

#include "model/EmbeddedResources.h"
#include "model/KeyNames.h"
#include "model/Keys.h"
#include "model/Paths.h"
#include "model/StateBlock.h"
#include "model/TypedNames.h"
#include "support/ManifestHelper.h"
#include "support/UserFileWriter.h"

namespace quillon
{
namespace
{
// The sealed resource of a factory preset is named after its display name without "-" and "'",
// blanks turned into "_".
juce::String factoryResourceName(const juce::String& displayName)
{
    return displayName.removeCharacters("-'").replaceCharacter(' ', '_') + "_kvtpreset_sealed";
}

bool hasPresetExtension(const juce::File& file)
{
    return file.getFileExtension().equalsIgnoreCase(PresetService::fileExtension);
}

// The user's file of that preset, whatever letter case its extension has; a non-existent file
// (with the usual extension) when there is none.
juce::File findUserPresetFile(const juce::File& folder, const juce::String& name)
{
    const auto usual = folder.getChildFile(name + PresetService::fileExtension);
    if (usual.existsAsFile())
        return usual;
    for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*"))
        if (hasPresetExtension(file) && file.getFileNameWithoutExtension() == name)
            return file;
    return usual;
}

juce::String loadedText(const juce::String& name)
{
    return withPlatformKeyNames("Loaded " + name + ". Cmd+Z brings back your project");
}

juce::String cannotLoadText(const juce::String& name, const juce::String& reason)
{
    return "Cannot load " + name + ": " + reason;
}
} // namespace

const std::vector<PresetService::FactoryPreset>& PresetService::factoryPresets()
{
    static const std::vector<FactoryPreset> table = [] {
        std::vector<FactoryPreset> presets;
        for (const auto* displayName :
             { "Default", "Hip-Hop Beats", "Techno Beats", "Drum'n'Bass Beats", "Hip-Hop Song 1", "Hip-Hop Song 2",
               "Hip-Hop Song 3", "Techno Song 1", "Techno Song 2", "Techno Song 3", "Drum'n'Bass Song 1",
               "Drum'n'Bass Song 2", "Drum'n'Bass Song 3" })
        {
            const auto* resource = findEmbeddedResource(factoryResourceName(displayName));
            presets.push_back({ displayName, resource != nullptr ? resource->data : nullptr,
                                resource != nullptr ? resource->size : 0 });
        }
        jassert((int) presets.size() == numFactoryPresets);
        return presets;
    }();
    return table;
}

//==================================================================================================
PresetService::LoadAction::LoadAction(juce::WeakReference<PresetService> serviceToUse, juce::String presetName,
                                      juce::MemoryBlock snapshotToKeep, juce::ValueTree previousProject)
    : service(std::move(serviceToUse)), name(std::move(presetName)), snapshot(std::move(snapshotToKeep)),
      previousTree(std::move(previousProject))
{
}

bool PresetService::LoadAction::perform()
{
    // Only a load that was undone has anything to bring back.
    auto* presets = service.get();
    if (presetSnapshot.isEmpty() || presets == nullptr || ! presets->restoreProjectState
        || ! presets->captureProjectState)
        return true;

    // The project left now is the one the next undo brings back, as it is at this moment.
    previousTree = presets->currentProject();
    snapshot = presets->captureProjectState();
    presets->keepSyncIn(presetTree);
    presets->restoreProjectState(presetSnapshot, presetTree);
    presetSnapshot.reset();
    presetTree = {};
    if (presets->postMessage)
        presets->postMessage(loadedText(name));
    return true;
}

bool PresetService::LoadAction::undo()
{
    auto* presets = service.get();
    if (presets == nullptr || ! presets->captureProjectState || ! presets->restoreProjectState)
        return true;

    // Restoring keeps the undo history, so it runs now, inside the undo, and the steps after
    // this one stay for redo.
    presetTree = presets->currentProject();
    presetSnapshot = presets->captureProjectState();
    presets->keepSyncIn(previousTree);
    presets->restoreProjectState(snapshot, previousTree);
    if (presets->postMessage)
        presets->postMessage("Project brought back");
    return true;
}

//==================================================================================================
PresetService::PresetService(PresetServiceListener& listenerToUse, juce::ValueTree& stateTreeToUse,
                             juce::UndoManager& undoManagerToUse)
    : presetsFolder(paths::presetsFolder()), listener(&listenerToUse), stateTree(&stateTreeToUse),
      undoManager(&undoManagerToUse)
{
    for (const auto& preset : factoryPresets())
        factoryPresetNames.push_back(preset.displayName);

    // Without the folder the lists just hold no user presets, and saving reports the failure.
    if (presetsFolder != juce::File() && ! presetsFolder.exists() && ! isLv2ManifestHelper())
        presetsFolder.createDirectory();

    // Registered after the project state service, so the service has handled a change first.
    stateTree->addListener(this);
    bindPresetName(stateTree->getChildWithName(keys::ProjectState));
}

PresetService::~PresetService()
{
    stateTree->removeListener(this);
    masterReference.clear();
}

//==================================================================================================
juce::StringArray PresetService::getPresetNames() const
{
    juce::StringArray names;
    for (const auto& name : factoryPresetNames)
        names.add(name);
    names.addArray(getUserPresetNames());
    return names;
}

juce::Array<juce::File> PresetService::getUserPresetFiles() const
{
    juce::Array<juce::File> files;
    for (const auto& file : presetsFolder.findChildFiles(juce::File::findFiles, false, "*"))
        if (hasPresetExtension(file) && file.getFileNameWithoutExtension().isNotEmpty())
            files.add(file);
    std::sort(files.begin(), files.end(), [](const juce::File& a, const juce::File& b) {
        return typednames::listedBefore(a.getFileName(), b.getFileName());
    });
    return files;
}

juce::StringArray PresetService::getUserPresetNames() const
{
    juce::StringArray names;
    for (const auto& file : getUserPresetFiles())
        names.add(file.getFileNameWithoutExtension());
    return names;
}

bool PresetService::isUserPreset(const juce::String& name) const
{
    const int index = getPresetNames().indexOf(name);
    return index >= numFactoryPresets;
}

bool PresetService::isValidPresetName(const juce::String& name)
{
    return name.trim().isNotEmpty() && ! name.containsAnyOf("/\\") && ! name.contains("..") && ! name.containsChar(0);
}

juce::File PresetService::existingUserPresetFile(const juce::String& name) const
{
    if (! isValidPresetName(name))
        return {};
    const auto file = findUserPresetFile(presetsFolder, name);
    return file.existsAsFile() ? file : juce::File();
}

juce::File PresetService::userPresetFileAt(int row, const juce::String& name) const
{
    const auto files = getUserPresetFiles();
    if (row >= 0 && row < files.size() && files[row].getFileNameWithoutExtension() == name)
        return files[row];
    return existingUserPresetFile(name);
}

int PresetService::listPositionOfCurrentPreset(const juce::StringArray& names) const
{
    const auto current = presetName.toString();
    if (loadedPosition >= 0 && loadedPosition < names.size() && names[loadedPosition] == current)
        return loadedPosition;
    return names.indexOf(current);
}

//==================================================================================================
void PresetService::loadPreset(int index, const juce::String& name)
{
    PresetLoad load { name, {}, {} };
    presetLoaded = false;

    if (captureProjectState && restoreProjectState)
    {
        load.snapshot = captureProjectState();
        load.previousTree = currentProject();
    }

    const bool isUser = index >= numFactoryPresets;
    try
    {
        if (isUser)
            loadUserPreset(name, userPresetFileAt(index - numFactoryPresets, name));
        else
            loadFactoryPreset(index);
    }
    catch (...)
    {
        // Nothing a preset holds may end the host; the file's checks refuse what is known to throw.
        refuse(cannotLoadText(name, "not a valid preset file"));
        return;
    }
    // Attaching the loaded project forgot the earlier position.
    if (presetLoaded)
        loadedPosition = index;

    // A refused preset left the project as it was: there is nothing for the project to take over.
    if (presetLoaded && listener != nullptr)
        listener->onDidLoadPreset(name, isUser);

    commitPresetLoad(load);
}

void PresetService::loadFactoryPreset(int index)
{
    if (index < 0 || index >= numFactoryPresets)
        return;

    const auto& preset = factoryPresets()[(size_t) index];
    juce::MemoryBlock plain;
    readEmbeddedResource(plain, preset.data, preset.size);

    auto element = stateblock::parseProjectState(plain.getData(), (int) plain.getSize());
    if (element == nullptr)
    {
        refuse(cannotLoadText(preset.displayName, "the factory preset is damaged"));
        return;
    }
    applyPreset(*element, element->getStringAttribute(keys::presetName));
}

void PresetService::loadUserPreset(const juce::String& name, const juce::File& file)
{
    if (name.isEmpty())
        return;
    if (! isValidPresetName(name))
    {
        refuse(cannotLoadText(name, "not a valid preset name"));
        return;
    }

    // A FIFO or device under a preset's name would block the read for good.
    std::error_code error;
    if (! std::filesystem::is_regular_file(file.getFullPathName().toStdString(), error))
        return;

    // Everything is checked before the project or its undo history is touched.
    if (file.getSize() > maxPresetFileBytes)
    {
        refuse(cannotLoadText(name, "the file is too large"));
        return;
    }
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData(bytes))
    {
        refuse(cannotLoadText(name, "the file cannot be read"));
        return;
    }
    auto element = stateblock::parseProjectState(bytes.getData(), (int) bytes.getSize());
    if (element == nullptr)
    {
        refuse(cannotLoadText(name, "not a preset file"));
        return;
    }
    applyPreset(*element, name);
}

void PresetService::applyPreset(juce::XmlElement& element, const juce::String& name)
{
    // A preset is the user's sound, shared between the standalone and the plug-in, not a session:
    // SYNC stays as it is here (a plug-in loading a preset saved unsynced in the standalone would
    // otherwise fall silent while the host plays). Only the host's own state restores it.
    const auto current = currentProject();
    element.setAttribute(keys::IsSyncEnabled, (bool) current.getProperty(keys::IsSyncEnabled, true) ? 1 : 0);
    if (readExtraState)
        readExtraState(element);

    auto tree = juce::ValueTree::fromXml(element);
    // A user preset is called by its file name, also when the file was renamed outside.
    tree.setProperty(keys::presetName, name, nullptr);

    // Adding the tree makes the project state service attach the new project, and this service
    // follow its "presetName".
    for (int i = stateTree->getNumChildren(); --i >= 0;)
        stateTree->removeChild(i, nullptr);
    stateTree->appendChild(tree, nullptr);
    presetLoaded = true;
}

void PresetService::commitPresetLoad(PresetLoad& load)
{
    if (presetLoaded && ! load.snapshot.isEmpty())
    {
        // The steps before stay: undoing this one puts back the tree they refer to.
        undoManager->beginNewTransaction("Load preset " + load.name);
        undoManager->perform(new LoadAction(this, load.name, std::move(load.snapshot), std::move(load.previousTree)));
        if (postMessage)
            postMessage(loadedText(load.name));
    }
    else if (presetLoaded)
    {
        // Nothing can bring the previous project back: its steps would edit a tree that is gone.
        undoManager->clearUndoHistory();
    }
    load.snapshot.reset();
    load.previousTree = {};
}

juce::ValueTree PresetService::currentProject() const { return stateTree->getChildWithName(keys::ProjectState); }

void PresetService::keepSyncIn(juce::ValueTree project) const
{
    // SYNC is the user's setting for this session, not part of a project: bringing one back must not
    // silence the host's Play.
    if (project.isValid())
        project.setProperty(keys::IsSyncEnabled, (bool) currentProject().getProperty(keys::IsSyncEnabled, true),
                            nullptr);
}

void PresetService::refuse(const juce::String& text)
{
    if (postMessage)
        postMessage(text);
}

//==================================================================================================
std::unique_ptr<juce::XmlElement> PresetService::createPresetXml(const juce::String& name)
{
    presetName = name;

    auto element = listener != nullptr ? listener->createSavedProjectXml()
                                       : stateTree->getChildWithName(keys::ProjectState).createXml();
    if (element != nullptr && writeExtraState)
        writeExtraState(*element);
    return element;
}

juce::Result PresetService::savePreset(const juce::String& name)
{
    if (! isValidPresetName(name))
        return juce::Result::fail("\"" + name + "\" is not a valid preset name");
    if ((name + fileExtension).getNumBytesAsUTF8() > userfile::kMaxFileNameBytes)
        return juce::Result::fail("\"" + name + "\" is too long for a file name");

    // The document carries the new name; a save that fails must leave the project named as before.
    const auto previousName = presetName.toString();
    const auto fail = [&](const juce::String& text) {
        presetName = previousName;
        return juce::Result::fail(text);
    };
    const auto element = createPresetXml(name);
    if (element == nullptr)
        return fail("There is no project to save");

    if (! presetsFolder.isDirectory() && ! presetsFolder.createDirectory())
        return fail("the Presets folder cannot be made");
    const auto destination = findUserPresetFile(presetsFolder, name);
    const auto written = userfile::write(destination, [&element](juce::OutputStream& out) {
        element->writeTo(out);
        return true;
    });
    if (written.failed())
        return fail(written.getErrorMessage());
    return juce::Result::ok();
}

//==================================================================================================
void PresetService::valueTreeChildAdded(juce::ValueTree&, juce::ValueTree& child)
{
    if (child.hasType(keys::ProjectState))
    {
        loadedPosition = -1;
        bindPresetName(child);
    }
}

void PresetService::bindPresetName(juce::ValueTree projectState)
{
    if (projectState.isValid())
        presetName.referTo(projectState.getPropertyAsValue(keys::presetName, nullptr));
}
} // namespace quillon

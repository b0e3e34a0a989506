#pragma once

#include <functional>
#include <vector>

#include <juce_data_structures/juce_data_structures.h>

#include "model/PresetServiceListener.h"

namespace quillon
{
// Presets of the project: the thirteen factory presets built into the program, then the user's
// ".kvtpreset" files in the Presets folder. Loading one replaces the whole project and becomes one
// undo step that brings the previous project back. Follows the project's State tree so that
// `presetName` always refers to the current project's "presetName", whichever project was attached
// last. Message thread only.
class PresetService : public juce::ValueTree::Listener
{
public:
    static constexpr int numFactoryPresets = 13;
    static constexpr const char* fileExtension = ".kvtpreset";
    // No preset comes near this; a larger file is refused unread.
    static constexpr juce::int64 maxPresetFileBytes = 16 * 1024 * 1024;

    struct FactoryPreset
    {
        juce::String displayName;
        const unsigned char* data; // the sealed resource; null when the program lacks it
        int size;
    };
    // Built once on first use, in listing order.
    static const std::vector<FactoryPreset>& factoryPresets();

    // The undo step of a preset load. Undoing it brings back the plug-in state captured before the
    // load, on the project tree the earlier undo steps refer to, and keeps the loaded project, with
    // the work done on it, as it is at that moment; a redo brings that back, so the later undo steps
    // that refer to its tree apply again. Both keep the SYNC setting as it is when they run.
    class LoadAction : public juce::UndoableAction
    {
    public:
        LoadAction(juce::WeakReference<PresetService> service, juce::String name, juce::MemoryBlock snapshot,
                   juce::ValueTree previousTree);

        bool perform() override; // the preset is already in place when the action is recorded
        bool undo() override;
        int getSizeInUnits() override { return 10; }

        juce::WeakReference<PresetService> service;
        juce::String name;
        juce::MemoryBlock snapshot; // the state before the load
        juce::ValueTree previousTree; // the project tree before the load
        // While the load is undone: the preset's state and its project tree as they were then.
        juce::MemoryBlock presetSnapshot;
        juce::ValueTree presetTree;
    };

    PresetService(PresetServiceListener& listener, juce::ValueTree& stateTree, juce::UndoManager& undoManager);
    ~PresetService() override;

    juce::File presetsFolder;
    // Hooks set once by the processor; any may be empty. The extra-state reader takes away the
    // parts it applied, so that they do not become part of the project tree.
    std::function<void(juce::XmlElement&)> writeExtraState;
    std::function<void(juce::XmlElement&)> readExtraState;
    std::function<juce::MemoryBlock()> captureProjectState;
    // Restores a captured state without touching the undo history; a valid tree is attached in
    // place of the block's own project tree.
    std::function<void(const juce::MemoryBlock&, const juce::ValueTree&)> restoreProjectState;
    std::function<void(const juce::String&)> postMessage;

    PresetServiceListener* listener = nullptr;
    bool presetLoaded = false;
    std::vector<juce::String> factoryPresetNames;
    juce::ValueTree* stateTree = nullptr;
    juce::Value presetName; // bound to "presetName" of the current ProjectState, without undo
    juce::UndoManager* undoManager = nullptr;

    // The factory names, then the user's; a user preset named like a factory one is listed twice.
    juce::StringArray getPresetNames() const;
    // The ".kvtpreset" files directly in the Presets folder (any letter case of the extension),
    // in list order: by name, naturally and without regard to case (typednames::listedBefore).
    juce::Array<juce::File> getUserPresetFiles() const;
    // Their names, without the extension, in the same order: row r is file r.
    juce::StringArray getUserPresetNames() const;
    bool isUserPreset(const juce::String& name) const;

    // The file of row `row` of the user list while that row still reads `name`; else the file of
    // that name (existingUserPresetFile). Two files whose names differ only in the extension's
    // letter case are two rows of one name, each with its own file.
    juce::File userPresetFileAt(int row, const juce::String& name) const;

    // Loads entry `index` of getPresetNames(), whose text is `name`: a user entry loads the file
    // of its own row. The undo history before the load stays, so undo walks back through any
    // number of loads to the user's own project; only a load that cannot be undone (no capture
    // hook) clears it.
    void loadPreset(int index, const juce::String& name);

    // Where the current preset stands in `names` (a getPresetNames() list): the entry it was
    // loaded from while that entry still reads its name, else the first entry of its name; -1
    // when it has none. A user preset named like a factory one is found at its own entry.
    int listPositionOfCurrentPreset(const juce::StringArray& names) const;

    // The current project as a preset document called `name`, with the parts outside the tree and
    // without the state of the editing session.
    std::unique_ptr<juce::XmlElement> createPresetXml(const juce::String& name);

    // Writes the current project as the user preset `name`, replacing one of that name. The file
    // is written beside its destination and then moved into place, so a failed write leaves the
    // old file whole. A refused name changes nothing.
    juce::Result savePreset(const juce::String& name);

    // A name that stays a single file inside the Presets folder.
    static bool isValidPresetName(const juce::String& name);

    // The existing file of the user preset `name` directly in the Presets folder, whatever letter
    // case its extension has; an empty File for a name that is not valid or has no such file.
    juce::File existingUserPresetFile(const juce::String& name) const;

    void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeRedirected(juce::ValueTree&) override {}

private:
    struct PresetLoad
    {
        juce::String name;
        juce::MemoryBlock snapshot; // empty when nothing was captured
        juce::ValueTree previousTree;
    };

    void loadFactoryPreset(int index);
    void loadUserPreset(const juce::String& name, const juce::File& file);
    // Replaces the project by the checked preset element.
    void applyPreset(juce::XmlElement& element, const juce::String& name);
    void commitPresetLoad(PresetLoad& load);
    void refuse(const juce::String& text);
    juce::ValueTree currentProject() const;
    // Gives `project` the SYNC setting of the current project, without undo.
    void keepSyncIn(juce::ValueTree project) const;
    void bindPresetName(juce::ValueTree projectState);

    // The getPresetNames() entry of the last load, while its project is the current one.
    int loadedPosition = -1;

    JUCE_DECLARE_WEAK_REFERENCEABLE(PresetService)
    JUCE_DECLARE_NON_COPYABLE(PresetService)
};
} // namespace quillon

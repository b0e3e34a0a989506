#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "kits/KitList.h"
#include "kits/KitListEntry.h"
#include "kits/KitSources.h"
#include "model/Sizes.h"
#include "ui/browsers/HoverableListBox.h"
#include "ui/shell/widgets/KnobStyleButton.h"

class QuillonAudioProcessor;

namespace quillon
{
class KitActions;

// The kit panel: the factory and user kits with their file buttons on the left, the twelve track
// sounds, the sound sources and Generate on the right, a message line and Done below. The kit,
// the source flags, the sound folder and the current kit's name live in the kit service; the panel
// keeps only its list selection and its naming mode.
class DrumKitView : public juce::Component,
                    public juce::Timer,
                    public juce::ChangeListener
{
public:
    using ListRow = kitlist::Row;
    class ListModel;
    class TrackRow;

    enum class NamingMode
    {
        none,
        saveAs,
        rename
    };

    static constexpr int panelWidth = 640;
    static constexpr int panelHeight = 458;
    static constexpr int refreshIntervalMs = 250;

    DrumKitView(QuillonAudioProcessor& processor, std::function<void()> onDone);
    ~DrumKitView() override;

    // Set by the kit container: "Choose..." then calls this instead of the panel's own chooser.
    std::function<void()> onChooseFolder;
    // Set by the kit container: gets the sampler preset picked after "Import preset...".
    std::function<void(juce::File)> onImportPreset;

    KitActions& kit;
    std::function<void()> onDone;

    void paint(juce::Graphics&) override;
    void resized() override;
    bool keyPressed(const juce::KeyPress&) override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    // Kit name, track rows, folder label, source toggles and the list's current-kit mark.
    void _refresh();
    // The title with its " *" mark, and which file buttons are enabled.
    void _refreshKitName();
    void _generate();
    // The re-roll of one track: _generate's refusals and messages around rollKitTrack.
    void _reroll(int track);
    void _generateDone(int count);
    void _showScanning();
    void _chooseFolder();
    void _choosePreset();
    void _factoryClicked();
    void _externalClicked();
    void _onePackClicked();

    // The kit list.
    void _reloadKitList();
    void _selectEntry(int entryIndex);
    // Loads the entry as one undo step; an unreadable one is reported and the list rebuilt.
    void _loadEntry(int entryIndex);
    // The list entry of the current kit, or -1.
    int currentEntryIndex() const;
    // The list entry of the selection, or -1.
    int selectedEntryIndex() const;
    void selectEntryOf(const KitListEntry& entry);

    void _refreshTrackRows();
    void _lockClicked(int track);

    // Saving, renaming and deleting user kits.
    void _save();
    void _beginNaming(NamingMode mode);
    // Save as asks before it replaces a file found at the kit's file name; `agreedReplace` is the
    // file the user agreed to replace.
    void _commitNaming(const juce::File& agreedReplace = {});
    void _cancelNaming();
    void _delete();

    // The message line: secondary text, or the warning colour for refusals and failures.
    void showMessage(const juce::String& text, bool isWarning = false);
    void clearMessage() { showMessage({}); }

    std::vector<KitListEntry> entries;
    std::vector<ListRow> rows;
    std::unique_ptr<ListModel> listModel;
    HoverableListBox kitList;

    NamingMode namingMode = NamingMode::none;
    bool hasSelection = false;
    bool selectionIsFactory = false;
    juce::String selectionName;
    juce::File selectionFile; // a user kit is its file: copies share a name

    juce::Label titleLabel, kitNameLabel, tracksCaption, folderCaption, folderLabel, messageLabel, hintLabel;
    KnobStyleButton saveButton { "Save" }, saveAsButton { "Save as..." }, renameButton { "Rename..." },
        deleteButton { "Delete" };
    juce::TextEditor nameEditor;
    KnobStyleButton confirmButton { "Save" }, cancelButton { "Cancel" }, chooseButton { "Choose..." },
        generateButton { "Generate" }, doneButton { "Done" }, importButton { "Import preset..." };
    juce::ToggleButton factoryToggle { "Factory" }, externalToggle { "External" }, onePackToggle { "From one pack" };
    std::array<std::unique_ptr<TrackRow>, kNumTracks> trackRows;
    std::unique_ptr<juce::FileChooser> chooser;

private:
    void showBrowsingWidgets(bool browsing);
    void applySourceFlags(const kitsources::Flags& flags);

    JUCE_DECLARE_WEAK_REFERENCEABLE(DrumKitView)
    JUCE_DECLARE_NON_COPYABLE(DrumKitView)
};
} // namespace quillon

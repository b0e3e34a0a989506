/*
 * Builds and lays out the kit panel, and carries its clicks to the kit service. A click sets a
 * flag or starts an action on `kit`, and the widgets are then filled again from the service's
 * state, so they show what it holds rather than what was clicked. _refresh() does this for the
 * title, track rows, folder and toggles, and also runs on the service's change messages, while the
 * timer repeats just the title and file buttons. Generating and choosing files answer through
 * callbacks that hold the panel weakly, as it may be gone by then.
 */
#include "ui/instrument/kit/DrumKitView.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/state/ExtraState.h"
#include "kits/KitNaming.h"
#include "kits/KitPanelMessages.h"
#include "kits/KitSourceMessages.h"
#include "kits/KitSources.h"
#include "kits/KitTrackSound.h"
#include "ui/instrument/kit/DrumKitListModel.h"
#include "ui/instrument/kit/DrumKitTrackRow.h"
#include "ui/instrument/kit/KitFileActions.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/widgets/RootViewHelpers.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/PanelDrawing.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/FileChooserPresenter.h"

namespace quillon
{
using theme::Palette;

namespace
{
void styleTextLabel(juce::Label& label, juce::Font font, juce::Colour colour)
{
    label.setFont(font);
    label.setColour(juce::Label::textColourId, colour);
    label.setJustificationType(juce::Justification::centredLeft);
    // Clicks fall through the label to whatever lies behind it.
    label.setInterceptsMouseClicks(false, false);
}

void styleCaption(juce::Label& label, const juce::String& text)
{
    styleCaptionLabel(label, text);
    label.setJustificationType(juce::Justification::centredLeft);
}

void styleToggle(juce::ToggleButton& toggle, const char* helpKey)
{
    toggle.setColour(juce::ToggleButton::textColourId, Palette::textSecondary);
    toggle.setColour(juce::ToggleButton::tickColourId, Palette::accent);
    toggle.setColour(juce::ToggleButton::tickDisabledColourId, Palette::textFaint);
    toggle.setTooltip(helpText(helpKey));
    toggle.setWantsKeyboardFocus(false);
    toggle.setMouseClickGrabsKeyboardFocus(false);
}

// Gives an empty File for a path that is unset, relative or no longer a folder, so callers have
// one case to test. The path is checked first because juce::File asserts on a relative one in
// debug builds.
juce::File existingFolder(const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath(path))
        return {};
    const juce::File folder(path);
    return folder.isDirectory() ? folder : juce::File();
}
} // namespace

DrumKitView::DrumKitView(QuillonAudioProcessor& owner, std::function<void()> doneAction)
    : kit(owner.kitActions), onDone(std::move(doneAction))
{
    setWantsKeyboardFocus(true);

    // The model goes in before _reloadKitList() below; until then it reports no rows, as `rows` is
    // still empty.
    listModel = std::make_unique<ListModel>(kitList, *this);
    kitList.setModel(listModel.get());
    kitList.setRowHeight(22);
    kitList.setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    kitList.getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, Palette::surfaceRaised);
    kitList.setWantsKeyboardFocus(false);
    addAndMakeVisible(kitList);

    styleCaption(titleLabel, "Drumkit");
    styleTextLabel(kitNameLabel, theme::Fonts::semiBold(15.0f), Palette::textSecondary);
    styleCaption(tracksCaption, "Tracks");
    styleCaption(folderCaption, "Sound folder");
    styleTextLabel(folderLabel, theme::Fonts::regular(12.0f), Palette::textSecondary);
    styleTextLabel(messageLabel, theme::Fonts::regular(12.0f), Palette::textSecondary);
    styleTextLabel(hintLabel, theme::Fonts::regular(11.0f), Palette::textMuted);
    hintLabel.setText(kitpanelmessages::hint(), juce::dontSendNotification);
    for (auto* label :
         { &titleLabel, &kitNameLabel, &tracksCaption, &folderCaption, &folderLabel, &messageLabel, &hintLabel })
        addAndMakeVisible(*label);

    const std::pair<KnobStyleButton*, const char*> buttons[] = {
        { &saveButton, "kits.save" },     { &saveAsButton, "kits.saveAs" }, { &renameButton, "kits.rename" },
        { &deleteButton, "kits.delete" }, { &chooseButton, "kits.choose" }, { &generateButton, "kits.generate" },
        { &importButton, "kits.import" }, { &doneButton, "kits.done" },     { &confirmButton, nullptr },
        { &cancelButton, nullptr },
    };
    for (const auto& [button, helpKey] : buttons)
    {
        // Confirm and Cancel have no help text of their own, hence the null keys.
        if (helpKey != nullptr)
            button->setTooltip(helpText(helpKey));
        // Clicking a button leaves the keyboard focus where it was, so Return and Escape keep
        // going to the name editor or the panel.
        button->setWantsKeyboardFocus(false);
        button->setMouseClickGrabsKeyboardFocus(false);
        // Added hidden: the last four buttons are shown just below, the others by
        // showBrowsingWidgets() according to the naming state.
        addChildComponent(*button);
    }
    saveButton.onClick = [this] { _save(); };
    saveAsButton.onClick = [this] { _beginNaming(NamingMode::saveAs); };
    renameButton.onClick = [this] { _beginNaming(NamingMode::rename); };
    deleteButton.onClick = [this] { _delete(); };
    confirmButton.onClick = [this] { _commitNaming(); };
    cancelButton.onClick = [this] { _cancelNaming(); };
    chooseButton.onClick = [this] { _chooseFolder(); };
    generateButton.onClick = [this] { _generate(); };
    importButton.onClick = [this] { _choosePreset(); };
    doneButton.onClick = [this] {
        if (onDone)
            onDone();
    };
    for (auto* button : { &chooseButton, &generateButton, &importButton, &doneButton })
        button->setVisible(true);

    nameEditor.setFont(theme::Fonts::regular(13.0f));
    nameEditor.setColour(juce::TextEditor::backgroundColourId, Palette::surface);
    nameEditor.setColour(juce::TextEditor::outlineColourId, Palette::outline);
    nameEditor.setColour(juce::TextEditor::focusedOutlineColourId, Palette::accent);
    nameEditor.setColour(juce::TextEditor::textColourId, Palette::textPrimary);
    nameEditor.setIndents(6, 4);
    nameEditor.onTextChange = [this] { clearMessage(); };
    nameEditor.onReturnKey = [this] { _commitNaming(); };
    nameEditor.onEscapeKey = [this] { _cancelNaming(); };
    addChildComponent(nameEditor);

    styleToggle(factoryToggle, "kits.factory");
    styleToggle(externalToggle, "kits.external");
    styleToggle(onePackToggle, "kits.onePack");
    factoryToggle.onClick = [this] { _factoryClicked(); };
    externalToggle.onClick = [this] { _externalClicked(); };
    onePackToggle.onClick = [this] { _onePackClicked(); };
    for (auto* toggle : { &factoryToggle, &externalToggle, &onePackToggle })
        addAndMakeVisible(*toggle);

    for (int t = 0; t < kNumTracks; ++t)
    {
        auto row = std::make_unique<TrackRow>(t);
        // The track number is captured by value, since the loop variable is gone when the click
        // comes.
        row->onLock = [this, t] { _lockClicked(t); };
        row->onReroll = [this, t] { _reroll(t); };
        addAndMakeVisible(*row);
        trackRows[(size_t) t] = std::move(row);
    }

    kit.kitChangeBroadcaster.addChangeListener(this);
    // The entries must be loaded before the current kit can be looked up and selected, and
    // _refresh() then sets the Rename and Delete buttons from that selection.
    _reloadKitList();
    const int current = currentEntryIndex();
    if (current >= 0)
        selectEntryOf(entries[(size_t) current]);
    _refresh();
    showBrowsingWidgets(true);
    startTimer(refreshIntervalMs);
    // Comes last because setSize() calls resized(), which uses every track row and would meet null
    // pointers before the loop above has filled them.
    setSize(panelWidth, panelHeight);
}

DrumKitView::~DrumKitView()
{
    // The broadcaster keeps a plain pointer to its listeners and would otherwise call a destroyed
    // panel.
    kit.kitChangeBroadcaster.removeChangeListener(this);
    kitList.setModel(nullptr);
}

void DrumKitView::paint(juce::Graphics& g)
{
    theme::drawPanel(g, { 0.5f, 0.5f, (float) getWidth() - 1.0f, (float) getHeight() - 1.0f }, 10.0f);
    g.setColour(Palette::outline);
    // The divider stands in the gap between the list, which ends at 252, and the right column,
    // which starts at 278.
    g.fillRect(266, 46, 1, 362);
}

void DrumKitView::resized()
{
    titleLabel.setBounds(13, 12, 70, 22);
    kitNameLabel.setBounds(82, 11, 170, 24);
    kitList.setBounds(16, 46, 236, 312);
    hintLabel.setBounds(16, 360, 236, 16);
    // The four file buttons start at 16, 76, 136 and 196, the last ending at 252 like the list.
    // The name editor, Confirm and Cancel lie on the same strip, so the two groups must not be
    // visible together.
    KnobStyleButton* fileButtons[] = { &saveButton, &saveAsButton, &renameButton, &deleteButton };
    for (int i = 0; i < 4; ++i)
        fileButtons[i]->setBounds(16 + 60 * i, 382, 56, 24);
    nameEditor.setBounds(16, 382, 132, 24);
    confirmButton.setBounds(152, 382, 42, 24);
    cancelButton.setBounds(198, 382, 54, 24);

    tracksCaption.setBounds(279, 44, 342, 16);
    // The rows follow each other every 22 pixels: with twelve tracks the last starts at 64 + 22 *
    // 11 = 306 and ends at 328, above the folder caption at 340. More tracks would need the lower
    // part moved.
    for (int t = 0; t < kNumTracks; ++t)
        trackRows[(size_t) t]->setBounds(282, 64 + 22 * t, 342, 22);
    folderCaption.setBounds(279, 340, 96, 16);
    folderLabel.setBounds(374, 340, 250, 16);
    chooseButton.setBounds(282, 360, 78, 24);
    generateButton.setBounds(364, 360, 78, 24);
    importButton.setBounds(512, 360, 112, 24);
    factoryToggle.setBounds(278, 388, 82, 24);
    externalToggle.setBounds(360, 388, 88, 24);
    onePackToggle.setBounds(448, 388, 130, 24);
    messageLabel.setBounds(13, 418, 528, 24);
    doneButton.setBounds(552, 418, 72, 24);
}

bool DrumKitView::keyPressed(const juce::KeyPress& key)
{
    // Escape with a modifier is left to other components; plain Escape does the same as Done.
    if (key.getKeyCode() != juce::KeyPress::escapeKey || key.getModifiers().isAnyModifierKeyDown())
        return false;
    if (onDone)
        onDone();
    return true;
}

void DrumKitView::changeListenerCallback(juce::ChangeBroadcaster*) { _refresh(); }

// Every tick checks whether the kit now differs from its saved text. Track rows and toggles are
// left to _refresh().
void DrumKitView::timerCallback() { _refreshKitName(); }

void DrumKitView::showMessage(const juce::String& text, bool isWarning)
{
    messageLabel.setColour(juce::Label::textColourId, isWarning ? Palette::warning : Palette::textSecondary);
    messageLabel.setText(text, juce::dontSendNotification);
}

void DrumKitView::_refresh()
{
    _refreshKitName();
    _refreshTrackRows();

    const auto folder = existingFolder(kit.kitFolderPath);
    const bool hasFolder = folder != juce::File();
    folderLabel.setText(hasFolder ? folder.getFileName() : kitpanelmessages::noFolder(), juce::dontSendNotification);
    folderLabel.setTooltip(hasFolder ? folder.getFullPathName() : juce::String());

    // The toggles are set without notification, or filling them would run their click handlers and
    // write the flags again.
    factoryToggle.setToggleState(kit.kitUseFactory, juce::dontSendNotification);
    externalToggle.setToggleState(kit.kitUseExternal, juce::dontSendNotification);
    onePackToggle.setToggleState(kit.kitOnePack, juce::dontSendNotification);
    // One pack has a meaning just for external sounds, so it needs both an existing folder and
    // External switched on.
    onePackToggle.setEnabled(hasFolder && kit.kitUseExternal);

    kitList.repaint();
}

void DrumKitView::_refreshKitName()
{
    // The current kit's text is passed as a function, so kitTitle() can have the XML built when it
    // needs the comparison and skip it otherwise.
    const auto title = kitnaming::kitTitle(kit.kitName, kit.kitComparisonText,
                                           [this] { return kitComparisonText(*kit.makeKitXml()); });
    // The label is touched when its text changes, not on all four ticks a second.
    if (title.text != kitNameLabel.getText())
    {
        kitNameLabel.setText(title.text, juce::dontSendNotification);
        kitNameLabel.setColour(juce::Label::textColourId,
                               title.untitled ? Palette::textSecondary : Palette::textPrimary);
        kitNameLabel.setTooltip(title.edited ? helpText("kits.edited") : juce::String());
    }

    // Stays outside the test above because the selection and the entries can change while the
    // title remains the same.
    saveButton.setEnabled(kitfiles::canSaveCurrentKit(kit, entries));
    const int selected = selectedEntryIndex();
    // The index is tested first, since -1 means no selection and must not reach entries. Factory
    // kits can be neither renamed nor deleted.
    const bool userSelected = selected >= 0 && ! entries[(size_t) selected].isFactory;
    renameButton.setEnabled(userSelected);
    deleteButton.setEnabled(userSelected);
}

void DrumKitView::_refreshTrackRows()
{
    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto i = (size_t) t;
        const auto sound = kitTrackSound(kit.tracks().kitOption(t), kit.tracks().kitPath(t),
                                         kit.tracks().factorySampleList(t), kit.tracks().missingFactorySample(t));
        // show() returns early for a row that already has these values, so going through all
        // tracks on each refresh repaints just the changed ones.
        trackRows[i]->show(sound.name, sound.missing, kit.kitTrackLocked[i]);
    }
}

void DrumKitView::_lockClicked(int track)
{
    if (track < 0 || track >= kNumTracks)
        return;
    // A reference, so the flip lands in the service's own array; the row is then filled from it.
    auto& locked = kit.kitTrackLocked[(size_t) track];
    locked = ! locked;
    _refreshTrackRows();
}

void DrumKitView::_factoryClicked()
{
    // The toggle has already flipped when onClick runs, so this passes the flags from before the
    // click along with the state the user asked for. The rule in kitsources decides what both
    // flags become.
    applySourceFlags(
        kitsources::afterFactoryClick({ kit.kitUseFactory, kit.kitUseExternal }, factoryToggle.getToggleState()));
}

void DrumKitView::_externalClicked()
{
    applySourceFlags(
        kitsources::afterExternalClick({ kit.kitUseFactory, kit.kitUseExternal }, externalToggle.getToggleState()));
}

void DrumKitView::applySourceFlags(const kitsources::Flags& sources)
{
    // Both flags are written because a click on one toggle may also change the other.
    kit.kitUseFactory = sources.factory;
    kit.kitUseExternal = sources.external;
    clearMessage();
    // Puts a refused toggle back.
    _refresh();
}

void DrumKitView::_onePackClicked()
{
    // Needs no _refresh(): the toggle already shows its new state and no other widget depends on
    // this flag.
    kit.kitOnePack = onePackToggle.getToggleState();
    clearMessage();
}

// Any negative track number stands for the whole kit in _reroll().
void DrumKitView::_generate() { _reroll(-1); }

void DrumKitView::_reroll(int track)
{
    // Refused before anything starts, so in this case no callback follows and the message is the
    // whole answer.
    if (! kit.canGenerateKit())
    {
        showMessage(kitsourcemessages::cannotGenerate(kit.kitUseExternal), true);
        return;
    }
    // The result may come after a scan, when the panel may be gone.
    auto done = [safe = juce::WeakReference<DrumKitView>(this)](int count) {
        if (auto* panel = safe.get())
            panel->_generateDone(count);
    };
    if (track < 0)
        kit.generateKit(std::move(done));
    else
        kit.rollKitTrack(track, std::move(done));
    // Asked after the start, when a scan that the request needed is under way. If none is running
    // the message line is left alone, and a result that has already arrived stays readable.
    _showScanning();
}

void DrumKitView::_generateDone(int count)
{
    // A count of 0 is shown as a warning. The refresh then brings in the new sounds and the
    // title's edited mark.
    showMessage(kitsourcemessages::afterGenerate(count, kit.kitFolderPath), count == 0);
    _refresh();
}

void DrumKitView::_showScanning()
{
    if (kit.kitFolderService.isScanning())
        showMessage(kitsourcemessages::scanning(kit.kitFolderPath));
}

void DrumKitView::_chooseFolder()
{
    if (onChooseFolder)
    {
        onChooseFolder();
        return;
    }
    const OpenDialogRequest request { "Choose a folder of drum sounds", existingFolder(kit.kitFolderPath), {}, true };
    // `chooser` is a member because a juce::FileChooser must live as long as its open dialog; a
    // local one would close it on return.
    showOpenDialogAsync(request, chooser, [safe = juce::WeakReference<DrumKitView>(this)](const juce::File& chosen) {
        auto* panel = safe.get();
        // A cancelled dialog gives an empty File, which is no folder, so nothing changes.
        if (panel == nullptr || ! chosen.isDirectory())
            return;
        // Picking a folder also switches External on, so that the new folder is used as a source
        // at once.
        panel->kit.setKitFolder(chosen.getFullPathName());
        panel->kit.kitUseExternal = true;
        panel->_refresh();
    });
}

void DrumKitView::_choosePreset()
{
    const OpenDialogRequest request { "Choose a sampler preset", {}, "*.sfz;*.exs;*.adg", false };
    showOpenDialogAsync(request, chooser, [safe = juce::WeakReference<DrumKitView>(this)](const juce::File& chosen) {
        auto* panel = safe.get();
        // The import callback is tested when the answer comes, not when the dialog opens; without
        // one the picked file is ignored.
        if (panel != nullptr && chosen.existsAsFile() && panel->onImportPreset)
            panel->onImportPreset(chosen);
    });
}

// Swaps the two groups that share the strip under the list. Each widget of both is set on every
// call, so the result doesn't depend on what was visible before.
void DrumKitView::showBrowsingWidgets(bool browsing)
{
    for (auto* button : { &saveButton, &saveAsButton, &renameButton, &deleteButton })
        button->setVisible(browsing);
    nameEditor.setVisible(! browsing);
    confirmButton.setVisible(! browsing);
    cancelButton.setVisible(! browsing);
}
} // namespace quillon

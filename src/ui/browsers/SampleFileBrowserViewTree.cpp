/*
 * Builds the folder tree and reads it one level at a time: opening an item posts a single listing
 * job, whose result adds the children on the message thread. The walk in _revealPendingFolder
 * opens items from the root towards pendingReveal, returns at one that is not listed yet and is
 * called again when that listing arrives. It finishes by leaving the found item in scrollTarget
 * for the view's timer. A pin change replaces all the items, so jobs and scrollTarget refer to
 * them weakly.
 */
#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/processor/SettingsStore.h"
#include "model/Paths.h"
#include "platform/DesktopActions.h"
#include "platform/Volumes.h"
#include "ui/browsers/SampleFileBrowserItems.h"
#include "ui/browsers/samplebrowser/AlivePost.h"
#include "ui/browsers/samplebrowser/BrowserSettings.h"
#include "ui/browsers/samplebrowser/FolderPins.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/ClickRules.h"
#include "ui/shell/widgets/ThemedMenu.h"

// The folder tree: pins, "Home" and "Volumes", children listed lazily on the folders worker, the
// walk that opens the tree down to a folder, and the folder menu.
namespace quillon
{
using theme::Palette;

SampleFileBrowserView::FolderItem::FolderItem(SampleFileBrowserView& browser, const juce::File& shownFolder,
                                              const juce::String& shownName, bool isPin)
    : owner(browser), folder(shownFolder), name(shownName), pinned(isPin)
{
}

// A folder not read yet claims children so that it gets an open button; an empty one loses the
// button once its listing is in.
bool SampleFileBrowserView::FolderItem::mightContainSubItems() { return ! listed || getNumSubItems() > 0; }

juce::String SampleFileBrowserView::FolderItem::getUniqueName() const
{
    // A folder can be both pinned and listed under Home or Volumes; the prefix keeps the names of
    // the two items different.
    return (pinned ? "pin:" : "") + folder.getFullPathName();
}

void SampleFileBrowserView::FolderItem::itemOpennessChanged(bool isNowOpen)
{
    if (! isNowOpen || listingRequested)
        return;
    // Set before posting, so closing and reopening during the read does not post a second job that
    // would add the children twice.
    listingRequested = true;
    owner._listFolders(*this);
}

void SampleFileBrowserView::FolderItem::paintItem(juce::Graphics& g, int width, int height)
{
    const bool current = folder == owner.currentFolder;
    if (current)
    {
        g.setColour(Palette::surface);
        g.fillRoundedRectangle(0.0f, 1.0f, (float) std::max(0, width - 2), (float) std::max(0, height - 2), 4.0f);
    }
    int textWidth = width - 8;
    if (pinned)
    {
        // The pin takes up to 14 pixels off the text. In an item 150 wide, p is 14, the text spans
        // 4 to 132 and the 11 pixel icon starts at 133.5.
        const int p = std::max(0, std::min(width - 8, 14));
        textWidth -= p;
        const float x = (float) (width - p - 4) + (float) (p - 11) / 2.0f;
        owner.pinIcon.draw(g, Palette::textMuted, { x, (float) (height - 11) / 2.0f, 11.0f, 11.0f });
    }
    g.setFont(theme::Fonts::regular(13.0f));
    g.setColour(current ? Palette::textPrimary : Palette::textSecondary);
    g.drawText(name, 4, 0, std::max(0, textWidth), height, juce::Justification::centredLeft, true);
}

void SampleFileBrowserView::FolderItem::paintOpenCloseButton(juce::Graphics& g, const juce::Rectangle<float>& area,
                                                             juce::Colour, bool)
{
    owner.chevronIcon.draw(g, Palette::textMuted, juce::Rectangle<float>(10.0f, 10.0f).withCentre(area.getCentre()),
                           isOpen() ? juce::MathConstants<float>::halfPi : 0.0f);
}

void SampleFileBrowserView::FolderItem::itemClicked(const juce::MouseEvent& event)
{
    if (opensPopupMenu(event))
        owner._showFolderMenu(folder);
    else
        owner._showFolder(folder);
}

juce::String SampleFileBrowserView::FolderItem::getTooltip() { return folder.getFullPathName(); }

void SampleFileBrowserView::FolderItem::addListedFolders(const juce::Array<juce::File>& folders)
{
    // Set even when there are no subfolders, because the reveal walk uses it to tell an empty
    // folder from an unread one.
    listed = true;
    for (const auto& child : folders)
        addSubItem(new FolderItem(owner, child, child.getFileName(), false));
    treeHasChanged();
}

//==================================================================================================
void SampleFileBrowserView::_rebuildTree()
{
    // The tree holds only a bare pointer to the root, so it is detached before the assignment
    // below deletes the old items.
    tree.setRootItem(nullptr);
    rootItem = std::make_unique<RootItem>();
    for (const auto& pin : _readPins())
    {
        if (! juce::File::isAbsolutePath(pin))
            continue; // a relative line written by hand names no folder
        const juce::File folder(pin);
        rootItem->addSubItem(new FolderItem(*this, folder, folder.getFileName(), true));
    }
    rootItem->addSubItem(new FolderItem(*this, paths::userHomeFolder(), "Home", false));
    rootItem->addSubItem(new FolderItem(*this, platform::volumesFolder(), "Volumes", false));
    tree.setRootItem(rootItem.get());
    // The root row is hidden, and its children show only while it is open.
    rootItem->setOpen(true);
}

juce::StringArray SampleFileBrowserView::_readPins() const
{
    return samplebrowser::parsePins(
        samplebrowser::readSetting(processor.settings, settingskeys::sampleBrowserPins, {}));
}

bool SampleFileBrowserView::_isPinned(const juce::String& path) const { return _readPins().contains(path); }

void SampleFileBrowserView::_togglePin(const juce::File& folder)
{
    if (folder == juce::File())
        return;
    samplebrowser::writeSetting(processor.settings, settingskeys::sampleBrowserPins,
                                samplebrowser::togglePin(_readPins(), folder.getFullPathName()));
    // Rebuilding reads the pins back from the settings, so the write has to come first. The new
    // items all start closed, hence the reveal that follows to open the path to the shown folder
    // again.
    _rebuildTree();
    pendingReveal = currentFolder;
    _revealPendingFolder();
    _updatePinButton();
}

void SampleFileBrowserView::_updatePinButton()
{
    const bool shown = currentFolder != juce::File();
    const bool pinned = shown && _isPinned(currentFolder.getFullPathName());
    pinButton.setToggleState(pinned, juce::dontSendNotification);
    pinButton.setEnabled(shown);
    pinButton.setTooltip(helpText(pinned ? "samples.pin.on" : "samples.pin"));
}

void SampleFileBrowserView::_showFolderMenu(const juce::File& folder)
{
    MenuModel menu;
    menu.addItem(1, _isPinned(folder.getFullPathName()) ? "Unpin folder" : "Pin folder");
    menu.addItem(2, platform::showInFileManagerText());
    juce::Component::SafePointer<SampleFileBrowserView> self(this);
    // The handler keeps a copy of the folder, not the clicked item, which a rebuild could delete
    // while the menu is open. A dismissed menu gives 0 and matches neither choice.
    showThemedMenuAsync(menu, juce::PopupMenu::Options().withMousePosition(), [self, folder](int result) {
        if (self == nullptr)
            return;
        if (result == 1)
            self->_togglePin(folder);
        else if (result == 2)
            platform::DesktopActions(*self->launcher).revealFile(folder);
    });
}

void SampleFileBrowserView::_listFolders(FolderItem& item)
{
    // The worker only carries this reference. It is resolved in the posted handler, on the thread
    // that deletes items, and a listing for a deleted item is dropped.
    juce::WeakReference<FolderItem> target(&item);
    foldersWorker.post(
        [folder = item.folder, target, liveFlag = alive] {
            auto folders =
                samplebrowser::listSubfolders(folder, [] { return juce::Thread::currentThreadShouldExit(); });
            // A listing cut short by the worker's stop may be incomplete, so it is not delivered.
            if (juce::Thread::currentThreadShouldExit())
                return;
            samplebrowser::postIfAlive(liveFlag, [target, folders] {
                if (auto* found = target.get())
                {
                    found->addListedFolders(folders);
                    found->owner._revealPendingFolder();
                }
            });
        },
        false);
}

void SampleFileBrowserView::_revealPendingFolder()
{
    if (pendingReveal == juce::File() || rootItem == nullptr)
        return;

    // The casts rely on the root and the folder items having nothing but FolderItem children. The
    // array keeps the order of the sub-items, so the index found in it is also the child's index.
    const auto pickChild = [this](juce::TreeViewItem& parent) -> FolderItem* {
        juce::Array<juce::File> folders;
        for (int i = 0; i < parent.getNumSubItems(); ++i)
            folders.add(static_cast<FolderItem*>(parent.getSubItem(i))->folder);
        const int index = samplebrowser::findContainingFolder(folders, pendingReveal);
        return index >= 0 ? static_cast<FolderItem*>(parent.getSubItem(index)) : nullptr;
    };

    FolderItem* found = nullptr;
    // With /home/u/kits pending and Home at /home/u unread, the first call opens Home and returns.
    // After the listing, the next call passes through Home again, reaches kits and stops there
    // without opening it.
    for (auto* item = pickChild(*rootItem); item != nullptr; item = pickChild(*item))
    {
        if (item->folder == pendingReveal)
        {
            found = item;
            break;
        }
        // Opening runs itemOpennessChanged, which requests the listing if that has not been done
        // yet.
        item->setOpen(true);
        if (! item->listed)
            return; // the listing's handler walks on from here
    }
    // Cleared even when nothing was found, so that listings from folders opened later by hand do
    // not restart the walk.
    pendingReveal = juce::File();
    if (found != nullptr)
        scrollTarget = found;
}
} // namespace quillon

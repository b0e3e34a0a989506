// The sample browser's folder tree: pins, "Home" and "Volumes", subfolders listed when an item
// first opens, the walk that opens the tree down to the shown folder, and the folder menu.
#include <gtest/gtest.h>

#include "engine/processor/SettingsStore.h"
#include "model/Paths.h"
#include "support/HoldingPresenter.h"
#include "support/MouseEvents.h"
#include "support/RecordingLauncher.h"
#include "support/SampleFolderFiles.h"
#include "ui/browsers/SampleBrowserFixture.h"
#include "ui/browsers/SampleFileBrowserItems.h"
#include "ui/browsers/samplebrowser/BrowserSettings.h"
#include "ui/shell/help/HelpTexts.h"

namespace quillon::test
{
namespace
{
using Item = SampleFileBrowserView::FolderItem;

// Returns null when the index is past the last top-level item or the item is of another class. The
// tree owns the item, so the pointer is good only until the tree is rebuilt.
Item* topItem(SampleFileBrowserView& view, int index) { return dynamic_cast<Item*>(view.rootItem->getSubItem(index)); }

// Names in display order, so a comparison checks the order of pins, Home and Volumes as well as
// their presence.
juce::StringArray topNames(SampleFileBrowserView& view)
{
    juce::StringArray names;
    for (int i = 0; i < view.rootItem->getNumSubItems(); ++i)
        names.add(topItem(view, i)->name);
    return names;
}

// Casts without a check, so the item passed in must have only folder items as children. An item
// that has not been listed yet gives an empty array.
juce::StringArray childNames(juce::TreeViewItem& item)
{
    juce::StringArray names;
    for (int i = 0; i < item.getNumSubItems(); ++i)
        names.add(static_cast<Item*>(item.getSubItem(i))->name);
    return names;
}

// Finds the first direct child with exactly this name and does not look deeper. It gives null when
// there is none, which is why callers assert on the pointer before using it.
Item* childNamed(juce::TreeViewItem& item, const juce::String& name)
{
    for (int i = 0; i < item.getNumSubItems(); ++i)
        if (auto* child = static_cast<Item*>(item.getSubItem(i)); child->name == name)
            return child;
    return nullptr;
}

// The raw stored text, one path to a line, so tests can also see entries that the tree does not
// show.
juce::String pins(QuillonAudioProcessor& processor)
{
    return samplebrowser::readSetting(processor.settings, settingskeys::sampleBrowserPins, {});
}
} // namespace

TEST(SampleFileBrowserTree, StartsWithHomeAndVolumesAndListsSubfoldersOnceWhenFirstOpened)
{
    SampleBrowserFixture fixture;
    const auto home = paths::userHomeFolder();
    // The names cover the sorting and filtering rules: case is ignored, numbers sort by value so
    // that 2 comes before 10, and the dot folder is left out. The plain file added next must not
    // appear either.
    for (const auto* name : { "music 10", "Music 2", "alpha", ".hidden" })
        ASSERT_TRUE(home.getChildFile(name).createDirectory());
    ASSERT_TRUE(home.getChildFile("file.wav").replaceWithText("x"));

    // With no start folder and nothing stored there is no folder to reveal, so both top items stay
    // closed.
    auto& view = fixture.open(0, {});
    EXPECT_EQ(topNames(view), juce::StringArray({ "Home", "Volumes" }));
    auto* homeItem = topItem(view, 0);
    EXPECT_EQ(homeItem->folder, home);
    EXPECT_FALSE(homeItem->isOpen());
    EXPECT_FALSE(topItem(view, 1)->isOpen());
    EXPECT_TRUE(homeItem->mightContainSubItems());
    EXPECT_EQ(homeItem->getUniqueName(), home.getFullPathName());
    EXPECT_EQ(homeItem->getTooltip(), home.getFullPathName());

    homeItem->setOpen(true);
    // The request is noted as soon as the item opens, while the children arrive later through the
    // message loop; listed turns true only then.
    EXPECT_TRUE(homeItem->listingRequested);
    ASSERT_TRUE(runMessageLoopUntil([&] { return homeItem->listed; }, 5000));
    EXPECT_EQ(childNames(*homeItem), juce::StringArray({ "alpha", "Music 2", "music 10" }));

    // Closing and opening again reuses the children.
    homeItem->setOpen(false);
    homeItem->setOpen(true);
    // The condition is never met, so this simply runs the loop for 100 ms, time enough for a
    // wrongly repeated listing to arrive and add to the three children.
    runMessageLoopUntil([] { return false; }, 100);
    EXPECT_EQ(homeItem->getNumSubItems(), 3);

    // An empty folder loses its open button once listed.
    auto* alpha = childNamed(*homeItem, "alpha");
    ASSERT_NE(alpha, nullptr);
    alpha->setOpen(true);
    ASSERT_TRUE(runMessageLoopUntil([&] { return alpha->listed; }, 5000));
    // Until it is listed a folder is assumed to have subfolders, as Home was above; only the
    // finished listing can take the open button away.
    EXPECT_FALSE(alpha->mightContainSubItems());
}

TEST(SampleFileBrowserTree, PinningTheShownFolderAndUnpinningEveryCopyOfIt)
{
    SampleBrowserFixture fixture;
    const auto kicks = fixture.folders.getChildFile("Kicks");
    ASSERT_TRUE(writeShortWavs(kicks, 1, "Kick"));
    auto& view = fixture.open(0, kicks);
    ASSERT_TRUE(fixture.waitForScan());
    EXPECT_FALSE(view.pinButton.getToggleState());
    EXPECT_EQ(view.pinButton.getTooltip(), helpText("samples.pin"));

    view.pinButton.triggerClick();
    drainMessages();
    EXPECT_EQ(pins(fixture.processor), kicks.getFullPathName());
    EXPECT_EQ(topNames(view), juce::StringArray({ "Kicks", "Home", "Volumes" }));
    EXPECT_TRUE(topItem(view, 0)->pinned);
    // The prefix keeps the pinned item apart from the same folder reached through Home, whose
    // unique name is the bare path.
    EXPECT_EQ(topItem(view, 0)->getUniqueName(), "pin:" + kicks.getFullPathName());
    EXPECT_TRUE(view.pinButton.getToggleState());
    EXPECT_EQ(view.pinButton.getTooltip(), helpText("samples.pin.on"));

    // Pinned twice by hand: shown twice, gone at once.
    const auto other = fixture.folders.getChildFile("Other");
    samplebrowser::writeSetting(fixture.processor.settings, settingskeys::sampleBrowserPins,
                                kicks.getFullPathName() + "\n  \n" + other.getFullPathName() + "\nrelative/line\n"
                                    + kicks.getFullPathName());
    // Makes the tree read the list just written. The blank and the relative entries give no item,
    // while the repeated path gives one item for each time it occurs.
    view._rebuildTree();
    EXPECT_EQ(topNames(view), juce::StringArray({ "Kicks", "Other", "Kicks", "Home", "Volumes" }));
    view.pinButton.triggerClick();
    drainMessages();
    // Unpinning removes both entries for Kicks and the blank one, but keeps the relative entry
    // although the tree never showed it.
    EXPECT_EQ(pins(fixture.processor), other.getFullPathName() + "\nrelative/line");
    EXPECT_EQ(topNames(view), juce::StringArray({ "Other", "Home", "Volumes" }));
    EXPECT_FALSE(view.pinButton.getToggleState());
}

TEST(SampleFileBrowserTree, TheStoredFolderIsRevealedLevelByLevelAndALongerPinWinsOverHome)
{
    // Stores the target as the last browsed folder, opens a view without a suggestion and waits
    // for the walk to end. The fixture owns the returned view, so the reference must not outlive
    // it.
    const auto openDown = [](SampleBrowserFixture& fixture, const juce::File& target) -> SampleFileBrowserView& {
        samplebrowser::writeSetting(fixture.processor.settings, settingskeys::sampleBrowserFolder,
                                    target.getFullPathName());
        auto& view = fixture.open(0, {});
        // The walk waits for each level's listing before it can go one deeper, and an empty
        // pending folder marks its end. EXPECT is used because an ASSERT cannot return from a
        // lambda that has a result.
        EXPECT_TRUE(runMessageLoopUntil([&] { return view.pendingReveal == juce::File(); }, 10000));
        return view;
    };

    {
        SampleBrowserFixture fixture;
        const auto deep = paths::userHomeFolder().getChildFile("Samples/Drums/Kicks");
        ASSERT_TRUE(deep.createDirectory());
        ASSERT_TRUE(paths::userHomeFolder().getChildFile("Samples/Bass").createDirectory());
        auto& view = openDown(fixture, deep);
        auto* home = topItem(view, 0);
        // Every folder above the target has to be open, since a child item exists only once its
        // parent has been listed.
        ASSERT_TRUE(home->isOpen());
        auto* samples = childNamed(*home, "Samples");
        ASSERT_NE(samples, nullptr);
        EXPECT_TRUE(samples->isOpen());
        EXPECT_EQ(childNames(*samples), juce::StringArray({ "Bass", "Drums" }));
        auto* drums = childNamed(*samples, "Drums");
        ASSERT_NE(drums, nullptr);
        EXPECT_TRUE(drums->isOpen());
        auto* kicks = childNamed(*drums, "Kicks");
        ASSERT_NE(kicks, nullptr);
        EXPECT_FALSE(kicks->isOpen()) << "the target itself stays closed";
        EXPECT_FALSE(kicks->isSelected());

        // The timer scrolls the target into the middle and lets it go.
        if (view.scrollTarget.get() != nullptr)
        {
            EXPECT_EQ(view.scrollTarget.get(), kicks);
            view.timerCallback();
        }
        EXPECT_EQ(view.scrollTarget.get(), nullptr);

        // Painting marks the shown folder.
        juce::Image image(juce::Image::ARGB, 900, 500, true);
        juce::Graphics g(image);
        view.paintEntireComponent(g, false);
    }
    {
        SampleBrowserFixture fixture;
        // Both the pin and Home contain the target. The pin's path is the longer of the two, so
        // the walk starts there and has one level to open.
        const auto pinned = paths::userHomeFolder().getChildFile("Samples/Drums");
        const auto deep = pinned.getChildFile("Kicks");
        ASSERT_TRUE(deep.createDirectory());
        samplebrowser::writeSetting(fixture.processor.settings, settingskeys::sampleBrowserPins,
                                    pinned.getFullPathName());
        auto& view = openDown(fixture, deep);
        ASSERT_EQ(topNames(view), juce::StringArray({ "Drums", "Home", "Volumes" }));
        EXPECT_TRUE(topItem(view, 0)->isOpen());
        EXPECT_FALSE(topItem(view, 1)->isOpen()) << "Home is left alone";
        EXPECT_NE(childNamed(*topItem(view, 0), "Kicks"), nullptr);
    }
}

TEST(SampleFileBrowserTree, ARightClickOpensTheFolderMenuAndAPlainClickShowsTheFolder)
{
    SampleBrowserFixture fixture;
    RecordingLauncher launcher;
    // Keeps each menu and its callback instead of showing it, so the test answers by calling the
    // callback with an item id, at a moment of its choosing.
    HoldingPresenter menus;
    ScopedMenuPresenter scoped(menus);
    const auto kicks = fixture.folders.getChildFile("Kicks");
    ASSERT_TRUE(kicks.createDirectory());
    samplebrowser::writeSetting(fixture.processor.settings, settingskeys::sampleBrowserPins, kicks.getFullPathName());
    auto& view = fixture.open(0, {});
    view.launcher = &launcher;
    auto* item = topItem(view, 0);
    ASSERT_EQ(item->folder, kicks);

    item->itemClicked(
        mouseEventAt(view.tree, { 10.0f, 10.0f }, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier)));
    EXPECT_EQ(view.currentFolder, juce::File()) << "the menu, not the folder";
    ASSERT_EQ(menus.shown.size(), 1u);
    EXPECT_EQ(menus.shown[0].itemIds(), (std::vector<int> { 1, 2 }));
    EXPECT_EQ(menus.shown[0].findItem(1)->text, "Unpin folder");
    EXPECT_EQ(menus.shown[0].findItem(2)->text, "Show in file manager");

    menus.callbacks[0](2);
    ASSERT_EQ(launcher.launched.size(), 1u);
    // The command is given the parent of the clicked folder: for Browse/Kicks it is Browse.
    EXPECT_EQ(launcher.launched[0], juce::StringArray(juce::String("xdg-open"), fixture.folders.getFullPathName()));
    // JUCE reports a menu closed without a choice as 0, so real items are numbered from 1.
    menus.callbacks[0](0);
    EXPECT_EQ(launcher.launched.size(), 1u) << "dismissed";
    // Unpinning takes this item out of the tree, so the pointer must not be used from here on; the
    // next click looks its item up again.
    menus.callbacks[0](1);
    EXPECT_EQ(pins(fixture.processor), "");
    EXPECT_EQ(topNames(view), juce::StringArray({ "Home", "Volumes" }));

    // On an unpinned folder the first item pins it.
    topItem(view, 0)->itemClicked(
        mouseEventAt(view.tree, { 10.0f, 10.0f }, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier)));
    ASSERT_EQ(menus.shown.size(), 2u);
    EXPECT_EQ(menus.shown[1].findItem(1)->text, "Pin folder");

    // A plain click shows the folder; an answer after the view has gone does nothing.
    topItem(view, 0)->itemClicked(mouseEventAt(view.tree, { 10.0f, 10.0f }));
    EXPECT_EQ(view.currentFolder, paths::userHomeFolder());
    fixture.waitForScan();
    fixture.view.reset();
    menus.callbacks[1](1);
    EXPECT_EQ(pins(fixture.processor), "");
}
} // namespace quillon::test

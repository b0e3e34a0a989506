/*
 * The tests hold the popup menu that addMotionMenu builds against expected lines and against the
 * item model of buildMotionMenuModel. walkMenu flattens the built menu and walkModel the model
 * into the same WalkedSubmenu values, so the two sides compare with ==. motionItems reaches the
 * JUCE items behind those lines, because the custom components that report highlights are not part
 * of the flattened form.
 */
#include <gtest/gtest.h>

#include "model/LockParameters.h"
#include "patterns/FactoryMotions.h"
#include "patterns/MotionMenuModel.h"
#include "patterns/MotionMenuWalk.h"
#include "ui/lanes/MotionMenu.h"
#include "ui/lanes/MotionMenuItem.h"

namespace quillon
{
using test::WalkedSubmenu;
using test::walkModel;

namespace
{
using HighlightCallback = std::function<void(int, bool)>;

// A top-level entry without a submenu fails the calling test and is left out of the result, so the
// menu passed in must hold groups only.
std::vector<WalkedSubmenu> walkMenu(const juce::PopupMenu& menu)
{
    std::vector<WalkedSubmenu> walked;
    juce::PopupMenu::MenuItemIterator top(menu);
    while (top.next())
    {
        const auto& group = top.getItem();
        WalkedSubmenu w { group.text.toStdString(), group.isEnabled, {} };
        EXPECT_NE(group.subMenu, nullptr) << w.group;
        if (group.subMenu == nullptr)
            continue;

        juce::PopupMenu::MenuItemIterator items(*group.subMenu);
        while (items.next())
        {
            const auto& item = items.getItem();
            w.lines.push_back(
                item.isSeparator ? "---" : test::walkedItem(item.itemID, item.text.toStdString(), item.isEnabled));
        }
        walked.push_back(std::move(w));
    }
    return walked;
}

// Every motion item of the built menu with its custom component (null for a plain item).
std::vector<const juce::PopupMenu::Item*> motionItems(const juce::PopupMenu& menu)
{
    std::vector<const juce::PopupMenu::Item*> found;
    // The second argument sends the iterator into submenus as well. It then also returns the group
    // entries, which are recognised by their submenu and left out.
    juce::PopupMenu::MenuItemIterator it(menu, true);
    while (it.next())
        if (it.getItem().subMenu == nullptr && ! it.getItem().isSeparator)
            found.push_back(&it.getItem());
    // The pointers lead into the menu's own items, so the menu must outlive them unchanged.
    return found;
}
} // namespace

TEST(MotionMenu, BuildsTheSubmenusItemByItem)
{
    juce::PopupMenu menu;
    menu.addItem(1, "Something before");
    addMotionMenu(menu, motion::factoryTemplates(), 8, 2000, true, nullptr, {});

    juce::PopupMenu::MenuItemIterator first(menu);
    ASSERT_TRUE(first.next());
    EXPECT_EQ(first.getItem().text, "Something before");
    EXPECT_EQ(menu.getNumItems(), 1 + 7) << "one submenu per group, after what the menu held";

    // A second menu without the leading item is needed, since walkMenu reports an error for a
    // plain top-level entry.
    juce::PopupMenu motionsOnly;
    addMotionMenu(motionsOnly, motion::factoryTemplates(), 8, 2000, true, nullptr, {});
    const auto walked = walkMenu(motionsOnly);

    ASSERT_EQ(walked.size(), 7u);
    // IDs count up from the 2000 passed in, so 2024 is offset 24. It stands before 2023 because
    // its 8 bars equal the current length of 8; the separator sets it off from the other lengths.
    const WalkedSubmenu pitch { "Pitch",
                                true,
                                { "2024 Riser  (8 bars)", "---", "2023 Riser  (4 bars)", "2025 Octave hops  (1 bar)",
                                  "2026 Fifths  (1 bar)" } };
    EXPECT_EQ(walked[3], pitch);
    const WalkedSubmenu crush { "Crush", true, { "2033 Crush build  (8 bars)", "---", "2032 Crush build  (4 bars)" } };
    EXPECT_EQ(walked[5], crush);
}

TEST(MotionMenu, TheBuiltMenuMatchesTheItemModelInEveryConfiguration)
{
    auto templates = motion::factoryTemplates();
    templates.push_back({ "Mine", "USER", 2, { { locks::kLockPan, false, false, { { 0, 0 } } } } });
    std::vector<bool> volumeOnly(kNumLockParameters, false);
    volumeOnly[locks::kLockVolume] = true;

    struct Case
    {
        const char* what;
        int currentBars;
        int firstItemId;
        bool enabled;
        std::vector<bool> shown;
        bool withHighlight;
    };
    const Case cases[] = {
        { "step menu", 2, 2000, true, volumeOnly, false },
        { "lane menu with preview", 1, 100, true, {}, true },
        { "disabled lane menu with preview", 4, 100, false, volumeOnly, true },
        { "disabled step menu", 8, 2000, false, {}, false },
    };

    for (const auto& c : cases)
    {
        juce::PopupMenu menu;
        // Without the lambda, nullptr becomes an empty std::function, the case in which the items
        // must stay plain.
        const HighlightCallback onHighlight = c.withHighlight ? HighlightCallback([](int, bool) {}) : nullptr;
        addMotionMenu(menu, templates, c.currentBars, c.firstItemId, c.enabled, onHighlight, c.shown);

        EXPECT_EQ(walkMenu(menu),
                  walkModel(buildMotionMenuModel(templates, c.currentBars, c.firstItemId, c.enabled, c.shown)))
            << c.what;

        const auto items = motionItems(menu);
        // Also with only Volume shown, no motion may go missing: the flags do not shorten the
        // list.
        EXPECT_EQ(items.size(), templates.size()) << c.what;
        for (const auto* item : items)
        {
            // The cast gives null for no component and for one of another type alike, so the plain
            // case below tests customComponent itself.
            auto* custom = dynamic_cast<MotionMenuItem*>(item->customComponent.get());
            if (c.withHighlight)
            {
                ASSERT_NE(custom, nullptr) << c.what << ": " << item->text;
                EXPECT_EQ(custom->text, item->text) << c.what;
                EXPECT_TRUE(custom->isTriggeredAutomatically()) << c.what;
            }
            else
            {
                EXPECT_EQ(item->customComponent, nullptr) << c.what << ": " << item->text;
            }
        }
    }
}

TEST(MotionMenu, AnEmptyListAddsNothing)
{
    juce::PopupMenu menu;
    addMotionMenu(menu, {}, 1, 100, true, nullptr, {});
    EXPECT_EQ(menu.getNumItems(), 0);
}
} // namespace quillon

/*
 * Checks the menu model, its conversion to a JUCE popup menu, the presenter that stands between a
 * menu and the screen, and the rule for which clicks open a menu. A presenter installed for a
 * scope receives the model and answers with an item id, so no menu window is needed.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ui/shell/widgets/ClickRules.h"
#include "ui/shell/widgets/MenuModel.h"
#include "ui/shell/widgets/ThemedMenu.h"

namespace quillon::test
{
namespace
{
// Answers every menu with a fixed id (0 = dismissed) and keeps what it was shown.
struct AnsweringPresenter : MenuPresenter
{
    int answer = 0;
    std::optional<MenuModel> shown;

    // Keeps a copy of the model and answers before returning, so results can be read without
    // running the message loop.
    void show(const MenuModel& menu, const juce::PopupMenu::Options&, std::function<void(int)> callback) override
    {
        shown = menu;
        callback(answer);
    }
};

// Has a header, a disabled item, a ticked item, a shortcut text, separators and a submenu, so the
// conversion is tried on each of them.
MenuModel sampleMenu()
{
    MenuModel effects;
    effects.addItem(10, "Room", true, true).addItem(11, "Plate").addSeparator().addItem(12, "Delay", false);
    MenuModel menu;
    menu.addSectionHeader("Track").addItem(1, "Copy", true, false, "locks").addItem(2, "Paste", false).addSeparator();
    menu.addSubMenu("Effect", std::move(effects));
    return menu;
}
} // namespace

TEST(ThemedMenu, TheModelIsReadableAndBecomesTheSameFrameworkMenu)
{
    const auto menu = sampleMenu();
    // The ids come in display order and include those inside the submenu; the header and the
    // separators add none.
    EXPECT_EQ(menu.itemIds(), (std::vector<int> { 1, 2, 10, 11, 12 }));
    ASSERT_NE(menu.findItem(10), nullptr);
    EXPECT_TRUE(menu.findItem(10)->ticked);
    EXPECT_FALSE(menu.findItem("Paste")->enabled);
    EXPECT_FALSE(menu.findItem(12)->enabled);
    EXPECT_EQ(menu.findItem(99), nullptr);

    auto popup = menu.toPopupMenu();
    EXPECT_EQ(popup.getNumItems(), 4); // header, two items and the submenu; separators do not count
    // The second argument makes the iterator go down into submenus.
    juce::PopupMenu::MenuItemIterator it(popup, true);
    juce::StringArray texts, states;
    while (it.next())
        if (! it.getItem().isSeparator)
        {
            const auto& item = it.getItem();
            texts.add(item.text);
            // The header and the submenu's own entry have no id, so they appear among the texts
            // but not among the states.
            if (item.itemID != 0)
                states.add(juce::String(item.itemID) + (item.isEnabled ? "" : " off") + (item.isTicked ? " ticked" : "")
                           + (item.shortcutKeyDescription.isEmpty() ? "" : " " + item.shortcutKeyDescription));
        }
    EXPECT_EQ(texts, juce::StringArray({ "Track", "Copy", "Paste", "Effect", "Room", "Plate", "Delay" }));
    EXPECT_EQ(states, juce::StringArray({ "1 locks", "2 off", "10 ticked", "11", "12 off" }));
}

TEST(ThemedMenu, TestsAnswerMenusThroughThePresenterAndADismissalIsZero)
{
    AnsweringPresenter presenter;
    // Declared after the presenter, so it is destroyed first and never refers to a dead one.
    const ScopedMenuPresenter scope(presenter);
    std::vector<int> results;
    const auto remember = [&](int id) { results.push_back(id); };

    // The answer is still 0 here: a dismissed menu runs the callback too, with 0.
    showThemedMenuAsync(sampleMenu(), {}, remember);
    presenter.answer = 11;
    showThemedMenuAsync(sampleMenu(), {}, remember);

    EXPECT_EQ(results, (std::vector<int> { 0, 11 }));
    ASSERT_TRUE(presenter.shown.has_value());
    EXPECT_EQ(presenter.shown->itemIds(), sampleMenu().itemIds());
}

TEST(ClickRules, OnlyThePlatformsPopupClickOpensAMenu)
{
    using M = juce::ModifierKeys;
    EXPECT_TRUE(opensPopupMenu(M(M::rightButtonModifier)));
    EXPECT_TRUE(opensPopupMenu(M(M::rightButtonModifier | M::shiftModifier)));
    EXPECT_FALSE(opensPopupMenu(M(M::leftButtonModifier)));
    EXPECT_FALSE(opensPopupMenu(M(M::leftButtonModifier | M::shiftModifier)));
#if JUCE_MAC
    // On macOS a Ctrl-click with the left button is the system's popup click.
    EXPECT_TRUE(opensPopupMenu(M(M::leftButtonModifier | M::ctrlModifier)));
#else
    // Ctrl is the command key here: a Ctrl-click is a command-click.
    EXPECT_FALSE(opensPopupMenu(M(M::leftButtonModifier | M::ctrlModifier)));
    EXPECT_TRUE((M(M::leftButtonModifier | M::ctrlModifier)).isCommandDown());
#endif
}
} // namespace quillon::test

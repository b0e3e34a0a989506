/*
 * Pins down the pad context menu as plain data: inputs go into padmenu::makePadMenu and the
 * returned MenuModel is inspected without a menu being opened. The first test flattens the model
 * into Line values and compares them in order, while the second looks single items up by id or
 * text. Ids appear both as literals and as names such as padmenu::copy, so a renumbering shows up
 * as a failure.
 */
#include <gtest/gtest.h>

#include "ui/beateditor/PadMenu.h"

namespace quillon
{
namespace
{
using Kind = MenuModel::Kind;

// The entry fields worth comparing, as a value. The nested model is left out, so a submenu's
// content needs its own linesOf call.
struct Line
{
    Kind kind;
    int id;
    juce::String text;
    bool enabled;
    juce::String shortcut;
    bool operator==(const Line& o) const
    {
        return kind == o.kind && id == o.id && text == o.text && enabled == o.enabled && shortcut == o.shortcut;
    }
};

// GoogleTest finds this through argument-dependent lookup and prints readable lines when two
// vectors differ.
std::ostream& operator<<(std::ostream& os, const Line& line)
{
    return os << (int) line.kind << " " << line.id << " '" << line.text << "' " << line.enabled << " '" << line.shortcut
              << "'";
}

std::vector<Line> linesOf(const MenuModel& menu)
{
    std::vector<Line> lines;
    for (const auto& e : menu.entries)
        lines.push_back({ e.kind, e.id, e.text, e.enabled, e.shortcutText });
    return lines;
}
} // namespace

TEST(PadMenu, APadWithEventsAndNoName)
{
    padmenu::Inputs inputs;
    inputs.pad = 4;
    inputs.padHasEvents = true;
    const auto menu = padmenu::makePadMenu(inputs, "Ctrl+");

    // Pads count from 0 in the inputs and from 1 in the header, so pad 4 reads "Pad 5".
    const std::vector<Line> expected {
        { Kind::sectionHeader, 0, "Pad 5", true, "" }, { Kind::item, 1, "Copy", true, "" },
        { Kind::item, 2, "Paste", false, "" },         { Kind::item, 3, "Clear", true, "" },
        { Kind::separator, 0, "", true, "" },          { Kind::subMenu, 0, "Vary", true, "" },
        { Kind::separator, 0, "", true, "" },          { Kind::item, 4, "Name...", true, "" },
    };
    EXPECT_EQ(linesOf(menu), expected);
    // Index 5 is the Vary line of the list above; moving that line means changing this index.
    const auto& vary = *menu.entries[5].subMenu;
    EXPECT_EQ(linesOf(vary), (std::vector<Line> { { Kind::item, 5, "Subtle", true, "" },
                                                  { Kind::item, 6, "Medium", true, "" },
                                                  { Kind::item, 7, "Strong", true, "" } }));
}

TEST(PadMenu, NameClipboardSelectionAndEmptinessChangeTheirLines)
{
    padmenu::Inputs inputs;
    inputs.pad = 2;
    inputs.name = "Intro";
    inputs.isSelectedPad = true;
    inputs.clipboardHoldsPad = true;
    const auto menu = padmenu::makePadMenu(inputs, "Ctrl+");

    EXPECT_EQ(menu.entries[0].text, "Pad 3 (Intro)");
    EXPECT_EQ(menu.findItem(padmenu::copy)->shortcutText, "Ctrl+C");
    EXPECT_EQ(menu.findItem(padmenu::paste)->shortcutText, "Ctrl+V");
    EXPECT_TRUE(menu.findItem(padmenu::paste)->enabled);
    EXPECT_EQ(menu.findItem(padmenu::rename)->text, "Rename...");
    // An empty pad has nothing to vary.
    EXPECT_FALSE(menu.findItem("Vary")->enabled);
    for (int id : { 5, 6, 7 })
        EXPECT_FALSE(menu.findItem(id)->enabled) << id;

        // The prefix follows the platform's command key.
#if JUCE_MAC
    EXPECT_EQ(padmenu::shortcutPrefix(), "Cmd+");
#else
    EXPECT_EQ(padmenu::shortcutPrefix(), "Ctrl+");
#endif
}

TEST(PadMenu, VaryStrengthsOfIds)
{
    EXPECT_EQ(padmenu::varyStrength(5), 1);
    EXPECT_EQ(padmenu::varyStrength(6), 2);
    EXPECT_EQ(padmenu::varyStrength(7), 3);
    // 4 and 8 are the neighbours just outside 5 to 7, and 0 is what a dismissed JUCE menu returns.
    for (int id : { 0, 1, 4, 8 })
        EXPECT_EQ(padmenu::varyStrength(id), 0) << id;
}
} // namespace quillon

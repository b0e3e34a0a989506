/*
 * Checks the send-effect table and the functions that convert between its three numberings: the
 * effect index from 0 to 15, the menu id, which is the index plus 2, and the parameter choice,
 * which in the second slot is the index plus 1 because choice 0 there means Off. A menu is built
 * from an index and its result is read back into one, so the tests follow both directions. They
 * also hold the table's names to the host's choice list and its knobs to the help texts.
 */
#include <gtest/gtest.h>

#include "engine/parameters/ParameterChoices.h"
#include "ui/instrument/SendEffectTable.h"
#include "ui/shell/help/HelpTexts.h"

namespace quillon::sendfx
{
namespace
{
// The menu as one line: item texts separated by ",", separators as "|".
juce::String menuLine(const MenuModel& menu)
{
    juce::String line;
    for (const auto& entry : menu.entries)
    {
        // A comma goes only between two items of a group, so the item after a bar follows it
        // directly, as in "Ducked reverb|Delay,Tape echo".
        if (entry.kind == MenuModel::Kind::separator)
            line << "|";
        else
            line << (line.isEmpty() || line.endsWith("|") ? "" : ",") << entry.text;
    }
    return line;
}
} // namespace

TEST(SendEffectTable, NamesAreTheHostChoicesAndEveryKnobHasItsHelpText)
{
    const auto hostNames = parameterchoices::sendEffectNames();
    // Asserted before the loop because the loop reads hostNames up to kNumEffects - 1; with
    // another size the comparisons would mean little.
    ASSERT_EQ(hostNames.size(), kNumEffects);
    for (int i = 0; i < kNumEffects; ++i)
    {
        EXPECT_EQ(juce::String(effect(i).name), hostNames[i]);
        EXPECT_EQ(parameterchoices::sendSlotEffectNames()[choiceForIndex(i, true)], hostNames[i]);
        for (int which : { 0, 1 })
            EXPECT_TRUE(helpText(knobHelpKey(i, which)).isNotEmpty()) << knobHelpKey(i, which);
    }
    EXPECT_EQ(knobHelpKey(4, 0), "sendfx.tape-echo.a");
    EXPECT_EQ(knobHelpKey(15, 1), "sendfx.ring-mod.b");
    EXPECT_EQ(slug("Lo-fi"), "lo-fi");
    EXPECT_EQ(slug("Ducked reverb"), "ducked-reverb");
    // Spaces become hyphens, letters go to lower case, and signs such as the slash and the
    // exclamation mark drop out.
    EXPECT_EQ(slug("A/B Fx 2!"), "ab-fx-2");
    EXPECT_EQ(juce::String(effect(99).name), "Ring mod") << "clamped";
    EXPECT_EQ(juce::String(effect(-3).name), "Room");
}

TEST(SendEffectTable, MenusGroupTheEffectsAndOnlyTheSecondSlotOffersOff)
{
    const auto first = menu(3, false);
    EXPECT_EQ(menuLine(first), "Room,Plate,Reverb,Gated,Ducked reverb|Delay,Tape echo,Reverse|Grit,Lo-fi,Ring mod"
                               "|Chorus,Flanger,Wider,Ensemble|Resonator");
    EXPECT_EQ(first.findItem(kOffMenuId), nullptr);
    for (int i = 0; i < kNumEffects; ++i)
    {
        const auto* item = first.findItem(i + 2);
        ASSERT_NE(item, nullptr) << i;
        EXPECT_EQ(item->text, juce::String(effect(i).name));
        EXPECT_EQ(item->ticked, i == 3) << i;
    }

    const auto second = menu(kOff, true);
    EXPECT_TRUE(menuLine(second).startsWith("Off,Room,Plate"));
    ASSERT_EQ(second.entries[0].id, kOffMenuId);
    EXPECT_TRUE(second.entries[0].ticked);
    EXPECT_EQ(second.itemIds().size(), 17u);
    for (const auto id : second.itemIds())
        EXPECT_EQ(second.findItem(id)->ticked, id == kOffMenuId) << id;
    EXPECT_FALSE(menu(0, true).entries[0].ticked);
}

TEST(SendEffectTable, MenuResultsAndChoices)
{
    struct Case
    {
        int result;
        bool second;
        std::optional<int> index;
    };
    // Result 0 is what a dismissed popup menu gives, so it picks nothing. Id 1 is Off and counts
    // only in the second slot; 17 is the last effect, 17 - 2 = 15, and 18 is past the end.
    const Case cases[] = {
        { 0, true, std::nullopt }, { 1, false, std::nullopt }, { 1, true, kOff },           { 2, false, 0 },
        { 17, true, 15 },          { 18, true, std::nullopt }, { -4, false, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(indexForMenuResult(c.result, c.second), c.index) << c.result << (c.second ? " second" : " first");

    EXPECT_EQ(choiceForIndex(4, true), 5);
    EXPECT_EQ(choiceForIndex(4, false), 4);
    EXPECT_EQ(indexForChoice(0, true), kOff);
    EXPECT_EQ(indexForChoice(0, false), 0);
}

TEST(SendEffectTable, ButtonTextsAndTooltipsNameShortenedEffectsInFull)
{
    EXPECT_EQ(buttonText(kOff), "Off");
    EXPECT_EQ(buttonText(4), "Tape");
    EXPECT_EQ(buttonText(7), "Reson");
    EXPECT_EQ(buttonTooltip(kOff, true), helpText("send.slot2"));
    EXPECT_EQ(buttonTooltip(0, false), helpText("send.slot1")) << "Room shows its whole name";
    for (int shortened : { 4, 7, 14, 15 })
        EXPECT_EQ(buttonTooltip(shortened, true), juce::String(effect(shortened).name) + "\n" + helpText("send.slot2"));
}
} // namespace quillon::sendfx

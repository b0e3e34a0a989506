#include <gtest/gtest.h>

#include "kits/KitNaming.h"
#include "kits/KitSources.h"

namespace quillon::test
{
TEST(KitNaming, TitleMarksANamedKitThatDiffersFromItsStoredText)
{
    int asked = 0;
    const auto now = [&](juce::String text) {
        return [&asked, text] {
            ++asked;
            return text;
        };
    };

    const struct
    {
        juce::String name, stored, current, title;
        bool edited;
    } cases[] = {
        { "", "", "anything", "Untitled kit", false },
        { "", "<a/>", "<b/>", "Untitled kit", false }, // never starred
        { "Dusty", "<a/>", "<a/>", "Dusty", false },
        { "Dusty", "<a/>", "<b/>", "Dusty *", true },
        { "Dusty", "<a x=\"A\"/>", "<a x=\"a\"/>", "Dusty *", true }, // exact comparison
        { "Dusty", "", "<b/>", "Dusty", false }, // nothing stored to compare with
    };
    for (const auto& c : cases)
    {
        const auto title = kitnaming::kitTitle(c.name, c.stored, now(c.current));
        EXPECT_EQ(title.text, c.title) << c.name << " " << c.stored;
        EXPECT_EQ(title.edited, c.edited) << c.name << " " << c.stored;
        EXPECT_EQ(title.untitled, c.name.isEmpty());
    }

    asked = 0;
    kitnaming::kitTitle("", "<a/>", now("<b/>"));
    kitnaming::kitTitle("Dusty", "", now("<b/>"));
    EXPECT_EQ(asked, 0) << "the kit's text is only built when it can matter";
}

TEST(KitNaming, SaveAsOffersTheNameWithATwo)
{
    EXPECT_EQ(kitnaming::saveAsOffer("Dusty"), "Dusty 2");
    EXPECT_EQ(kitnaming::saveAsOffer("Dusty 2"), "Dusty 2 2");
    EXPECT_EQ(kitnaming::saveAsOffer(""), "");
}

TEST(KitNaming, ANameClashesOnItsNameOrItsFileName)
{
    const auto folder = juce::File("/tmp/kits");
    const std::vector<KitListEntry> entries = {
        { "Dusty", true, {}, "Dusty_kvkit_sealed" },
        { " Padded ", false, folder.getChildFile("Padded.kvkit"), {} },
        { "Dark/Room", false, folder.getChildFile("Dark-Room.kvkit"), {} },
        { "Listed Name", false, folder.getChildFile("other file.kvkit"), {} },
        { "Bright", true, {}, "Bright_kvkit_sealed" },
    };
    const struct
    {
        const char* name;
        int clash;
        int skip;
    } cases[] = {
        { "dusty", 0, -1 }, // a factory name, ignoring case
        { "  DUSTY  ", 0, -1 }, // typed with spaces
        { "padded", 1, -1 }, // listed names are compared trimmed
        { "Dark-Room", 2, -1 }, // another name, the same file name
        { "dark:room", 2, -1 },   { "Other File", 3, -1 }, // a user file name, whatever its kit is called
        { "Listed name", 3, -1 }, { "Fresh", -1, -1 },     { "Dark/Room", -1, 2 }, // the kit being renamed is left out
        { "dark/room", -1, 2 },   { "Dusty", 0, 2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(kitnaming::findNameClash(entries, c.name, c.skip), c.clash) << c.name;

    // A factory kit has no file: only its name counts.
    const std::vector<KitListEntry> factoryOnly = { { "Name", true, {}, "Kit_kvkit_sealed" } };
    EXPECT_EQ(kitnaming::findNameClash(factoryOnly, "Kit"), -1);
}

TEST(KitSources, FactoryAndExternalAreNeverBothOff)
{
    using kitsources::Flags;
    const struct
    {
        Flags before;
        Flags afterFactoryClick, afterExternalClick;
    } cases[] = {
        { { true, true }, { false, true }, { true, false } },
        { { false, true }, { true, true }, { false, true } },
        { { true, false }, { true, false }, { true, true } },
    };
    for (const auto& c : cases)
    {
        // A click flips the toggle first; the rule then decides the flags.
        EXPECT_EQ(kitsources::afterFactoryClick(c.before, ! c.before.factory), c.afterFactoryClick);
        EXPECT_EQ(kitsources::afterExternalClick(c.before, ! c.before.external), c.afterExternalClick);
    }
}
} // namespace quillon::test

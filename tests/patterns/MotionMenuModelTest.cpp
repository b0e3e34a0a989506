/*
 * Checks the model behind the motion menu: how templates are grouped, ordered, numbered, labelled
 * and enabled. buildMotionMenuModel() takes the templates, the current length in bars, the first
 * item id, the menu's enabling and the list of shown parameters. walkModel() flattens its result
 * into lines that can be compared whole, while the enabling tests look at the entries themselves.
 * The expected ids and indices depend on the order of the factory templates, so inserting one
 * there shifts the numbers here.
 */
#include <gtest/gtest.h>

#include "model/LockParameters.h"
#include "patterns/FactoryMotions.h"
#include "patterns/MotionMenuModel.h"
#include "patterns/MotionMenuWalk.h"

namespace quillon
{
using test::WalkedSubmenu;
using test::walkModel;

namespace
{
// The factory list has 50 templates, so the added ones get indices 50, 51 and 52. With a first id
// of 100 they show up as items 150 to 152.
std::vector<motion::Template> withUserTemplates()
{
    auto templates = motion::factoryTemplates();
    const motion::Curve pan { locks::kLockPan, false, false, { { 0, 0 } } };
    templates.push_back({ "Lower a", "Fills", 1, { pan } });
    templates.push_back({ "Upper B", "USER", 2, { pan } });
    templates.push_back({ "Windows", "USER", 2, { pan } });
    return templates;
}

// Every parameter passed in must be below size, as the index is not checked. A smaller size gives
// a list that ends before some parameters.
std::vector<bool> showing(std::initializer_list<int> params, size_t size = kNumLockParameters)
{
    std::vector<bool> shown(size, false);
    for (const int p : params)
        shown[(size_t) p] = true;
    return shown;
}
} // namespace

TEST(MotionMenuModel, ListsEachGroupWithTheCurrentLengthFirst)
{
    // The current length is 4 bars and ids start at 2000. An id is 2000 plus the template's index,
    // whatever its place in the menu: in Pan the 4-bar items 2001 and 2005 move ahead of the
    // separator, and 2000 follows it. Within each part the template order is kept. The empty last
    // argument means that no parameter filter applies.
    const auto walked = walkModel(buildMotionMenuModel(motion::factoryTemplates(), 4, 2000, true, {}));

    const std::vector<WalkedSubmenu> expected {
        { "Pan",
          true,
          { "2001 Sweep L to R  (4 bars)", "2005 Drift  (4 bars)", "---", "2000 Sweep L to R  (1 bar)",
            "2002 Ping-pong 8ths  (1 bar)", "2003 Ping-pong 16ths  (1 bar)", "2004 Drift  (2 bars)",
            "2006 Drift  (8 bars)" } },
        { "Volume",
          true,
          { "2012 Fade in  (4 bars)", "2013 Fade out  (4 bars)", "---", "2007 Gate 8ths  (1 bar)",
            "2008 Gate 16ths  (1 bar)", "2009 Trance gate  (1 bar)", "2010 Pump  (1 bar)", "2011 Accents  (1 bar)",
            "2014 Fade in  (8 bars)", "2015 Fade out  (8 bars)" } },
        { "Filter",
          true,
          { "2016 Open up  (4 bars)", "2017 Close down  (4 bars)", "2018 High-pass rise  (4 bars)", "---",
            "2019 Open up  (8 bars)", "2020 Close down  (8 bars)", "2021 High-pass rise  (8 bars)",
            "2022 Wobble 8ths  (1 bar)" } },
        { "Pitch",
          true,
          { "2023 Riser  (4 bars)", "---", "2024 Riser  (8 bars)", "2025 Octave hops  (1 bar)",
            "2026 Fifths  (1 bar)" } },
        { "Decay",
          true,
          { "2027 Tighten  (4 bars)", "2028 Loosen  (4 bars)", "---", "2029 Tighten  (8 bars)", "2030 Loosen  (8 bars)",
            "2031 Short offbeats  (1 bar)" } },
        { "Crush", true, { "2032 Crush build  (4 bars)", "---", "2033 Crush build  (8 bars)" } },
        { "Fills",
          true,
          { "2042 Fall  (4 bars)", "2043 Rise  (4 bars)", "2044 Tape stop  (4 bars)", "2045 Stutter out  (4 bars)",
            "---", "2034 Fall  (1 bar)", "2035 Rise  (1 bar)", "2036 Tape stop  (1 bar)", "2037 Stutter out  (1 bar)",
            "2038 Fall  (2 bars)", "2039 Rise  (2 bars)", "2040 Tape stop  (2 bars)", "2041 Stutter out  (2 bars)",
            "2046 Fall  (8 bars)", "2047 Rise  (8 bars)", "2048 Tape stop  (8 bars)", "2049 Stutter out  (8 bars)" } },
    };
    EXPECT_EQ(walked, expected);
}

TEST(MotionMenuModel, UserMotionsJoinTheirGroupOrEndUpInUser)
{
    const auto walked = walkModel(buildMotionMenuModel(withUserTemplates(), 2, 100, true, {}));

    // Seven factory groups and USER. The check must stop the test on failure, since the comparison
    // below steps back three entries from the end.
    ASSERT_EQ(walked.size(), 8u);
    // The current length is 2 bars here. Crush has no such motion and USER has nothing else, so
    // neither gets a separator. "Lower a" names the group Fills and lands there, last among the
    // other lengths because its index is the highest.
    const std::vector<WalkedSubmenu> tail {
        { "Crush", true, { "132 Crush build  (4 bars)", "133 Crush build  (8 bars)" } },
        { "Fills",
          true,
          { "138 Fall  (2 bars)", "139 Rise  (2 bars)", "140 Tape stop  (2 bars)", "141 Stutter out  (2 bars)", "---",
            "134 Fall  (1 bar)", "135 Rise  (1 bar)", "136 Tape stop  (1 bar)", "137 Stutter out  (1 bar)",
            "142 Fall  (4 bars)", "143 Rise  (4 bars)", "144 Tape stop  (4 bars)", "145 Stutter out  (4 bars)",
            "146 Fall  (8 bars)", "147 Rise  (8 bars)", "148 Tape stop  (8 bars)", "149 Stutter out  (8 bars)",
            "150 Lower a  (1 bar)" } },
        { "USER", true, { "151 Upper B  (2 bars)", "152 Windows  (2 bars)" } },
    };
    EXPECT_EQ(std::vector<WalkedSubmenu>(walked.end() - 3, walked.end()), tail);
}

// An item is enabled when the menu is enabled and at least one parameter it moves is shown. An
// empty list counts as "all shown".
TEST(MotionMenuModel, ItemsAreEnabledByTheParametersTheyMove)
{
    struct Case
    {
        const char* what;
        bool enabled;
        std::vector<bool> shown;
        int templateIndex;
        bool expected;
    };
    // showing({}) is a full-length list of false values and disables the item, whereas {} is an
    // empty list and filters nothing. The lists of size 3 hold only parameters 0 to 2; Volume lies
    // past their end and counts as not shown. Fall stays enabled with Volume alone because one of
    // its two parameters is enough.
    const Case cases[] = {
        { "only Volume shown: a Pan motion", true, showing({ locks::kLockVolume }), 0, false },
        { "only Volume shown: a Volume motion", true, showing({ locks::kLockVolume }), 7, true },
        { "only Volume shown: Fall moves Pitch and Volume", true, showing({ locks::kLockVolume }), 34, true },
        { "only Volume shown: Rise moves only Pitch", true, showing({ locks::kLockVolume }), 35, false },
        { "short list marking Pitch: Riser", true, showing({ locks::kLockPitch }, 3), 23, true },
        { "short list marking Pitch: a Volume motion past its end", true, showing({ locks::kLockPitch }, 3), 7, false },
        { "nothing shown at all", true, showing({}), 0, false },
        { "no list: every item", true, {}, 32, true },
        { "menu disabled", false, {}, 0, false },
        { "menu disabled, parameter shown", false, showing({ locks::kLockPan }), 0, false },
    };

    for (const auto& c : cases)
    {
        // Ids start at 0, so an item's id must equal its template index, as checked below.
        const auto model = buildMotionMenuModel(motion::factoryTemplates(), 1, 0, c.enabled, c.shown);
        // Points into model, so it is valid only within this pass of the loop.
        const MotionMenuEntry* found = nullptr;
        for (const auto& submenu : model)
        {
            EXPECT_EQ(submenu.enabled, c.enabled) << c.what;
            // Separators stand for no template, so they are passed over before the index is
            // compared.
            for (const auto& entry : submenu.entries)
                if (! entry.isSeparator && entry.templateIndex == c.templateIndex)
                    found = &entry;
        }
        ASSERT_NE(found, nullptr) << c.what;
        EXPECT_EQ(found->enabled, c.expected) << c.what;
        EXPECT_EQ(found->itemId, c.templateIndex) << c.what;
    }
}

TEST(MotionMenuModel, DisabledMenuDisablesEverySubmenuAndItem)
{
    for (const auto& submenu : buildMotionMenuModel(motion::factoryTemplates(), 1, 2000, false, {}))
    {
        EXPECT_FALSE(submenu.enabled) << submenu.group;
        // Separators are covered too: their enabled flag must also be false.
        for (const auto& entry : submenu.entries)
            EXPECT_FALSE(entry.enabled) << entry.text;
    }
}

// Without templates there is no group to show, so not even an empty USER submenu appears.
TEST(MotionMenuModel, AnEmptyListGivesNoSubmenu) { EXPECT_TRUE(buildMotionMenuModel({}, 1, 2000, true, {}).empty()); }

TEST(MotionMenuModel, ItemTextsNameTheLength)
{
    struct Case
    {
        const char* name;
        int bars;
        const char* expected;
    };
    // One bar takes the singular, and two spaces set off the length. The bytes c3 a9 are one
    // accented letter in UTF-8; reading them as two separate characters would change the bytes
    // that toStdString() returns.
    const Case cases[] = {
        { "Riser", 4, "Riser  (4 bars)" },
        { "Gate 8ths", 1, "Gate 8ths  (1 bar)" },
        { "Drift", 2, "Drift  (2 bars)" },
        { "Caf\xc3\xa9", 8, "Caf\xc3\xa9  (8 bars)" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(motionItemText({ c.name, "USER", c.bars, {} }).toStdString(), c.expected);
}
} // namespace quillon

/*
 * Lays out the motion menu as plain data. The distinct groups are collected first, then each group
 * goes through the templates twice, once for the current length and once for the others. Ids come
 * from the position in the full list, so the regrouping does not affect which motion an id
 * selects.
 */
#include "patterns/MotionMenuModel.h"

#include <algorithm>

namespace quillon
{
namespace
{
bool movesShownParameter(const motion::Template& motion, const std::vector<bool>& shownParams)
{
    // An empty list sets no filter; in a list with entries, a parameter beyond its end counts as
    // not shown.
    if (shownParams.empty())
        return true;

    return std::any_of(motion.curves.begin(), motion.curves.end(), [&](const motion::Curve& curve) {
        return curve.param >= 0 && (size_t) curve.param < shownParams.size() && shownParams[(size_t) curve.param];
    });
}
} // namespace

juce::String motionItemText(const motion::Template& motion)
{
    return juce::String::fromUTF8(motion.name.c_str()) + "  (" + juce::String(motion.bars)
           + (motion.bars == 1 ? " bar)" : " bars)");
}

std::vector<MotionSubmenu> buildMotionMenuModel(const std::vector<motion::Template>& templates, int currentBars,
                                                int firstItemId, bool enabled, const std::vector<bool>& shownParams)
{
    // Names are compared exactly, so "User" and "USER" make two submenus.
    std::vector<std::string> groups;
    for (const auto& motion : templates)
        if (std::find(groups.begin(), groups.end(), motion.group) == groups.end())
            groups.push_back(motion.group);

    std::vector<MotionSubmenu> submenus;
    for (const auto& group : groups)
    {
        MotionSubmenu submenu { juce::String::fromUTF8(group.c_str()), enabled, {} };

        for (const bool currentLength : { true, false })
        {
            bool first = true;
            for (size_t i = 0; i < templates.size(); ++i)
            {
                const auto& motion = templates[i];
                // With 4 current bars, a 4-bar motion passes only in the first round and a 2-bar
                // one only in the second, so no motion is listed twice.
                if (motion.group != group || (motion.bars == currentBars) != currentLength)
                    continue;

                // The other lengths are set apart from the current one; a separator with nothing
                // after it would never show.
                if (first && ! currentLength && ! submenu.entries.empty())
                    submenu.entries.push_back({ true, 0, -1, {}, false });
                // Reached only for a listed motion, so skipped templates do not use up the chance
                // to place the separator.
                first = false;

                // With firstItemId 100, the template at index 7 gets id 107 in whichever submenu
                // it lands.
                submenu.entries.push_back({ false, firstItemId + (int) i, (int) i, motionItemText(motion),
                                            enabled && movesShownParameter(motion, shownParams) });
            }
        }
        submenus.push_back(std::move(submenu));
    }
    return submenus;
}
} // namespace quillon

#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "patterns/MotionMenuModel.h"

namespace quillon::test
{
// One walked motion submenu: its name and enabling, then one line per entry, "2001 Riser  (4 bars)"
// for an item ("... [off]" when disabled) and "---" for a separator.
struct WalkedSubmenu
{
    std::string group;
    bool enabled = false;
    std::vector<std::string> lines;

    bool operator==(const WalkedSubmenu& other) const
    {
        return group == other.group && enabled == other.enabled && lines == other.lines;
    }
};

inline std::string walkedItem(int id, const std::string& text, bool enabled)
{
    return std::to_string(id) + " " + text + (enabled ? "" : " [off]");
}

// The item model walked the same way, to compare with a built menu.
inline std::vector<WalkedSubmenu> walkModel(const std::vector<MotionSubmenu>& model)
{
    std::vector<WalkedSubmenu> walked;
    for (const auto& submenu : model)
    {
        WalkedSubmenu w { submenu.group.toStdString(), submenu.enabled, {} };
        for (const auto& entry : submenu.entries)
            w.lines.push_back(entry.isSeparator ? "---"
                                                : walkedItem(entry.itemId, entry.text.toStdString(), entry.enabled));
        walked.push_back(std::move(w));
    }
    return walked;
}

inline void PrintTo(const WalkedSubmenu& submenu, std::ostream* os)
{
    *os << "\n  " << submenu.group << (submenu.enabled ? "" : " [off]") << ":";
    for (const auto& line : submenu.lines)
        *os << "\n    " << line;
}
} // namespace quillon::test

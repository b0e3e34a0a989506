/*
 * Works out the next selection from a click: flags and anchor are changed in place and moved back
 * to the caller.
 */
#include "model/ClickSelection.h"

#include <algorithm>

namespace quillon
{
ClickSelection applySelectionClick(ClickSelection&& selection, int index, int mode)
{
    auto& flags = selection.flags;
    const int n = (int) flags.size();
    if (index < 0 || index >= n)
        return std::move(selection);

    if (mode == toggleClick)
    {
        flags[(size_t) index] = ! flags[(size_t) index];
        selection.anchor = index;
    }
    else if (mode == rangeClick)
    {
        // A missing or stale anchor falls back to the clicked item. Anchor 5 and index 2 select
        // 2..5, and the anchor stays 5 for the next range click.
        const int a = selection.anchor >= 0 && selection.anchor < n ? selection.anchor : index;
        std::fill(flags.begin(), flags.end(), false);
        for (int i = std::min(a, index); i <= std::max(a, index); ++i)
            flags[(size_t) i] = true;
        selection.anchor = a;
    }
    else
    {
        // Counted before the flags are cleared, since the answer depends on the old selection.
        const bool onlyThis = flags[(size_t) index] && std::count(flags.begin(), flags.end(), true) == 1;
        std::fill(flags.begin(), flags.end(), false);
        if (onlyThis)
            selection.anchor = -1;
        else
        {
            flags[(size_t) index] = true;
            selection.anchor = index;
        }
    }
    return std::move(selection);
}
} // namespace quillon

#pragma once

#include <vector>

namespace quillon
{
// One flag per selectable item of a list (FX rows, lock lanes, parameter lanes, tracks) and the
// item that range clicks start from (-1 none).
struct ClickSelection
{
    std::vector<bool> flags;
    int anchor = -1;
};

// Click modes: the caller takes them from the modifier keys (Shift range, else Command toggle).
enum SelectionClickMode
{
    plainClick = 0,
    toggleClick = 1,
    rangeClick = 2
};

// Applies one click on `index`; an index outside the list leaves the selection as it was.
// A plain click on the only selected item clears the selection.
ClickSelection applySelectionClick(ClickSelection&& selection, int index, int mode);
} // namespace quillon

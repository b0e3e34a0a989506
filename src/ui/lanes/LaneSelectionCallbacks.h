#pragma once

#include <functional>
#include <utility>

namespace quillon
{
// The selection hooks every lane view of the beat editor hands to its container, which gives the
// three lanes one behaviour: a non-empty selection turns the selection mode on, an empty one off,
// a drag across columns of the shown bar becomes the editor's step range.
struct LaneSelectionCallbacks
{
    std::function<void()> onSelectionChanged;
    std::function<void()> onSelectionCleared;
    std::function<void(int columnA, int columnB)> onStepRangeDragged;
    // (first step, end step); (0, 128) when the editor has no range.
    std::function<std::pair<int, int>()> getSelectedStepRange;
    std::function<void()> onSelectionMenuRequested;
};
} // namespace quillon

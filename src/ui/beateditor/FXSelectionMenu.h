#pragma once

#include <vector>

#include "model/Sizes.h"
#include "ui/shell/widgets/MenuModel.h"

namespace quillon
{
class ProjectStateService;

namespace fxmenu
{
inline constexpr int copyId = 1;
inline constexpr int pasteId = 2;
inline constexpr int clearId = 3;
} // namespace fxmenu

// What the FX menu's result handler keeps from the opening.
struct FXMenuCaptures
{
    std::vector<int> rows; // selected FX rows, ascending
    int first = 0;
    int end = kNumSteps;
    int pasteStart = -1; // first when a range was selected
};

struct FXSelectionMenu
{
    MenuModel menu;
    FXMenuCaptures captures;
};

// The FX tab's menu over the selected rows and the editor's step range (regionStart < 0: none),
// read from the project now. Callers open no menu when no row is selected.
FXSelectionMenu buildFXSelectionMenu(const ProjectStateService& state, const std::vector<int>& rows, int regionStart,
                                     int regionEnd);

void performFXMenuChoice(ProjectStateService& state, const FXMenuCaptures& captures, int id);
} // namespace quillon

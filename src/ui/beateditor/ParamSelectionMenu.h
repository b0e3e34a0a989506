#pragma once

#include <memory>
#include <vector>

#include "model/BeatEvents.h"
#include "model/EventEdit.h"
#include "ui/shell/widgets/MenuModel.h"

namespace quillon
{
class ProjectStateService;

// One edit the PARAM menu offers.
struct ParamMenuItem
{
    juce::String name; // the undo name; also the text, except for "Set all"
    stepedit::EventEdit edit;
    bool allEvents = false; // every event of the track, not the selected steps
};

struct ParamMenuCaptures
{
    std::shared_ptr<std::vector<ParamMenuItem>> items; // item id = 1-based index
    StepSelection selection;
    int track = 0;
};

struct ParamSelectionMenu
{
    MenuModel menu;
    ParamMenuCaptures captures;
};

// The PARAM tab's menu over the selected lanes (0 Velocity, 1 Timing, 2 Ratchet) of the shown
// track and the editor's step range (regionStart < 0: none). Callers open no menu without lanes.
ParamSelectionMenu buildParamSelectionMenu(const ProjectStateService& state, int track, const std::vector<int>& lanes,
                                           int regionStart, int regionEnd, unsigned seed);

void performParamMenuChoice(ProjectStateService& state, const ParamMenuCaptures& captures, int id);
} // namespace quillon

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/BeatEvents.h"
#include "patterns/MotionList.h"
#include "ui/shell/widgets/MenuModel.h"

class Parameters;

namespace quillon
{
class ProjectStateService;

namespace lockmenu
{
inline constexpr int copyId = 1;
inline constexpr int pasteId = 2;
inline constexpr int clearId = 3;
inline constexpr int randomizeId = 4;
inline constexpr int humanizeId = 5;
inline constexpr int setAllId = 6;
inline constexpr int motionBaseId = 100;
} // namespace lockmenu

// What the LOCK menu's result handler keeps from the opening.
struct LockMenuCaptures
{
    int track = 0;
    std::vector<int> lanes; // the selected lanes' parameters, in lane order
    std::vector<int> editable; // those of them the menu may write
    juce::String label; // the one parameter's name, or "locks"
    int first = 0;
    int end = 128;
    int pasteStart = -1;
    StepSelection selection; // first .. end - 1 on track
    unsigned seed = 0;
    // The motions limited to the editable lanes' curves, without the ones left with none.
    std::shared_ptr<std::vector<motion::Template>> motions;
    int loopStartStep = 0;
    std::uint8_t setAllValue = 0; // the lock "Set all" copies; 0 when it is not offered
};

struct LockSelectionMenu
{
    MenuModel menu;
    LockMenuCaptures captures;
};

// The LOCK tab's menu over the selected lanes of the shown track and the editor's step range
// (regionStart < 0: none). Callers open no menu when no lane is selected.
LockSelectionMenu buildLockSelectionMenu(const ProjectStateService& state, int track, const std::vector<int>& lanes,
                                         int regionStart, int regionEnd, const MotionList* motions, unsigned seed);

void performLockMenuChoice(ProjectStateService& state, const Parameters& parameters, const LockMenuCaptures& captures,
                           int id);

// The lock-track button's menu: the twelve tracks, current ticked, "locks" beside those with locks
// in the current pad. Item id = track + 1.
MenuModel buildLockTrackMenu(const ProjectStateService& state, int currentTrack);
} // namespace quillon

#pragma once

#include <array>
#include <memory>
#include <vector>

#include "model/BeatEvents.h"
#include "model/Sizes.h"
#include "patterns/LockEditCatalogue.h"
#include "patterns/MotionList.h"
#include "patterns/StepEditCatalogue.h"
#include "ui/shell/widgets/MenuModel.h"

namespace quillon
{
// Item ids of the STEP selection menu beside the catalogue (1..30), lock items (1000 + k) and
// motions (2000 + template index).
namespace stepmenu
{
inline constexpr int copyId = 3000;
inline constexpr int pasteId = 3001;
inline constexpr int clearId = 3002;
inline constexpr int varySubtleId = 3003;
inline constexpr int varyMediumId = 3004;
inline constexpr int varyStrongId = 3005;
inline constexpr int pasteToAllPadsId = 3006;
inline constexpr int lockItemBaseId = 1000;
inline constexpr int motionBaseId = 2000;
// More motions would reach the ids above, so the list is cut there.
inline constexpr int maxListedMotions = 1000;
} // namespace stepmenu

// Everything the menu is built from, read once when it opens.
struct StepMenuInputs
{
    std::vector<int> tracks; // selected tracks, descending (all twelve when none is selected)
    int rangeStart = 0;
    int rangeEnd = 128;
    bool rangeMarked = false;
    bool editable = true; // the pad has no rendered audio
    bool padHasEvents = false;
    int heldCount = 0; // selected tracks whose held flag is set
    std::array<bool, kNumLockParameters> usedLockParameters {};
    std::vector<int> clipboardTracks; // empty: no clipboard
    int clipboardLength = 0;
    bool pasteMappingEmpty = true;
    int loopStartStep = 0; // first step of the pad's loop range: where motions start their phase
    std::shared_ptr<MotionList> motions;
    unsigned seed = 0;
    locks::BaseLookup baseOf;
};

// What the result handler works with: the bound edits behind the ids, and the opening's values.
struct StepMenuCaptures
{
    std::shared_ptr<std::vector<stepedit::CatalogueEntry>> items;
    std::shared_ptr<std::vector<locks::LockEditItem>> lockItems;
    std::shared_ptr<MotionList> motions;
    int lockItemBaseId = stepmenu::lockItemBaseId;
    int motionBaseId = stepmenu::motionBaseId;
    std::vector<int> tracks;
    int rangeStart = 0;
    int rangeEnd = 128;
    int pasteStart = -1;
    int loopStartStep = 0;
    StepSelection selection; // rangeStart .. rangeEnd - 1 on every track of tracks
    unsigned seed = 0;
};

struct StepSelectionMenu
{
    MenuModel menu;
    StepMenuCaptures captures;
};

// The header: range label and ", " when a range is marked, the tracks, and " (<n> held)".
juce::String stepMenuHeader(const StepMenuInputs& inputs);

StepSelectionMenu buildStepSelectionMenu(const StepMenuInputs& inputs);
} // namespace quillon

#pragma once

#include <random>
#include <vector>

#include "model/BeatEvents.h"

// Pieces shared by the step-edit families; not part of the catalogue's interface.
namespace quillon::stepedit::support
{
bool isSelected(const std::vector<int>& selectedSteps, int step);

// Erases every event on a selected step; the others keep their order.
void removeSelected(std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps);

bool hasEventAt(const std::vector<BeatEventV3>& events, int step);

void sortBySteps(std::vector<BeatEventV3>& events);

int clampVelocity(int velocity);

// Halves away from zero.
int roundVelocity(double velocity);

BeatEventV3 makeEvent(int step, int velocity, int offset = 0);

// The loudest velocity on the selected steps before they are replaced; 100 when there is none.
int referenceVelocity(const std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps);

// One engine per track and edit, so a seed reproduces the same draws on the same track.
std::mt19937 makeTrackEngine(unsigned seed, int track);

// Calls change(event) for every event on a selected step, in list order.
template <typename Change>
void forEachSelected(std::vector<BeatEventV3>& events, const std::vector<int>& selectedSteps, Change&& change)
{
    for (auto& event : events)
        if (isSelected(selectedSteps, event.step))
            change(event);
}
} // namespace quillon::stepedit::support

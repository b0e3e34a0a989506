#pragma once

#include <array>
#include <random>
#include <vector>

#include "model/BeatEvents.h"

namespace quillon
{
// A one-bar Drum'n'Bass template; steps 0..15 of a bar.
struct BreakbeatTemplate
{
    std::vector<int> kicks;
    std::vector<int> snares;
    std::vector<int> ghosts; // quiet snares the template always plays
    std::vector<int> ghostCandidates; // places for one quiet snare at high tension
};

const std::array<BreakbeatTemplate, 7>& kBreakbeatTemplates();

// Rebuilds KICK and SNARE from a template of the class: the same bar with a varied second and
// sixth bar, ghost notes or a snare roll ending bar four and bar eight, and now and then a snare
// that comes a step early, all by tension (0 Low .. 2 High).
void applyBreakbeat(BeatTracks& out, int breakbeatClass, int tensionOrdinal, std::mt19937& rng);
} // namespace quillon

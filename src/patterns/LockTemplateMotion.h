#pragma once

#include <vector>

#include "patterns/MotionTemplate.h"

namespace quillon
{
class LockGenContext;

// The factory motions a generated template motion may use on the group, in factory order: at most
// four bars and no longer than the window, usable for the group, and none of the fades and gates,
// which would mute whole stretches of a generated beat.
std::vector<const motion::Template*> templateMotionSurvivors(const LockGenContext& context, int group);

// At High density, one group led by a light percussion track gets a factory motion (pan moves,
// and with some flavours volume, decay, crush or fifths), scaled by the tension.
void addTemplateMotion(LockGenContext& context);
} // namespace quillon

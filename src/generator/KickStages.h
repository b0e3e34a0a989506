#pragma once

#include <random>
#include <vector>

#include "model/BeatEvents.h"

namespace quillon
{
// A kick pickup figure: offsets from the first step of the place it fills.
using KickPickupFigure = std::vector<int>;

// Pickups for a four-step gap and for the eight steps that end the phrase.
const std::vector<KickPickupFigure>& kShortKickPickups();
const std::vector<KickPickupFigure>& kLongKickPickups();

// Puts a kick on every quarter step (as loud as the loudest kick, 100 on an empty track) and
// breaks up every run of five kicks by dropping an offbeat kick of it. Sorts the list.
void applyTechnoKick(BeatEventList& kick);

// Leads into the steps firstStep..endStep - 1 with one of the figures, starting at a drawn one,
// unless the kick already plays an offbeat there. A figure that would make five kicks in a row is
// passed over; when every figure does, the kick stays as it is.
void addKickPickup(std::mt19937& rng, BeatEventList& kick, int velocity, int firstStep, int endStep,
                   const std::vector<KickPickupFigure>& figures);

// The House and Techno pickups: one into the middle of the phrase and one into its end, a little
// softer than the loudest kick. The kick must not be empty.
void addHouseKickPickups(BeatEventList& kick, std::mt19937& rng);
} // namespace quillon

#pragma once

#include <array>
#include <random>

#include "generator/GenerationSettings.h"
#include "generator/PatternPass.h"
#include "model/BeatEvents.h"

namespace quillon
{
// A one-bar Techno hat row: 'X' loud hat, 'x' soft hat, 'O' open hat, '.' nothing. The density
// class (0..2) tells which density level the row suits.
struct TechnoHatRow
{
    int densityClass = 0;
    const char* steps = "................";
};

inline constexpr std::array<TechnoHatRow, 9> kTechnoHatRows { {
    { 0, "..O...O...O...O." },
    { 0, "..X...X...X...X." },
    { 0, "......O.......O." },
    { 1, "X.O.X.O.X.O.X.O." },
    { 1, "..Ox..Ox..Ox..Ox" },
    { 1, "X.xxX.xxX.xxX.xx" },
    { 2, "XxxxXxxxXxxxXxxx" },
    { 2, "XxOxXxOxXxOxXxOx" },
    { 2, "xxXxxxXxxxXxxxXx" },
} };

// Ends a bar of a Techno hat row with a short fill of hats, the last two ratcheted, where no open
// hat plays. Sorts the hats.
void addTechnoBarFill(const BeatEventList& openHat, BeatEventList& hat, int softVelocity, int bar);

// Writes the hats the settings call for (a Techno row, straight accented hats or hats on a fixed
// interval) and then the hat rolls. Sets the pass's hat-pattern flag when the hats were written whole.
void applyHatStage(BeatTracks& out, const GenerationSettings& settings, PatternPass& pass, std::mt19937& rng);
} // namespace quillon

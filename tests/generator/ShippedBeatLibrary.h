#pragma once

#include <string>
#include <vector>

#include "generator/BeatLibrary.h"

// The beat library the program ships, read from the program itself, and small readers of its
// figures shared by the tests that judge its content.
namespace quillon::shipped
{
// The library text as built into the program; empty when it is missing.
const std::string& libraryText();

// The text parsed once.
const BeatLibrary& library();

// The record indices of one genre and group, optionally narrowed to one dense or tension value.
std::vector<int> recordsOf(int genre, int group, int dense = -1, int tension = -1);

bool hasHit(const LibraryBar& bar, int track, int step);
int countHits(const LibraryBar& bar, int track);

// The bars of a record as the phrase lays them out over a beat: bar k plays the record's bar
// (k mod 2) mod its bar count.
std::vector<const LibraryBar*> phraseBars(const PatternRecord& record);
} // namespace quillon::shipped

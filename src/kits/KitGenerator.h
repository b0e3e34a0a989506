#pragma once

#include <array>
#include <random>
#include <vector>

#include "kits/FolderPool.h"
#include "model/Sizes.h"

// The draws of kit generation from the sound pool: which pack, which sound per track, and how
// shared toms spread over the three tom tracks. The caller holds the pool's mutex.
namespace quillon::kitgenerator
{
// The list's entries of `pack` (any pack for -1), in list order: those matched by name when
// there is one, otherwise the others.
std::vector<const FolderPoolEntry*> pickPoolCandidates(const std::vector<FolderPoolEntry>& list, int pack);

// For each pack, how many of the thirteen category lists hold an entry of it.
std::vector<int> packCoverages(const FolderPool& pool);
// max(3, (highest coverage + 1) / 2).
int packThreshold(const std::vector<int>& coverages);
// A uniform pick among the packs that reach the threshold, or -1 (any pack) when none does.
int choosePack(const FolderPool& pool, std::mt19937& engine);

// Which of `kept` shared toms (darkest first) the k-th of `waiting` tom tracks takes.
int sharedTomFor(int k, int waiting, int kept);

// A uniform pick from a list of n items.
int uniformPick(int n, std::mt19937& engine);

// The pool pick of every unlocked track (null when it has none): a uniform pick from its own
// category (restricted to one pack when `onePack`, falling back to any pack), and for tom tracks
// without sized toms the shared toms spread by tone.
std::array<const FolderPoolEntry*, kNumTracks>
drawPoolPicks(const FolderPool& pool, bool onePack, const std::array<bool, kNumTracks>& locked, std::mt19937& engine);
} // namespace quillon::kitgenerator

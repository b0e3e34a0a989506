#pragma once

#include <array>
#include <string>
#include <vector>

#include "kits/DrumCategory.h"

namespace quillon
{
// One sound of the user's sound folder.
struct FolderPoolEntry
{
    std::string path; // full path
    int pack = 0; // index of its first folder level below the sound folder
    bool matchedByName = false;
    double tone = 0.0; // high-band minus low-band energy share; 0 when not analysed
};

// The sounds of the sound folder by drum category, each list in discovery order.
struct FolderPool
{
    std::array<std::vector<FolderPoolEntry>, kNumDrumCategories> lists;
    int packCount = 0;
    bool ready = false; // a scan of the current folder has completed

    int numEntries() const noexcept
    {
        int n = 0;
        for (const auto& list : lists)
            n += (int) list.size();
        return n;
    }
};
} // namespace quillon

#pragma once

#include <string_view>
#include <vector>

#include "generator/BeatLibraryRecords.h"

namespace quillon
{
// The generator's source material, read once from the library text and only read afterwards.
struct BeatLibrary
{
    std::vector<PatternRecord> patterns; // in line order
    std::vector<PercussionRecord> loops; // 'P' lines, in line order
    std::vector<PercussionRecord> fills; // 'F' lines, in line order
    CandidateLists candidateIndex; // pattern indices by candidateListIndex(), ascending
    BarVariationLists variations; // by variationListIndex(), in order of first appearance

    // Replaces the whole content with what the text holds. Malformed lines and hits are skipped
    // without a word: the text is built into the program, and a partly usable library is better
    // than none.
    void parse(std::string_view text);

    const std::vector<int>& candidates(int genre, int dense, int tension, int group) const;
    const std::vector<BarVariation>& variationsFor(int genre, int group) const;

private:
    void readLine(std::string_view line);
    void rebuildCandidateIndex();
};
} // namespace quillon

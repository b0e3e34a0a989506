/*
 * Reads the library text line by line into patterns, loops and fills, then builds the lookup lists
 * from the finished patterns. The lookups return references into the library, so a later parse()
 * changes what they refer to.
 */
#include "generator/BeatLibrary.h"

#include "generator/BarVariations.h"
#include "generator/LibraryLineReader.h"

namespace quillon
{
void BeatLibrary::parse(std::string_view text)
{
    patterns.clear();
    loops.clear();
    fills.clear();

    while (! text.empty())
    {
        const auto end = text.find('\n');
        readLine(text.substr(0, end));
        // The last line may lack a newline: find() then gives npos, substr() takes the rest, and
        // the whole text is removed, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }

    // Both steps need the complete pattern list, as the index stores positions in it.
    rebuildCandidateIndex();
    variations = deriveBarVariations(patterns);
}

void BeatLibrary::readLine(std::string_view line)
{
    if (line.empty() || line.front() == '#')
        return;

    if (line.front() == 'P')
    {
        // A loop without events is dropped, whereas a fill is kept even when it has none.
        if (auto loop = readPercussionLine(line.substr(1), true); loop && ! loop->events.empty())
            loops.push_back(std::move(*loop));
        return;
    }

    if (line.front() == 'F')
    {
        if (auto fill = readPercussionLine(line.substr(1), false))
            fills.push_back(std::move(*fill));
        return;
    }

    if (auto pattern = readPatternLine(line))
        patterns.push_back(std::move(*pattern));
}

void BeatLibrary::rebuildCandidateIndex()
{
    for (auto& list : candidateIndex)
        list.clear();

    for (size_t i = 0; i < patterns.size(); ++i)
    {
        const auto& p = patterns[i];
        // The list index is not checked here, so a stored pattern must have its genre, levels and
        // group in range.
        candidateIndex[(size_t) candidateListIndex(p.genre, p.dense, p.tension, p.group)].push_back((int) i);
    }
}

const std::vector<int>& BeatLibrary::candidates(int genre, int dense, int tension, int group) const
{
    // A static empty list gives out-of-range requests something valid to refer to.
    static const std::vector<int> none;

    if (genre < 0 || genre >= kNumLibraryGenres || dense < 0 || dense > 1 || tension < 0 || tension > 1 || group < 0
        || group >= kNumInstrumentGroups)
        return none;

    return candidateIndex[(size_t) candidateListIndex(genre, dense, tension, group)];
}

const std::vector<BarVariation>& BeatLibrary::variationsFor(int genre, int group) const
{
    static const std::vector<BarVariation> none;

    if (genre < 0 || genre >= kNumLibraryGenres || group < 0 || group >= kNumInstrumentGroups)
        return none;

    return variations[(size_t) variationListIndex(genre, group)];
}
} // namespace quillon

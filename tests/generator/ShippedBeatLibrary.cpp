/*
 * Reads the beat library text built into the program, parses it, and answers simple questions
 * about its records and bars. The text and the parsed library are function-local statics, made on
 * first use and then shared; library() pulls in libraryText() itself, so callers need no set-up
 * order.
 */
#include "ShippedBeatLibrary.h"

#include <algorithm>

#include <juce_core/juce_core.h>

#include "model/EmbeddedResources.h"

namespace quillon::shipped
{
const std::string& libraryText()
{
    // What the program itself reads: the sealed copy built into it.
    static const std::string text = readEmbeddedResource("beat_library_txt_sealed").toString().toStdString();
    return text;
}

const BeatLibrary& library()
{
    static const BeatLibrary parsed = [] {
        BeatLibrary result;
        result.parse(libraryText());
        return result;
    }();
    return parsed;
}

// A negative dense or tension leaves that filter off, while 0 is matched like any other value.
std::vector<int> recordsOf(int genre, int group, int dense, int tension)
{
    std::vector<int> result;
    const auto& patterns = library().patterns;

    for (size_t i = 0; i < patterns.size(); ++i)
    {
        const auto& p = patterns[i];
        if (p.genre == genre && p.group == group && (dense < 0 || p.dense == dense)
            && (tension < 0 || p.tension == tension))
            result.push_back((int) i);
    }

    return result;
}

bool hasHit(const LibraryBar& bar, int track, int step)
{
    return std::any_of(bar.begin(), bar.end(),
                       [&](const LibraryEvent& e) { return e.track == track && e.step == step; });
}

int countHits(const LibraryBar& bar, int track)
{
    return (int) std::count_if(bar.begin(), bar.end(), [&](const LibraryEvent& e) { return e.track == track; });
}

// The pointers lead into the record, which must outlive them and hold at least one bar, since its
// bar count is a divisor. With four bars the result alternates between bars 0 and 1.
std::vector<const LibraryBar*> phraseBars(const PatternRecord& record)
{
    std::vector<const LibraryBar*> bars;
    for (int k = 0; k < kNumBars; ++k)
        bars.push_back(&record.bars[(size_t) ((k % 2) % (int) record.bars.size())]);
    return bars;
}
} // namespace quillon::shipped

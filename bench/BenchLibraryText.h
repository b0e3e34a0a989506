/*
 * Builds a synthetic beat library as text, one record per line, for benchmarks that need realistic
 * input without a file. Pattern records come first, key by key, then percussion loops and fills;
 * all random choices draw on one generator in sequence, so changing an early draw changes
 * everything after it.
 */
#pragma once

#include <random>
#include <string>

#include "generator/BeatLibraryRecords.h"

namespace quillon::bench
{
// A library text of the size a shipped library has: a dozen patterns for every genre, level pair
// and instrument group, in one, two and four bars, plus percussion loops and fills.
inline std::string makeLibraryText(int patternsPerKey)
{
    // The fixed seed repeats the same text on each run with the same standard library.
    std::mt19937 rng(1234u);
    auto uniform = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };

    std::string text = "# generated library\n";

    for (int key = 0; key < kNumCandidateLists; ++key)
    {
        // Unpacks the key as mixed digits: key 29 gives genre 1, dense 1, tension 1, group 1.
        const auto genre = key / 16, dense = (key / 8) % 2, tension = (key / 4) % 2, group = key % 4;
        const auto& tracks = tracksOfInstrumentGroup(group);

        for (int n = 0; n < patternsPerKey; ++n)
        {
            const int barChoices[] = { 1, 2, 4 };
            const auto bars = barChoices[uniform(0, 2)];
            text += std::to_string(genre) + " " + std::to_string(dense) + " " + std::to_string(tension) + " "
                    + std::to_string(group) + " " + std::to_string(bars);

            // Each step is drawn separately, so a one-bar track averages 6.4 hits when dense and
            // 3.2 otherwise.
            for (auto track : tracks)
                for (int step = 0; step < 16 * bars; ++step)
                    if (uniform(0, 99) < (dense != 0 ? 40 : 20))
                        text += " " + std::to_string(track) + "." + std::to_string(step) + "."
                                + std::to_string(uniform(0, 8)) + "." + std::to_string(uniform(40, 127));
            text += "\n";
        }
    }

    for (int n = 0; n < 300; ++n)
    {
        // Remainders by 3 and 2 pair up evenly: 50 records for each category and kind.
        const auto category = n % 3;
        const auto isLoop = n % 2 == 0;
        const auto& tracks = percussionTracksForCategory(category);
        // For a loop this is its bars; a fill gets 0 to 15 here but its hits always span 16 steps.
        const auto length = isLoop ? uniform(1, 2) : uniform(0, 15);
        const auto steps = isLoop ? 16 * length : 16;

        text += std::string(isLoop ? "P" : "F") + std::to_string(category) + " " + std::to_string(uniform(1, 63)) + " "
                + std::to_string(uniform(1, 7)) + " " + std::to_string(length);
        // Hits are drawn independently, so they are unsorted and may repeat a track and step.
        for (int hit = 0; hit < steps / 2; ++hit)
            text += " " + std::to_string(tracks[(size_t) uniform(0, (int) tracks.size() - 1)]) + "."
                    + std::to_string(uniform(0, steps - 1)) + "." + std::to_string(uniform(40, 127)) + "."
                    + std::to_string(uniform(1, 3));
        text += "\n";
    }

    return text;
}
} // namespace quillon::bench

/*
 * Works out which octaves a keyboard shows and where its keys lie, as plain arithmetic without
 * state. The width gives the octave count, the count limits the first note, and both feed
 * layOutKeys(), whose list noteAt() searches.
 */
#include "ui/instrument/PitchKeyboardLayout.h"

#include <algorithm>
#include <cmath>

namespace quillon::keyboard
{
int octaveCountForWidth(int width) { return std::max(1, width / 133); }

int maxFirstNote(int octaveCount)
{
    // Rounds down to a C: three octaves give 12 * (92 / 12) = 84. The floor of 0 keeps the
    // callers' clamp range valid.
    const int first = 12 * ((128 - 12 * octaveCount) / 12);
    return std::max(first, 0);
}

int firstNoteShowing(int selectedNote, int octaveCount)
{
    // Note 60 in three octaves starts at 60 - 12 = 48.
    return std::clamp(12 * (selectedNote / 12) - 12 * ((octaveCount - 1) / 2), 0, maxFirstNote(octaveCount));
}

int scrolledFirstNote(int firstNote, int octaves, int octaveCount)
{
    return std::clamp(firstNote + 12 * octaves, 0, maxFirstNote(octaveCount));
}

std::vector<KeyPlacement> layOutKeys(int firstNote, int octaveCount, int width, int height)
{
    static const int whiteOffsets[] = { 0, 2, 4, 5, 7, 9, 11 };
    static const int blackOffsets[] = { 1, 3, 6, 8, 10 };
    // White keys to the left of each black key; 3 is absent because E and F have none between
    // them.
    static const int blackBoundaries[] = { 1, 2, 4, 5, 6 };

    const double w = (double) width / (7.0 * octaveCount);
    const int bw = (int) std::lround(0.6 * w);
    const int bh = (int) std::lround(0.58 * height);
    // Widths are differences of rounded edges, so rounding leaves no gaps or overlaps.
    const auto edge = [w](int index) { return (int) std::lround(index * w); };

    std::vector<KeyPlacement> keys;
    for (int i = 0; i < octaveCount; ++i)
        for (int k = 0; k < 7; ++k)
        {
            const int j = 7 * i + k;
            keys.push_back(
                { firstNote + 12 * i + whiteOffsets[k], false, { edge(j), 0, edge(j + 1) - edge(j), height } });
        }
    for (int i = 0; i < octaveCount; ++i)
        for (int k = 0; k < 5; ++k)
            keys.push_back({ firstNote + 12 * i + blackOffsets[k],
                             true,
                             { edge(7 * i + blackBoundaries[k]) - bw / 2, 0, bw, bh } });
    return keys;
}

int noteAt(const std::vector<KeyPlacement>& keys, juce::Point<int> point)
{
    // Searches backwards because the black keys come last in the list.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        if (key->bounds.contains(point))
            return key->note;
    return -1;
}
} // namespace quillon::keyboard

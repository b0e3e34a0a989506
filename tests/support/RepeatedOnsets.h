#pragma once

#include <cmath>
#include <vector>

namespace quillon::test
{
// Where each of `count` hits of one sound, due every `spacing` samples, starts in `signal`: the
// first where the signal leaves silence (-1 when it never does), each later one where its loud
// attack lines up best with the first one's, since it starts over the tail of the one before.
inline std::vector<int> repeatedOnsets(const std::vector<float>& signal, int spacing, int count, int attack = 2000,
                                       int search = 200)
{
    std::vector<int> onsets;
    int first = 0;
    while (first < spacing && first < (int) signal.size() && std::abs(signal[(size_t) first]) < 1.0e-6f)
        ++first;
    if (first >= spacing || first >= (int) signal.size())
        return { -1 };
    onsets.push_back(first);

    for (int hit = 1; hit < count; ++hit)
    {
        int bestLag = 0;
        double bestMatch = -1.0;
        for (int lag = -search; lag <= search; ++lag)
        {
            double match = 0.0;
            for (int k = 0; k < attack; ++k)
            {
                const auto at = (size_t) (first + hit * spacing + lag + k);
                if (at < signal.size())
                    match += (double) signal[(size_t) (first + k)] * signal[at];
            }
            if (match > bestMatch)
            {
                bestMatch = match;
                bestLag = lag;
            }
        }
        onsets.push_back(first + hit * spacing + bestLag);
    }
    return onsets;
}
} // namespace quillon::test

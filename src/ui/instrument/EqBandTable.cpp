/*
 * Resolves a display band and an EqKind to the host parameter behind it, so that the editor can
 * work in display order alone. kEqxSet chooses between the Eqx arrays and the separate Bell
 * arrays, and both read functions go through that same lookup.
 */
#include "ui/instrument/EqBandTable.h"

#include "engine/parameters/Parameters.h"

namespace quillon
{
namespace
{
// Indexed like kEqxSet, so the two tables must be reordered together.
constexpr std::array<EqBandInfo, kNumEqDisplayBands> kBands { {
    { "Low shelf", EqShape::lowShelf },
    { "Bell 1", EqShape::bell },
    { "Bell 2", EqShape::bell },
    { "Bell 3", EqShape::bell },
    { "High shelf", EqShape::highShelf },
} };

// Display band to Eqx set; -1 is the Bell set.
constexpr std::array<int, kNumEqDisplayBands> kEqxSet { 0, 1, -1, 3, 2 };
} // namespace

const EqBandInfo& eqBandInfo(int band) { return kBands[(size_t) juce::jlimit(0, kNumEqDisplayBands - 1, band)]; }

juce::AudioParameterFloat* eqBandParameter(Parameters& parameters, int track, int band, EqKind kind)
{
    const auto t = (size_t) juce::jlimit(0, kNumTracks - 1, track);
    // Display band 3 gives set 3 and band 4 gives set 2; band 2 gives -1 and takes the Bell
    // branch.
    const int set = kEqxSet[(size_t) juce::jlimit(0, kNumEqDisplayBands - 1, band)];
    if (set < 0)
    {
        switch (kind)
        {
            case EqKind::frequency: return parameters.bellFreq[t];
            case EqKind::gain: return parameters.bellGain[t];
            case EqKind::q: return parameters.bellQ[t];
        }
        // Reached only by a value outside EqKind. readEqBand dereferences the result unchecked, so
        // a new kind needs a case in both switches.
        return nullptr;
    }
    auto& eqx = parameters.eqBands[(size_t) set];
    switch (kind)
    {
        case EqKind::frequency: return eqx.freq[t];
        case EqKind::gain: return eqx.gain[t];
        case EqKind::q: return eqx.q[t];
    }
    return nullptr;
}

EqBandValues readEqBand(Parameters& parameters, int track, int band)
{
    return { eqBandParameter(parameters, track, band, EqKind::frequency)->get(),
             eqBandParameter(parameters, track, band, EqKind::gain)->get(),
             eqBandParameter(parameters, track, band, EqKind::q)->get() };
}

std::array<EqBandValues, kNumEqDisplayBands> readEqBands(Parameters& parameters, int track)
{
    std::array<EqBandValues, kNumEqDisplayBands> bands;
    for (int b = 0; b < kNumEqDisplayBands; ++b)
        bands[(size_t) b] = readEqBand(parameters, track, b);
    return bands;
}
} // namespace quillon

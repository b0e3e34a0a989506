#pragma once

#include <array>

#include <juce_audio_processors/juce_audio_processors.h>

class Parameters;

namespace quillon
{
// The EQ editor's five bands in display order. The display order is not the parameter order:
// band 2 is the separate Bell set, band 4 the Eqx set 2 and band 3 the Eqx set 3.
enum class EqShape
{
    lowShelf,
    bell,
    highShelf
};
enum class EqKind
{
    frequency = 0,
    gain = 1,
    q = 2
};

constexpr int kNumEqDisplayBands = 5;
constexpr int kNumEqKinds = 3;

struct EqBandInfo
{
    const char* name;
    EqShape shape;
};

// The band's name and curve shape; the band is clamped to 0..4.
const EqBandInfo& eqBandInfo(int band);

// One of the three host parameters of a display band of a track (both clamped to their ranges).
juce::AudioParameterFloat* eqBandParameter(Parameters& parameters, int track, int band, EqKind kind);

// The plain values of the three parameters of a band.
struct EqBandValues
{
    float frequency = 1000.0f, gain = 0.0f, q = 1.0f;
};

EqBandValues readEqBand(Parameters& parameters, int track, int band);
std::array<EqBandValues, kNumEqDisplayBands> readEqBands(Parameters& parameters, int track);
} // namespace quillon

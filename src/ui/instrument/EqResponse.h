#pragma once

#include <array>

#include "ui/instrument/EqBandTable.h"

namespace quillon
{
// One EQ band as the engine runs it at its fixed 44.1 kHz: a biquad whose magnitude response the
// curve draws. A band under 0.05 dB of gain is flat.
class EqBandResponse
{
public:
    static constexpr double sampleRate = 44100.0;

    EqBandResponse() = default;
    EqBandResponse(EqShape shape, const EqBandValues& values);

    // The band's level in dB at `frequency` Hz (the magnitude floored at 1e-6, -120 dB).
    double levelDb(double frequency) const;

private:
    bool flat = true;
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
};

// The summed level in dB of the five display bands at `frequency` Hz.
double eqCurveLevelDb(const std::array<EqBandResponse, kNumEqDisplayBands>& bands, double frequency);
std::array<EqBandResponse, kNumEqDisplayBands>
makeEqBandResponses(const std::array<EqBandValues, kNumEqDisplayBands>& values);
} // namespace quillon

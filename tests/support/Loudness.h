#pragma once

#include <vector>

namespace quillon::test
{
// The loudest 400 ms of a stereo signal in LUFS-like units: K-weighted (a high shelf of +4 dB
// above about 1.7 kHz and a high-pass near 38 Hz), mean square of both channels summed, windows
// every 100 ms. Tells how loud one drum hit sounds, so hits of different kinds can be compared.
// -inf for silence.
double maxMomentaryLoudness(const std::vector<float>& left, const std::vector<float>& right, double sampleRate);
} // namespace quillon::test

#pragma once

#include <vector>

namespace quillon::test
{
// Measures of a reverb's tail after one hit, from a stereo render of the wet signal alone.
struct ReverbTail
{
    // RT60 in seconds: Schroeder's energy decay curve of both channels, fitted by least squares
    // from 5 to 25 dB below the whole energy (T20) and extended to 60 dB. 0 for a silent render or one
    // whose last 10 ms are not 30 dB below its loudest (a tail cut short).
    static double decaySeconds(const std::vector<float>& left, const std::vector<float>& right, double sampleRate);

    // How tonal (ringing) the tail is, in dB: of each channel's spectrum between 1 and 10 kHz, taken
    // over about three seconds from 50 ms after the loudest sample, the 99.9th percentile of each
    // bin's power over the median of the bins around it; the larger of the two channels. Plain
    // noise reads about 10 dB; a lasting mode stands out above that.
    static double tonalityDb(const std::vector<float>& left, const std::vector<float>& right, double sampleRate);

    static double tonalityDb(const std::vector<float>& channel, double sampleRate);
};
} // namespace quillon::test

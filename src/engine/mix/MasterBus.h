#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "support/CpuFeatures.h"
#include "engine/mix/EqualiserLanes.h"

namespace quillon
{
// The stereo master processor after the engine: a three-band equaliser whose gains glide to their
// targets, a look-ahead compressor driven by the punch amount, a soft saturation and the master
// volume. It delays the signal by `latencySamples`.
//
// Live: one bus, prepared by prepareToPlay and processed in the audio callback; process never
// allocates, locks or waits. Offline: applyMasterToBuffer runs a fresh bus over a whole render.
class MasterBus
{
public:
    static constexpr int latencySamples = 63;
    static constexpr int gainBlockSize = 32; // gains move, and coefficients change, once per block

    enum Band
    {
        low,
        mid,
        high,
        numBands
    };

    MasterBus() noexcept { prepare(44100.0); }

    // Forgets everything: flat gains, empty filters and delay lines, no gain reduction. A rate that
    // is not positive counts as 44,100 Hz.
    void prepare(double newSampleRate) noexcept;

    // Processes one stereo block in place. Gains in dB, punch 0..1, volume in dB (-100 dB or lower
    // is silence). Samples that are infinite or NaN are taken as 0.
    void process(float* left, float* right, int numSamples, float lowDb, float midDb, float highDb, float punch,
                 float volumeDb) noexcept;

    // Sets the gains at once, with no glide (the offline pass starts from settled gains).
    void jumpToGains(float lowDb, float midDb, float highDb) noexcept;

    // Runs a fresh bus over a whole rendered buffer, latency compensated: the result is aligned
    // with the input and keeps the tail of the look-ahead.
    static void applyMasterToBuffer(float* left, float* right, int numSamples, float lowDb, float midDb, float highDb,
                                    float punch, float volumeDb, double sampleRate) noexcept;

    // Runs the AVX2 build of its loops, which gives the same values; set where the processor can.
    bool avx2 = cpuRunsAvx2;
    // Leaves out the work of a block of exact silence while nothing is left in the bus: it would
    // come out as the same silence and leave the bus as it was. Tests turn it off to compare.
    bool restOnSilence = true;
    // Blocks whose work was left out so: a count for tests.
    int64_t blocksRested = 0;

    double getSampleRate() const noexcept { return sampleRate; }
    double getCurrentGain(int band) const noexcept { return currentGain[(size_t) band]; }
    float getEnvelope() const noexcept { return envelope; }

private:
    using Coefficients = eqlanes::Coefficients;
    using FilterState = eqlanes::FilterState;

    void setTargets(float lowDb, float midDb, float highDb) noexcept;
    bool equaliserIsFlat() const noexcept;
    bool holdsNothing() const noexcept;
    void moveGains() noexcept;
    void computeCoefficients(int band) noexcept;
    void clearFilterState(int band) noexcept;
    void runEqualiser(float* left, float* right, int numSamples) noexcept;
    void runDynamics(float* left, float* right, int numSamples, float punch, float volumeDb) noexcept;

    struct DynamicsSettings
    {
        float exponent, dry, wet, outputGain;
    };
    void dynamicsOf(float* left, float* right, int numSamples, const DynamicsSettings& settings) noexcept;
    void runDynamicsPlain(float* left, float* right, int numSamples, const DynamicsSettings& settings) noexcept;
    void runDynamicsAvx2(float* left, float* right, int numSamples, const DynamicsSettings& settings) noexcept;

    double sampleRate = 44100.0;
    double smoothing = 0.0;
    std::array<float, numBands> targetGain {};
    std::array<double, numBands> currentGain {};
    std::array<Coefficients, numBands> coefficients {};
    std::array<std::array<FilterState, 2>, numBands> filterState {};
    // The look-ahead: the last inputs, oldest (the next to come out) first.
    std::array<float, latencySamples> heldLeft {};
    std::array<float, latencySamples> heldRight {};
    float envelope = 1.0f;
    float attack = 0.0f;
    float release = 0.0f;
};
} // namespace quillon

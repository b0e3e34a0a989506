#include "engine/mix/MasterBus.h"

#include "engine/mix/TanhLanes.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <cstring>

static_assert(quillon::MasterBus::gainBlockSize <= quillon::eqlanes::maxFrames);

namespace quillon
{
namespace
{
constexpr double defaultRate = 44100.0;
constexpr double pi = 3.14159265358979323846;

constexpr double lowShelfHz = 120.0;
constexpr double midPeakHz = 1000.0;
constexpr double highShelfHz = 6000.0;
constexpr double midPeakQ = 0.7;

constexpr double gainGlideSeconds = 0.02;
constexpr double attackSeconds = 0.003;
constexpr double releaseSeconds = 0.06;
constexpr double settledDb = 0.01; // a gliding gain this close to its target lands on it
constexpr float flatDb = 0.001f; // smaller gains count as flat

constexpr float threshold = 0.39810717f; // -8 dBFS
constexpr float silenceDb = -100.0f;
constexpr float drive = 1.5f;

float cleanGain(float db) noexcept { return (std::isfinite(db) && std::abs(db) >= flatDb) ? db : 0.0f; }

void scrub(float* samples, int numSamples) noexcept
{
    // Every sample written back, so that the loop runs several samples at a time.
    for (int i = 0; i < numSamples; ++i)
        samples[i] = std::isfinite(samples[i]) ? samples[i] : 0.0f;
}
// Whether every sample is +0, bit for bit: -0 would come out of the bus as -0, later.
bool exactSilence(const float* samples, int numSamples) noexcept
{
    uint32_t bits = 0;
    for (int i = 0; i < numSamples; ++i)
    {
        uint32_t b;
        std::memcpy(&b, samples + i, sizeof(b));
        bits |= b;
    }
    return bits == 0;
}

// The compressor's gain for each peak, in place. Kept out of line: around the library calls only
// this loop's few values wait in registers, not those of the whole chunk.
__attribute__((noinline)) void gainTargets(float* peaks, int numSamples, float exponent) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        peaks[i] = peaks[i] <= threshold ? 1.0f : std::pow(threshold / peaks[i], exponent);
}
} // namespace

void MasterBus::prepare(double newSampleRate) noexcept
{
    sampleRate = (newSampleRate > 0.0 && std::isfinite(newSampleRate)) ? newSampleRate : defaultRate;
    smoothing = std::exp(-(double) gainBlockSize / (gainGlideSeconds * sampleRate));
    attack = (float) std::exp(-1.0 / (attackSeconds * sampleRate));
    release = (float) std::exp(-1.0 / (releaseSeconds * sampleRate));

    targetGain.fill(0.0f);
    currentGain.fill(0.0);
    coefficients.fill({});
    for (int band = 0; band < numBands; ++band)
        clearFilterState(band);
    heldLeft.fill(0.0f);
    heldRight.fill(0.0f);
    envelope = 1.0f;
}

void MasterBus::setTargets(float lowDb, float midDb, float highDb) noexcept
{
    targetGain = { cleanGain(lowDb), cleanGain(midDb), cleanGain(highDb) };
}

void MasterBus::jumpToGains(float lowDb, float midDb, float highDb) noexcept
{
    setTargets(lowDb, midDb, highDb);
    for (int band = 0; band < numBands; ++band)
    {
        currentGain[(size_t) band] = targetGain[(size_t) band];
        computeCoefficients(band);
    }
}

bool MasterBus::equaliserIsFlat() const noexcept
{
    for (int band = 0; band < numBands; ++band)
        if (targetGain[(size_t) band] != 0.0f || currentGain[(size_t) band] != 0.0)
            return false;
    return true;
}

// Nothing of earlier input is left to come out, and silence changes nothing: the look-ahead holds
// silence, the compressor has let go as far as it goes, and the equaliser is bypassed or settled
// with empty filters.
bool MasterBus::holdsNothing() const noexcept
{
    // Silence asks for no gain reduction; the compressor's envelope lets go toward 1 until a step
    // no longer moves it (it may stop short of 1 in float).
    const float k = envelope > 1.0f ? attack : release;
    if (1.0f + (envelope - 1.0f) * k != envelope || ! exactSilence(heldLeft.data(), latencySamples)
        || ! exactSilence(heldRight.data(), latencySamples))
        return false;
    if (equaliserIsFlat())
        return true;
    for (int band = 0; band < numBands; ++band)
    {
        if (currentGain[(size_t) band] != (double) targetGain[(size_t) band])
            return false;
        // Bit for bit, as the samples: a -0 left in a filter can come out as -0.
        for (const auto& state : filterState[(size_t) band])
        {
            uint64_t s1, s2;
            std::memcpy(&s1, &state.s1, sizeof(s1));
            std::memcpy(&s2, &state.s2, sizeof(s2));
            if ((s1 | s2) != 0)
                return false;
        }
    }
    return true;
}

void MasterBus::clearFilterState(int band) noexcept { filterState[(size_t) band].fill({}); }

void MasterBus::moveGains() noexcept
{
    for (int band = 0; band < numBands; ++band)
    {
        auto& current = currentGain[(size_t) band];
        const double target = targetGain[(size_t) band];
        if (current == target)
            continue;

        double g = target + (current - target) * smoothing;
        if (std::abs(g - target) < settledDb)
            g = target;
        current = g;
        computeCoefficients(band);
        if (g == 0.0)
            clearFilterState(band); // a band back at 0 dB is bypassed: start it clean next time
    }
}

void MasterBus::computeCoefficients(int band) noexcept
{
    const double gainDb = currentGain[(size_t) band];
    const double A = std::pow(10.0, gainDb / 40.0);
    const double f0 = band == low ? lowShelfHz : (band == mid ? midPeakHz : highShelfHz);
    // Below 13.3 kHz the high shelf would sit above Nyquist and the filter would blow up.
    const double w0 = 2.0 * pi * std::min(f0, 0.45 * sampleRate) / sampleRate;
    const double cosW = std::cos(w0);
    const double sinW = std::sin(w0);

    double b0, b1, b2, a0, a1, a2;
    if (band == mid)
    {
        const double alpha = sinW / (2.0 * midPeakQ);
        b0 = 1.0 + alpha * A;
        b1 = -2.0 * cosW;
        b2 = 1.0 - alpha * A;
        a0 = 1.0 + alpha / A;
        a1 = -2.0 * cosW;
        a2 = 1.0 - alpha / A;
    }
    else
    {
        // Shelves with slope 1.
        const double alpha = sinW / 2.0 * std::sqrt(2.0);
        const double twoRootAAlpha = 2.0 * std::sqrt(A) * alpha;
        const double sign = band == low ? 1.0 : -1.0;
        b0 = A * ((A + 1.0) - sign * (A - 1.0) * cosW + twoRootAAlpha);
        b1 = sign * 2.0 * A * ((A - 1.0) - sign * (A + 1.0) * cosW);
        b2 = A * ((A + 1.0) - sign * (A - 1.0) * cosW - twoRootAAlpha);
        a0 = (A + 1.0) + sign * (A - 1.0) * cosW + twoRootAAlpha;
        a1 = -sign * 2.0 * ((A - 1.0) + sign * (A + 1.0) * cosW);
        a2 = (A + 1.0) + sign * (A - 1.0) * cosW - twoRootAAlpha;
    }

    coefficients[(size_t) band] = { b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 };
}

void MasterBus::runEqualiser(float* left, float* right, int numSamples) noexcept
{
    if (equaliserIsFlat())
        return;

    for (int start = 0; start < numSamples; start += gainBlockSize)
    {
        moveGains();
        if (equaliserIsFlat())
        {
            for (int band = 0; band < numBands; ++band)
                clearFilterState(band);
            return;
        }

        eqlanes::Section sections[numBands];
        int count = 0;
        for (int band = 0; band < numBands; ++band)
            if (currentGain[(size_t) band] != 0.0)
                sections[count++] = { &coefficients[(size_t) band], &filterState[(size_t) band][0],
                                      &filterState[(size_t) band][1] };
        const int n = std::min(gainBlockSize, numSamples - start);
        if (avx2)
            eqlanes::runSectionsAvx2(left + start, right + start, n, sections, count);
        else
            eqlanes::runSections(left + start, right + start, n, sections, count);
    }
}

void MasterBus::runDynamics(float* left, float* right, int numSamples, float punch, float volumeDb) noexcept
{
    const float v = punch > 0.0f ? std::min(punch, 1.0f) : 0.0f;
    DynamicsSettings settings;
    settings.outputGain = volumeDb > silenceDb ? std::pow(10.0f, volumeDb / 20.0f) / drive : 0.0f;
    // The harder the punch, the closer the compressor gets to limiting above the threshold.
    settings.exponent = 1.0f - 1.0f / (6.0f * v + 1.0f);
    settings.dry = 1.0f - v;
    settings.wet = (1.0f + 0.6f * v) * v;
    if (avx2)
        runDynamicsAvx2(left, right, numSamples, settings);
    else
        runDynamicsPlain(left, right, numSamples, settings);
}

// A chunk at a time: the peaks, the gain targets, the envelope sample by sample, then the delayed
// and driven signal and its saturation, each but the envelope several samples at a time.
inline __attribute__((always_inline)) void MasterBus::dynamicsOf(float* left, float* right, int numSamples,
                                                                 const DynamicsSettings& settings) noexcept
{
    constexpr int chunk = 64;
    static_assert(chunk % 8 == 0, "the saturation takes whole groups of eight");
    // The inputs of the look-ahead, then the chunk's: a sample comes out latencySamples later.
    alignas(32) float held[2][latencySamples + chunk];
    alignas(32) float target[chunk];
    alignas(32) float gain[chunk];
    alignas(32) float driven[2][chunk] {};
    const float exponent = settings.exponent, dry = settings.dry, wet = settings.wet;
    float envelopeNow = envelope;
    std::copy(heldLeft.begin(), heldLeft.end(), held[0]);
    std::copy(heldRight.begin(), heldRight.end(), held[1]);

    for (int start = 0; start < numSamples; start += chunk)
    {
        const int n = std::min(chunk, numSamples - start);
        float* l = left + start;
        float* r = right + start;
        std::copy(l, l + n, held[0] + latencySamples);
        std::copy(r, r + n, held[1] + latencySamples);

        // The gain follows the undelayed signal, so it is already down when the peak comes out.
        // Without punch the target is 1 whatever the peak.
        for (int i = 0; i < n; ++i)
            target[i] = std::max(std::abs(l[i]), std::abs(r[i]));
        if (exponent == 0.0f)
            std::fill(target, target + n, 1.0f);
        else
            gainTargets(target, n, exponent);
        for (int i = 0; i < n; ++i)
        {
            const float k = envelopeNow > target[i] ? attack : release;
            envelopeNow = target[i] + (envelopeNow - target[i]) * k;
            gain[i] = dry + envelopeNow * wet;
        }
        for (int i = 0; i < n; ++i)
        {
            driven[0][i] = drive * held[0][i] * gain[i];
            driven[1][i] = drive * held[1][i] * gain[i];
        }

        tanhTimesGain(driven[0], n, settings.outputGain);
        tanhTimesGain(driven[1], n, settings.outputGain);
        std::copy(driven[0], driven[0] + n, l);
        std::copy(driven[1], driven[1] + n, r);
        std::copy(held[0] + n, held[0] + n + latencySamples, held[0]);
        std::copy(held[1] + n, held[1] + n + latencySamples, held[1]);
    }

    envelope = envelopeNow;
    std::copy(held[0], held[0] + latencySamples, heldLeft.begin());
    std::copy(held[1], held[1] + latencySamples, heldRight.begin());
}

void MasterBus::runDynamicsPlain(float* left, float* right, int numSamples, const DynamicsSettings& settings) noexcept
{
    dynamicsOf(left, right, numSamples, settings);
}

// AVX2 without FMA: the same roundings as the plain build.
__attribute__((target("avx2"))) void MasterBus::runDynamicsAvx2(float* left, float* right, int numSamples,
                                                                const DynamicsSettings& settings) noexcept
{
    dynamicsOf(left, right, numSamples, settings);
}

void MasterBus::process(float* left, float* right, int numSamples, float lowDb, float midDb, float highDb, float punch,
                        float volumeDb) noexcept
{
    if (left == nullptr || right == nullptr || numSamples <= 0)
        return;

    const juce::ScopedNoDenormals noDenormals;
    scrub(left, numSamples);
    scrub(right, numSamples);
    setTargets(lowDb, midDb, highDb);
    if (restOnSilence && holdsNothing() && exactSilence(left, numSamples) && exactSilence(right, numSamples))
    {
        ++blocksRested;
        return;
    }
    runEqualiser(left, right, numSamples);
    runDynamics(left, right, numSamples, punch, volumeDb);
}

void MasterBus::applyMasterToBuffer(float* left, float* right, int numSamples, float lowDb, float midDb, float highDb,
                                    float punch, float volumeDb, double rate) noexcept
{
    if (left == nullptr || right == nullptr || numSamples <= 0)
        return;

    MasterBus bus;
    bus.prepare(rate);
    bus.jumpToGains(lowDb, midDb, highDb);
    bus.process(left, right, numSamples, lowDb, midDb, highDb, punch, volumeDb);

    // The look-ahead holds the last 63 samples back: flush them with silence.
    std::array<float, latencySamples> tailLeft {}, tailRight {};
    bus.process(tailLeft.data(), tailRight.data(), latencySamples, lowDb, midDb, highDb, punch, volumeDb);

    // Output i + 63 belongs to input i: move everything back by the latency.
    const int kept = std::max(0, numSamples - latencySamples);
    std::copy(left + latencySamples, left + latencySamples + kept, left);
    std::copy(right + latencySamples, right + latencySamples + kept, right);
    const int fromTail = latencySamples - (numSamples - kept);
    std::copy(tailLeft.begin() + fromTail, tailLeft.end(), left + kept);
    std::copy(tailRight.begin() + fromTail, tailRight.end(), right + kept);
}
} // namespace quillon

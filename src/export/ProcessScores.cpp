/*
 * Writes score text that repeats, reorders or rescales a pad's audio by giving each event a start,
 * a length and a source position. The rearrangements pick a slice size, shuffle the slice
 * positions with the caller's generator, and in two cases ask a SliceChooser about each slice.
 * Generator and chooser are passed by reference and move on with each score, so the order of calls
 * decides what a later score gets.
 */
#include "export/ProcessScores.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "model/NumberText.h"

namespace quillon::processscore
{
namespace
{
constexpr double minstdRange = 2147483646.0;

// A whole number loses its decimals: 1.0 becomes "1" and 0.5 becomes "0.500000". Below 1e15 the
// cast to 64 bits is exact.
juce::String plain(double value)
{
    return value == std::floor(value) && std::abs(value) < 1.0e15 ? juce::String((juce::int64) value) : fixed(value, 6);
}

juce::String seconds(double beats, double tempo) { return fixed(beats * 60.0 / tempo, 6); }

int roundHalfAway(double v) { return (int) std::round(v); }

// A Fisher-Yates shuffle: slot i swaps with one picked from i to the end, so each slice start
// appears exactly once. The last slot needs no draw.
std::vector<double> shuffledPositions(int count, double slice, std::mt19937& random)
{
    std::vector<double> positions((size_t) std::max(0, count));
    for (int m = 0; m < count; ++m)
        positions[(size_t) m] = m * slice;
    for (int i = 0; i + 1 < count; ++i)
    {
        std::uniform_int_distribution<int> pick(i, count - 1);
        std::swap(positions[(size_t) i], positions[(size_t) pick(random)]);
    }
    return positions;
}

struct Slicing
{
    double slice = 1.0;
    int count = 0;
};

// An amount of 2.4 rounds to index 2, an eighth of a beat, so 4 beats give 32 slices. A non-finite
// amount counts as 0. The sizes are powers of two, so adding them up as start times stays exact.
Slicing slicing(int lengthInBeats, float amount, int maxIndex)
{
    static constexpr double slices[] = { 1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 1.0 };
    const int k = std::clamp(roundHalfAway(std::isfinite(amount) ? amount : 0.0f), 0, maxIndex);
    Slicing s;
    s.slice = slices[k];
    s.count = std::max(0, roundHalfAway(lengthInBeats / s.slice));
    return s;
}

juce::String sliceLine(double start, double slice, double sourceBeats, double tempo, const juce::String& extra)
{
    juce::String line = "i 1 " + fixed(start, 6) + " " + fixed(slice, 6) + " " + seconds(sourceBeats, tempo);
    if (extra.isNotEmpty())
        line << " " << extra;
    return line + "\n";
}
} // namespace

// The largest state times 48271 is about 1.04e14, hence the 64-bit state. The modulus is prime, so
// a state that starts at 1 never reaches 0, where it would stick.
uint32_t SliceChooser::next()
{
    state = (state * 48271u) % 2147483647u;
    return (uint32_t) state;
}

bool SliceChooser::choose(float factor)
{
    const double x1 = next(), x2 = next();
    // The first draw is the low digit and the second the high digit of a number in base
    // 2147483646, which puts u between 0 and just below 1. A new chooser draws 48271 and
    // 182605794, so u is about 0.0850 and k is 8: chosen at a factor of 0.3, where the threshold
    // is 30.
    double u = ((x1 - 1.0) + (x2 - 1.0) * minstdRange) / (minstdRange * minstdRange);
    u = low + (high - low) * u;
    const auto k = (int) std::nearbyint((scale - 1) * u);
    const float scaled = (float) scale * factor;
    const int threshold = std::min(scale, std::max(minimum, (int) std::nearbyint(scaled)));
    return k < threshold;
}

juce::String fixed(double value, int decimals) { return numbertext::formatFixed(value, decimals); }

juce::String noteLine(double start, double duration, double p4, double p5, double sourceBeats, double p7, double tempo)
{
    return "i 1 " + fixed(start, 6) + " " + fixed(duration, 6) + " " + fixed(p4, 6) + " " + fixed(p5, 6) + " "
           + seconds(sourceBeats, tempo) + " " + plain(p7) + "\n";
}

juce::String plainNoteLine(double start, double duration, double sourceBeats, double tempo)
{
    return noteLine(start, duration, 1.0, 1.0, sourceBeats, 0.0, tempo);
}

juce::String plainScore(int n) { return "i 1 0 " + juce::String(n) + "\n"; }

juce::String amountScore(int n, float amount) { return "i 1 0 " + juce::String(n) + " " + fixed(amount, 4) + "\n"; }

juce::String cappedAmountScore(int n, float amount) { return amountScore(n, amount > 0.999f ? 0.999f : amount); }

juce::String amountAndTempoScore(int n, float amount, double tempo)
{
    return "i 1 0 " + juce::String(n) + " " + fixed(amount, 4) + " " + fixed(tempo, 4) + "\n";
}

juce::String gainScore(int n, double gain) { return "i 1 0 " + juce::String(n) + " " + fixed(gain, 6) + "\n"; }

double normalisationGain(float amountDb, juce::AudioFormatManager& formats, const juce::File& file)
{
    const float target = std::pow(10.0f, amountDb / 20.0f);
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));
    if (reader == nullptr)
        return 1.0;

    const auto frames = (int) std::clamp<juce::int64>(reader->lengthInSamples, 0, std::numeric_limits<int>::max());
    juce::AudioBuffer<float> audio((int) std::max(1u, reader->numChannels), frames);
    audio.clear();
    if (frames > 0)
        reader->read(&audio, 0, frames, 0, true, true);

    float peak = 0.0f;
    if (! audio.hasBeenCleared())
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            peak = std::max(peak, audio.getMagnitude(ch, 0, frames));
    if (! (peak > 0.0f))
        return 1.0;
    // At 0 dB a peak of 0.5 gives 2, while a peak of 0.05 would give 20 and is held at 15.849.
    return std::min((double) (target / peak), 15.849);
}

juce::String stutterScore(int n, float amount, double tempo)
{
    static constexpr int repeats[] = { 2, 3, 4, 6, 8 };
    // The amount is truncated, not rounded: 2.9 gives index 2 and four repeats per beat.
    const int i = std::clamp((int) (std::isfinite(amount) ? std::max(0.0f, amount) : 0.0f), 0, 4);
    const int r = repeats[i];
    juce::String score;
    for (int b = 0; b < n; ++b)
        for (int j = 0; j < r; ++j)
        {
            const float start = (float) b + (float) j / (float) r;
            const float length = 1.0f / (float) r;
            // Four repeats get the levels 1.0, 0.9, 0.8 and 0.7; two or three repeats stay at full
            // level.
            const float level = i <= 1 ? 1.0f : 1.0f - 0.3f * (float) j / (float) (r - 1);
            const float source = (float) b * 60.0f / (float) tempo;
            score << "i 1 " << fixed(start, 6) << " " << fixed(length, 6) << " " << fixed(level, 4) << " 1.0 "
                  << fixed(source, 6) << " 0\n";
        }
    return score;
}

juce::String rearrangeScore(int n, float amount, double tempo, std::mt19937& random)
{
    const auto s = slicing(n, amount, 5);
    const auto positions = shuffledPositions(s.count, s.slice, random);
    juce::String score;
    double start = 0.0;
    for (int m = 0; m < s.count; ++m, start += s.slice)
        score << sliceLine(start, s.slice, positions[(size_t) m], tempo, {});
    return score;
}

namespace
{
// The rearrangement with one choice per slice; `chosenSource` and `mark` say what a chosen
// slice reads and writes in its fifth field.
template <typename Chosen>
juce::String choosingRearrangeScore(int n, float amount, double tempo, std::mt19937& random, SliceChooser& chooser,
                                    float factor, Chosen&& chosenSource, const char* mark)
{
    const auto s = slicing(n, amount, 4);
    const auto positions = shuffledPositions(s.count, s.slice, random);
    juce::String score;
    double start = 0.0;
    for (int m = 0; m < s.count; ++m, start += s.slice)
    {
        // One choice is drawn per slice whatever its outcome, so 8 slices move the chooser on by
        // 16 draws.
        const bool chosen = chooser.choose(factor);
        const double p = positions[(size_t) m];
        score << sliceLine(start, s.slice, chosen ? chosenSource(p, s.slice) : p, tempo, chosen ? mark : "1.000000");
    }
    return score;
}
} // namespace

// A chosen slice names its end as the source: a quarter-beat slice from beat 1.5 is written with
// the time of beat 1.75 and -1.
juce::String shiftedRearrangeScore(int n, float amount, double tempo, std::mt19937& random, SliceChooser& chooser)
{
    return choosingRearrangeScore(
        n, amount, tempo, random, chooser, 0.3f, [](double p, double slice) { return p + slice; }, "-1.000000");
}

juce::String markedRearrangeScore(int n, float amount, double tempo, std::mt19937& random, SliceChooser& chooser)
{
    return choosingRearrangeScore(
        n, amount, tempo, random, chooser, 0.2f, [](double p, double) { return p; }, "0.500000");
}

// The intervals are 1, q, q squared and so on, with q found by bisection. Their sum runs from 1 at
// q = 0 to nearly 64, so `total` has to lie between those to be met. A total of 8 gives q just
// above 0.875.
juce::String geometricRepeats(bool reverse, double start, double total, double sourceBeats, double tempo)
{
    constexpr int count = 64;
    auto sum = [](double q) {
        double s = 0.0, p = 1.0;
        for (int i = 0; i < count; ++i, p *= q)
            s += p;
        return s;
    };
    double lo = 0.0, hi = 0.9999999999;
    for (int i = 0; i < 64; ++i)
    {
        const double mid = 0.5 * (lo + hi);
        (sum(mid) < total ? lo : hi) = mid;
    }
    const double q = 0.5 * (lo + hi);

    std::vector<double> intervals(count);
    double p = 1.0;
    for (int i = 0; i < count; ++i, p *= q)
        intervals[(size_t) i] = p;
    if (reverse)
        std::reverse(intervals.begin(), intervals.end());

    juce::String score;
    for (const double d : intervals)
    {
        // Each repeat sounds for nine tenths of its interval, and the next one starts after the
        // whole of it.
        score << plainNoteLine(start, 0.9 * d, sourceBeats, tempo);
        start += d;
    }
    return score;
}

juce::String bounceScore(int n, double tempo)
{
    const double h = n / 2.0;
    return plainNoteLine(0.0, h, 0.0, tempo) + geometricRepeats(false, h, h, h, tempo);
}

juce::String reverseBounceScore(int n, double tempo)
{
    const double h = n / 2.0;
    return geometricRepeats(true, 0.0, h, 0.0, tempo) + plainNoteLine(h, h, h, tempo);
}

juce::String buildUpScore(double tempo)
{
    // Sixteen repeats each of 1/2, 1/4 and 1/8 beat take 8, 4 and 2 beats, so these parts start at
    // 16, 24 and 28, and the 32 repeats of 1/16 beat run from 30 to 32. They all read the source's
    // start.
    juce::String score = noteLine(0.0, 16.0, 0.85, 1.0, 0.0, 0.0, tempo);
    for (int k = 0; k < 16; ++k)
        score << noteLine(16.0 + 0.5 * k, 0.5, 0.85, 1.0, 0.0, 0.0, tempo);
    for (int k = 0; k < 16; ++k)
        score << noteLine(24.0 + 0.25 * k, 0.25, 0.9, 1.0, 0.0, 0.0, tempo);
    for (int k = 0; k < 16; ++k)
        score << noteLine(28.0 + 0.125 * k, 0.125, 0.85, 1.0, 0.0, 0.0, tempo);
    for (int k = 0; k < 32; ++k)
    {
        // The level falls from 0.9 to 0.3 at k = 16, then climbs back to 0.9 at k = 31.
        const double level = k <= 16 ? 0.9 - 0.6 * k / 16.0 : 0.3 + 0.6 * (k - 16) / 15.0;
        score << noteLine(30.0 + 0.0625 * k, 0.0625, level, 1.0, 0.0, 0.0, tempo);
    }
    return score;
}

juce::String comboScore(double tempo)
{
    juce::String score = noteLine(0.0, 16.0, 1.0, 1.0, 0.0, 0.0, tempo);
    for (int b = 16; b <= 23; ++b)
        score << noteLine(b, 0.75, 1.0, 1.0, 16.0, b % 2 == 0 ? 1.0 : 0.0, tempo);
    for (int k = 0; k < 8; ++k)
        score << noteLine(24.0 + 0.5 * k, k == 7 ? 0.5 : 0.25, k % 2 == 0 ? 0.9 : 0.6, 1.0, 24.0, 0.0, tempo);
    for (int k = 0; k < 8; ++k)
        score << noteLine(28.0 + 0.25 * k, 0.25, 1.0, 1.0, 28.0, 0.0, tempo);
    for (int k = 0; k < 8; ++k)
    {
        // By k = 7 the factor is about 0.637, so p4 falls from 0.9 to about 0.573 and p5 from 1 to
        // 0.637.
        const double fall = std::pow(0.9375, k);
        score << noteLine(30.0 + 0.125 * k, 0.0625, 0.9 * fall, fall, 30.0, 0.0, tempo);
    }
    score << noteLine(31.0, 1.0, 0.9, 0.5, 31.0, 1.0, tempo);
    return score;
}
} // namespace quillon::processscore

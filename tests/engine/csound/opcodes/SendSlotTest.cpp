#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/csound/opcodes/SendSlot.h"

namespace quillon::test::sendslot
{
using dsp::FdnReverb;
using dsp::SendSlot;
using dsp::SlotDelay;

namespace
{
constexpr double rate = 48000.0;
constexpr int period = 32;
constexpr double tempo = 120.0;

// A sine table laid out as the engine's oscillators read it: 4096 points and a guard point.
struct SineTable
{
    std::vector<double> points;
    SlotDelay::Sine sine;

    SineTable() : points(4097)
    {
        for (size_t i = 0; i < points.size(); ++i)
            points[i] = std::sin(2.0 * M_PI * (double) i / 4096.0);
        sine = { points.data(), 16, 0xffff, 1.0 / 65536.0 };
    }
};

// Decaying noisy hits every 0.3 s, different on each side.
struct Hits
{
    static constexpr int length = 14400;
    std::vector<double> side[2];

    Hits()
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < length; ++i)
            {
                const double t = i / rate;
                const double noise = std::sin(i * 12.9898 + c * 78.233 + std::sin(i * 0.017) * 437.0);
                side[c].push_back(std::exp(-t * 12.0)
                                  * (0.5 * std::sin(2.0 * M_PI * (110.0 + 40 * c) * t) + 0.4 * noise));
            }
    }
};
const Hits hits;

struct Slot
{
    std::vector<double> memory = std::vector<double>((size_t) SendSlot::memoryNeeded(rate), 0.0);
    SendSlot slot;
    long frame = 0;

    void play(double type, double a, double b, double* outL, double* outR)
    {
        double inL[period], inR[period];
        for (int i = 0; i < period; ++i, ++frame)
        {
            inL[i] = hits.side[0][(size_t) (frame % Hits::length)];
            inR[i] = hits.side[1][(size_t) (frame % Hits::length)];
        }
        slot.process(inL, inR, outL, outR, period, type, a, b, tempo);
    }

    // The memory the slot's lines share among its types: what the type before left there.
    double* lines() { return slot.shared; }
    const size_t linesSize = (size_t) (SendSlot::memoryNeeded(rate) - FdnReverb::memoryNeeded(rate));
};
} // namespace

// A slot changing its type finds the lines of the type before in its memory. The new type must
// sound as from cleared lines, yet its start may not clear megabytes on the audio thread: what the
// period of the start writes into the lines stays within the short lines of Wider and Plate (a
// few thousand values) plus the period's own samples.
TEST(SendSlot, AStartSoundsAsFromClearedLinesWithoutClearingThem)
{
    struct Case
    {
        const char* name;
        double before, after, a, b;
    };
    const Case cases[] = {
        { "Delay, its longest time", 10, 2, 0.9, 8.0 },
        { "Tape echo", 10, 4, 0.8, 7.5 },
        { "Reverse, its longest window", 2, 10, 0.8, 4.0 },
        { "Flanger", 10, 9, 0.3, 0.9 },
        { "Resonator, its longest loop", 10, 7, 5.0, 0.99 },
        { "Chorus", 10, 8, 2.0, 1.0 },
        { "Ensemble", 10, 12, 1.0, 9000 },
        { "Wider", 10, 11, 0.8, 9000 },
        { "Plate", 10, 13, 0.7, 6000 },
    };
    constexpr size_t mostWrittenAtStart = 4096;
    const SineTable table;
    const double garbage = std::numeric_limits<double>::quiet_NaN();

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Slot left, cleared;
        for (auto* s : { &left, &cleared })
            s->slot.reset(c.before, rate, rate / period, period, table.sine, s->memory.data());
        double outL[period], outR[period], clearedL[period], clearedR[period];
        for (int p = 0; p < (int) (rate / period); ++p)
        {
            left.play(c.before, c.a, c.b, outL, outR);
            cleared.play(c.before, c.a, c.b, clearedL, clearedR);
        }
        // Whatever the type before left: nothing the new type may ever take into its sound.
        std::fill_n(left.lines(), left.linesSize, garbage);
        std::fill_n(cleared.lines(), cleared.linesSize, 0.0);

        bool started = false;
        size_t differing = 0;
        double loudest = 0.0;
        for (int p = 0; p < (int) (5 * rate / period); ++p)
        {
            left.play(c.after, c.a, c.b, outL, outR);
            cleared.play(c.after, c.a, c.b, clearedL, clearedR);
            if (! started && left.slot.type == c.after)
            {
                started = true;
                size_t written = 0;
                for (size_t i = 0; i < left.linesSize; ++i)
                    written += std::isnan(left.lines()[i]) ? 0 : 1;
                EXPECT_LE(written, mostWrittenAtStart);
            }
            // The type before fades out through its own lines first: only the new type's sound counts.
            if (! started)
                continue;
            differing +=
                std::memcmp(outL, clearedL, sizeof(outL)) != 0 || std::memcmp(outR, clearedR, sizeof(outR)) != 0;
            for (int i = 0; i < period; ++i)
                loudest = std::max(loudest, std::abs(clearedL[i]) + std::abs(clearedR[i]));
        }
        EXPECT_TRUE(started);
        EXPECT_EQ(differing, 0u) << "periods";
        EXPECT_GT(loudest, 0.01) << "too quiet to compare";
    }
}
} // namespace quillon::test::sendslot

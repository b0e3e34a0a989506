#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/csound/opcodes/FdnReverb.h"

using quillon::dsp::FdnReverb;

namespace
{
constexpr double rate = 44100.0;
constexpr int block = 32;

struct Output
{
    std::vector<double> left, right;

    double energy(double from, double to, bool highBand = false) const
    {
        double sum = 0.0;
        for (auto i = std::max<std::size_t>(1, (std::size_t)(from * rate)); i < (std::size_t)(to * rate); ++i)
            sum += highBand ? std::pow(left[i] - left[i - 1], 2) + std::pow(right[i] - right[i - 1], 2)
                            : left[i] * left[i] + right[i] * right[i];
        return sum;
    }

    double peak(double from, double to) const
    {
        double p = 0.0;
        for (auto i = (std::size_t)(from * rate); i < (std::size_t)(to * rate); ++i)
            p = std::max(p, std::max(std::abs(left[i]), std::abs(right[i])));
        return p;
    }

    // Schroeder backward integration: seconds until the remaining energy falls 5 to 25 dB, times 3.
    double decaySeconds() const
    {
        std::vector<double> remaining(left.size() + 1, 0.0);
        for (auto i = left.size(); i-- > 0;)
            remaining[i] = remaining[i + 1] + left[i] * left[i] + right[i] * right[i];
        const auto crossing = [&](double db) {
            for (std::size_t i = 0; i < left.size(); ++i)
                if (remaining[i] < remaining[0] * std::pow(10.0, -db / 10.0))
                    return (double) i / rate;
            return (double) left.size() / rate;
        };
        return (crossing(25.0) - crossing(5.0)) * 3.0;
    }
};

// A reverb over its own memory, run in engine-sized blocks. Its memory starts zeroed, as the
// engine's fresh allocations do, so the first reset is told so and does not clear it again.
struct Rig
{
    std::vector<double> memory;
    FdnReverb reverb;

    explicit Rig(int kind) : memory((std::size_t) FdnReverb::memoryNeeded(rate), 0.0)
    {
        reverb.reset(kind, rate, memory.data(), true);
    }

    void reset(int kind) { reverb.reset(kind, rate, memory.data()); }

    Output run(double seconds, double feedback, double cutoff, const std::function<double(int, int)>& input)
    {
        const int frames = (int) (seconds * rate);
        Output out { std::vector<double>((std::size_t) frames), std::vector<double>((std::size_t) frames) };
        double inL[block], inR[block];
        for (int start = 0; start < frames; start += block)
        {
            const int n = std::min(block, frames - start);
            for (int f = 0; f < n; ++f)
            {
                inL[f] = input(start + f, 0);
                inR[f] = input(start + f, 1);
            }
            reverb.process(inL, inR, out.left.data() + start, out.right.data() + start, n, feedback, cutoff);
        }
        return out;
    }
};

double impulse(int frame, int) { return frame == 0 ? 1.0 : 0.0; }

// A fixed pseudo-random sequence in -1..1, different per side.
double noise(int frame, int side)
{
    auto x = (unsigned) frame * 2654435761u + (unsigned) side * 40503u + 12345u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return (double) (x & 0xffffu) / 32767.5 - 1.0;
}

// A 10 ms noise burst, as a short hit.
double noiseBurst(int frame, int side) { return frame < 441 ? noise(frame, side) : 0.0; }

const char* nameOf(int kind) { return kind == FdnReverb::hall ? "hall" : "room"; }
} // namespace

TEST(FdnReverb, DecayGrowsWithFeedbackToTheTimeItStandsFor)
{
    // Hall times are those the send reverbs had before (Csound's reverbsc at the same feedback
    // and a 10 kHz cutoff, 9 kHz at 0.98); room times those of the orchestra's four-line room
    // network at the damping its slot uses.
    struct Point
    {
        double feedback, cutoff, seconds;
    };
    struct Case
    {
        int kind;
        std::vector<Point> points;
    };
    const Case cases[] = {
        { FdnReverb::hall,
          { { 0.6, 10000, 0.91 },
            { 0.85, 10000, 2.63 },
            { 0.93, 10000, 5.8 },
            { 0.97, 10000, 13.6 },
            { 0.98, 9000, 20.3 } } },
        { FdnReverb::room, { { 0.5, 5200, 0.6 }, { 0.71, 5200, 1.19 }, { 0.92, 5200, 4.84 }, { 0.97, 12000, 13.3 } } },
    };
    for (const auto& c : cases)
    {
        double previous = 0.0;
        for (const auto& p : c.points)
        {
            SCOPED_TRACE(testing::Message() << nameOf(c.kind) << " feedback " << p.feedback);
            Rig rig(c.kind);
            const auto out = rig.run(p.seconds * 0.7 + 0.5, p.feedback, p.cutoff, impulse);
            const auto decay = out.decaySeconds();
            EXPECT_NEAR(decay, p.seconds, p.seconds * 0.2);
            EXPECT_GT(decay, previous * 1.3);
            previous = decay;
        }
    }
}

TEST(FdnReverb, AHigherCutoffKeepsMoreOfTheHighsInTheTail)
{
    struct Case
    {
        int kind;
        double feedback;
    };
    for (const auto& c : { Case { FdnReverb::hall, 0.9 }, Case { FdnReverb::room, 0.8 } })
    {
        double previousShare = 0.0;
        for (const double cutoff : { 1500.0, 4000.0, 9000.0, 16000.0 })
        {
            SCOPED_TRACE(testing::Message() << nameOf(c.kind) << " cutoff " << cutoff);
            Rig rig(c.kind);
            const auto out = rig.run(1.0, c.feedback, cutoff, noiseBurst);
            const double share = out.energy(0.3, 1.0, true) / out.energy(0.3, 1.0);
            EXPECT_GT(share, previousShare * 1.3);
            previousShare = share;
        }
    }
}

TEST(FdnReverb, AMonoImpulseGivesAWideTail)
{
    for (const int kind : { (int) FdnReverb::hall, (int) FdnReverb::room })
    {
        SCOPED_TRACE(nameOf(kind));
        Rig rig(kind);
        const auto out = rig.run(1.5, 0.85, 10000, impulse);
        double lr = 0.0, ll = 0.0, rr = 0.0;
        for (auto i = (std::size_t)(0.05 * rate); i < out.left.size(); ++i)
        {
            lr += out.left[i] * out.right[i];
            ll += out.left[i] * out.left[i];
            rr += out.right[i] * out.right[i];
        }
        ASSERT_GT(ll, 1e-3);
        // Both sides carry the tail equally, far from the same signal (the bass stays in phase).
        EXPECT_NEAR(rr / ll, 1.0, 0.25);
        EXPECT_LT(std::abs(lr / std::sqrt(ll * rr)), 0.4);
    }
}

TEST(FdnReverb, LoudNoiseAtTheHighestFeedbackSettlesInsteadOfRunningAway)
{
    struct Case
    {
        int kind;
        double feedback, cutoff;
    };
    const Case cases[] = { { FdnReverb::hall, 0.98, 9000 },
                           { FdnReverb::hall, 0.999, 20000 },
                           { FdnReverb::room, 0.97, 12000 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << nameOf(c.kind) << " feedback " << c.feedback);
        Rig rig(c.kind);
        const auto out = rig.run(30.0, c.feedback, c.cutoff, noise);
        bool finite = true;
        for (std::size_t i = 0; i < out.left.size(); ++i)
            finite = finite && std::isfinite(out.left[i]) && std::isfinite(out.right[i]);
        ASSERT_TRUE(finite);
        // The level still rising at the end would be a runaway; the 0.999 hall fills for longer.
        const double settled = out.energy(20.0, 25.0), last = out.energy(25.0, 30.0);
        EXPECT_LT(last, settled * (c.feedback > 0.99 ? 1.5 : 1.1));
        EXPECT_LT(out.peak(0.0, 30.0), 60.0);
    }
}

TEST(FdnReverb, TheTailEndsInExactSilenceAndAResetForgetsEverything)
{
    struct Case
    {
        int kind;
        double feedback, seconds;
    };
    const Case cases[] = { { FdnReverb::hall, 0.85, 12.0 }, { FdnReverb::room, 0.8, 8.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(nameOf(c.kind));
        Rig rig(c.kind);
        // Silence in from the start is silence out.
        const auto before = rig.run(0.5, c.feedback, 8000, [](int, int) { return 0.0; });
        EXPECT_EQ(before.peak(0.0, 0.5), 0.0);

        const auto tail = rig.run(c.seconds, c.feedback, 8000, noiseBurst);
        EXPECT_GT(tail.peak(0.5, 1.0), 1e-3);
        EXPECT_EQ(tail.peak(c.seconds - 1.0, c.seconds), 0.0);

        // After ringing, a reset gives the same response as a fresh instance on zeroed memory.
        rig.run(1.0, c.feedback, 8000, noise);
        rig.reset(c.kind);
        const auto again = rig.run(1.0, c.feedback, 8000, noiseBurst);
        Rig fresh(c.kind);
        const auto first = fresh.run(1.0, c.feedback, 8000, noiseBurst);
        EXPECT_EQ(again.left, first.left);
        EXPECT_EQ(again.right, first.right);
    }
}

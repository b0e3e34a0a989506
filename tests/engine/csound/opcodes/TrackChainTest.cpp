#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/csound/opcodes/TrackChain.h"

namespace
{
using quillon::dsp::TrackChain;
using quillon::dsp::TrackChainSettings;

constexpr double sampleRate = 44100.0;
constexpr int period = 32;

// A loud, noisy test signal, different per seed, so drive, crush and the filters all work on it.
std::vector<double> signal(int frames, double seed)
{
    std::vector<double> out((size_t) frames);
    for (int i = 0; i < frames; ++i)
        out[(size_t) i] = 1.4 * std::sin(i * 0.031 * seed) + 0.5 * std::sin(i * 1.7 + seed * std::sin(i * 0.013));
    return out;
}

TrackChainSettings settingsFor(bool driveOn, int driveMode, bool crushOn, bool filterOn, bool bands)
{
    TrackChainSettings s {};
    s.driveOn = driveOn;
    s.driveMode = driveMode;
    s.pre = 4.0;
    s.norm = 0.6;
    s.even = driveMode == 1 ? 0.2 : 0.0;
    s.crushOn = crushOn;
    s.hold = 2.5;
    s.steps = 64.0;
    s.filterOn = filterOn;
    s.filter.set(0.2, 0.4, 0.2, 1.3, -0.9, 0.5); // a resonant low-pass
    for (int b = 0; b < TrackChainSettings::numBands; ++b)
    {
        s.bandOn[b] = bands && b % 2 == 0;
        s.band[b].set(1.1 + 0.1 * b, -1.7, 0.8, 1.05, -1.7, 0.85);
    }
    return s;
}

// Only sections on: the filter with bit 0 of MASK, the EQ bands with bits 1 to 5.
TrackChainSettings sectionsOnly(int mask)
{
    auto s = settingsFor(false, 0, false, (mask & 1) != 0, false);
    for (int b = 0; b < TrackChainSettings::numBands; ++b)
        s.bandOn[b] = (mask & (2 << b)) != 0;
    return s;
}

using SectionStates = quillon::dsp::BiquadState[1 + TrackChainSettings::numBands];

// Each section that is on over `frames` samples in place, after the one before it.
void eachSectionInTurn(const TrackChainSettings& s, SectionStates& states, double* audio, int frames)
{
    if (s.filterOn)
        states[0].process(s.filter, audio, frames);
    for (int b = 0; b < TrackChainSettings::numBands; ++b)
        if (s.bandOn[b])
            states[1 + b].process(s.band[b], audio, frames);
}

// Runs `frames` frames through `chain` period by period, in place.
void run(TrackChain& chain, const TrackChainSettings& s, std::vector<double>& l, std::vector<double>& r, bool stereo)
{
    for (int start = 0; start + period <= (int) l.size(); start += period)
        chain.process(s, l.data() + start, r.data() + start, period, stereo, false);
}
} // namespace

// Each side of a stereo track is processed as a mono track with that side's signal would be, to the
// last bit, once the right side's fade-in from the left is over; for every stage of the chain.
TEST(TrackChain, EachSideOfAStereoTrackSoundsAsAMonoTrackWithItsSignal)
{
    struct Case
    {
        const char* name;
        bool driveOn;
        int driveMode;
        bool crushOn, filterOn, bands;
    };
    const Case cases[] = {
        { "tape drive", true, 0, false, false, false }, { "tube drive", true, 1, false, false, false },
        { "fuzz drive", true, 2, false, false, false }, { "crush", false, 0, true, false, false },
        { "filter", false, 0, false, true, false },     { "EQ bands", false, 0, false, false, true },
        { "everything", true, 1, true, true, true },
    };
    constexpr int frames = 64 * period;
    const int fadeFrames = (int) (0.006 * sampleRate);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto s = settingsFor(c.driveOn, c.driveMode, c.crushOn, c.filterOn, c.bands);

        TrackChain stereo;
        stereo.reset(sampleRate);
        auto left = signal(frames, 1.0), right = signal(frames, 2.3);
        run(stereo, s, left, right, true);

        for (int side = 0; side < 2; ++side)
        {
            SCOPED_TRACE(side == 0 ? "left" : "right");
            TrackChain mono;
            mono.reset(sampleRate);
            auto alone = signal(frames, side == 0 ? 1.0 : 2.3), copy = alone;
            run(mono, s, alone, copy, false);
            const auto& heard = side == 0 ? left : right;
            for (int i = side == 0 ? 0 : fadeFrames; i < frames; ++i)
                ASSERT_EQ(heard[(size_t) i], alone[(size_t) i]) << "frame " << i;
        }
    }
}

// The filter and the EQ bands run sample by sample through all sections that are on: the values
// must be those of each section run over the whole period after the one before it, for any set of
// sections, mono and stereo, as the periods follow one another.
TEST(TrackChain, TheSectionsTogetherGiveEachSectionInTurn)
{
    constexpr int frames = 16 * period;
    for (int mask = 1; mask < 64; ++mask)
    {
        SCOPED_TRACE("sections " + std::to_string(mask));
        const auto s = sectionsOnly(mask);
        for (const bool stereo : { false, true })
        {
            TrackChain chain;
            chain.reset(sampleRate);
            auto left = signal(frames, 1.0), right = signal(frames, stereo ? 2.3 : 1.0);
            // The right side starts stereo at rest: run one period first so that the fade is over.
            run(chain, s, left, right, stereo);
            left = signal(frames, 1.0), right = signal(frames, stereo ? 2.3 : 1.0);
            run(chain, s, left, right, stereo);

            // The same two passes, section after section over each period.
            SectionStates states[2] {};
            for (int side = 0; side < (stereo ? 2 : 1); ++side)
            {
                std::vector<double> expected;
                for (int pass = 0; pass < 2; ++pass)
                {
                    expected = signal(frames, side == 0 ? 1.0 : 2.3);
                    for (int start = 0; start < frames; start += period)
                        eachSectionInTurn(s, states[side], expected.data() + start, period);
                }
                const auto& heard = side == 0 ? left : right;
                for (int i = 0; i < frames; ++i)
                    ASSERT_EQ(heard[(size_t) i], expected[(size_t) i])
                        << (side == 0 ? "left" : "right") << ", frame " << i;
            }
        }
    }
}

// The same over periods of any length, from none and one sample to more than two periods' worth,
// as a host's split blocks give them: each period must leave every section's state where running
// the sections one after another would.
TEST(TrackChain, TheSectionsGiveEachSectionInTurnOverPeriodsOfAnyLength)
{
    const int lengths[] = { 1, 2, 3, 5, 0, 7, 13, 32, 4, 70, 6, 9, 11 };
    for (int mask = 1; mask < 64; ++mask)
    {
        SCOPED_TRACE("sections " + std::to_string(mask));
        const auto s = sectionsOnly(mask);
        for (const bool stereo : { false, true })
        {
            SCOPED_TRACE(stereo ? "stereo" : "mono");
            TrackChain chain;
            chain.reset(sampleRate);
            // The right side starts stereo at rest and fades in: run long enough for the fade to end.
            auto left = signal(period * 16, 1.0), right = signal(period * 16, stereo ? 2.3 : 1.0);
            run(chain, s, left, right, stereo);

            SectionStates states[2] {};
            for (int side = 0; side < 2; ++side)
            {
                auto expected = signal(period * 16, side == 0 ? 1.0 : (stereo ? 2.3 : 1.0));
                for (int start = 0; start < period * 16; start += period)
                    eachSectionInTurn(s, states[side], expected.data() + start, period);
            }

            const auto input = signal(400, 3.1);
            int start = 0;
            for (int p = 0; p < 26; ++p)
            {
                const int frames = lengths[p % 13];
                std::vector<double> heard[2], expected[2];
                for (int side = 0; side < 2; ++side)
                {
                    heard[side].assign(input.begin() + start, input.begin() + start + frames);
                    expected[side] = heard[side];
                    eachSectionInTurn(s, states[side], expected[side].data(), frames);
                }
                chain.process(s, heard[0].data(), heard[1].data(), frames, stereo, false);
                for (int side = 0; side < 2; ++side)
                    for (int i = 0; i < frames; ++i)
                        ASSERT_EQ(heard[side][(size_t) i], expected[side][(size_t) i])
                            << "period " << p << " of " << frames << (side == 0 ? ", left" : ", right") << ", frame "
                            << i;
                start += frames;
            }
        }
    }
}

// Bit crush holds a sample every `hold` samples (a fractional period) and rounds it to `steps` per
// unit: the values must be exactly those of that rule applied sample by sample across the periods,
// with holds that do and do not divide the period, that span several periods or are under a
// sample, and steps coarse and fine.
TEST(TrackChain, CrushHoldsAndRoundsEachSampleAsTheRuleSays)
{
    struct Case
    {
        double hold, steps;
    };
    const Case cases[] = { { 1.0, 64.0 }, { 2.37, 64.0 },  { 7.9, 4.0 }, { 32.0, 1000.0 },
                           { 1.5, 2.0 },  { 100.3, 16.0 }, { 0.4, 64.0 } };
    constexpr int frames = 24 * period;
    const int fadeFrames = (int) (0.006 * sampleRate);
    for (const auto& c : cases)
    {
        SCOPED_TRACE("hold " + std::to_string(c.hold) + ", steps " + std::to_string(c.steps));
        auto s = settingsFor(false, 0, true, false, false);
        s.hold = c.hold;
        s.steps = c.steps;

        for (const bool stereo : { false, true })
        {
            SCOPED_TRACE(stereo ? "stereo" : "mono");
            TrackChain chain;
            chain.reset(sampleRate);
            auto left = signal(frames, 1.0), right = signal(frames, stereo ? 2.3 : 1.0);
            run(chain, s, left, right, stereo);

            for (int side = 0; side < (stereo ? 2 : 1); ++side)
            {
                const auto input = signal(frames, side == 0 ? 1.0 : 2.3);
                double index = 0.0, held = 0.0;
                long count = 0;
                const auto& heard = side == 0 ? left : right;
                for (int i = 0; i < frames; ++i, ++count)
                {
                    if (index < (double) count)
                    {
                        index += c.hold;
                        held = input[(size_t) i];
                    }
                    const double expected = std::round(held * c.steps) * (1.0 / c.steps);
                    if (side == 0 || i >= fadeFrames)
                    {
                        ASSERT_EQ(heard[(size_t) i], expected) << (side == 0 ? "left" : "right") << ", frame " << i;
                    }
                }
            }
        }
    }
}

// Where the processor has AVX2 the chain runs a build of its loops for it: that build must give the
// plain build's values to the bit (a fused multiply-add, for one, would not), for every stage and set
// of sections, mono, stereo and switching between them, over periods of any length.
TEST(TrackChain, TheAvx2BuildGivesThePlainBuildsValues)
{
    if (! TrackChain::avx2Available())
        GTEST_SKIP() << "this processor has no AVX2";
    for (int mask = 0; mask < 64; ++mask)
    {
        SCOPED_TRACE("sections " + std::to_string(mask));
        const int driveMode = mask % 4; // 3: drive off
        auto s = settingsFor(driveMode < 3, driveMode % 3, mask % 3 == 0, (mask & 1) != 0, false);
        for (int b = 0; b < TrackChainSettings::numBands; ++b)
            s.bandOn[b] = (mask & (2 << b)) != 0;

        TrackChain chains[2];
        for (int build = 0; build < 2; ++build)
        {
            chains[build].reset(sampleRate);
            chains[build].avx2 = build == 1;
        }
        const auto left = signal(4096, 1.0), right = signal(4096, 2.3);
        int start = 0;
        for (int p = 0; p < 60; ++p)
        {
            const int frames = p % 7 == 3 ? 1 : (p * 13) % 45;
            const bool stereo = (p / 6) % 2 == 1;
            std::vector<double> out[2][2];
            for (int build = 0; build < 2; ++build)
            {
                out[build][0].assign(left.begin() + start, left.begin() + start + frames);
                out[build][1].assign(right.begin() + start, right.begin() + start + frames);
                chains[build].process(s, out[build][0].data(), out[build][1].data(), frames, stereo, p == 40);
            }
            for (int side = 0; side < 2; ++side)
                for (int i = 0; i < frames; ++i)
                    ASSERT_EQ(out[1][side][(size_t) i], out[0][side][(size_t) i])
                        << "period " << p << (side == 0 ? ", left" : ", right") << ", frame " << i;
            start += frames;
        }
    }
}

// The mixer's AVX2 build adds the same values into the mix, the sends and the tap as the plain
// build, with the pan gains still and moving, any set of sends and periods of any length.
TEST(TrackMixer, TheAvx2BuildAddsThePlainBuildsValues)
{
    if (! TrackChain::avx2Available())
        GTEST_SKIP() << "this processor has no AVX2";
    constexpr int maxFrames = 70, targets = 9;
    for (int sendsOn = 0; sendsOn < 8; ++sendsOn)
    {
        SCOPED_TRACE("sends " + std::to_string(sendsOn));
        quillon::dsp::TrackMixer mixers[2];
        std::vector<double> into[2][targets];
        quillon::dsp::TrackBusTargets to[2];
        for (int build = 0; build < 2; ++build)
        {
            mixers[build].reset();
            mixers[build].avx2 = build == 1;
            for (auto& target : into[build])
                target.assign(maxFrames, 0.1);
            auto* t = into[build];
            to[build] = { t[0].data(),
                          t[1].data(),
                          { t[2].data(), t[4].data(), t[6].data() },
                          { t[3].data(), t[5].data(), t[7].data() },
                          t[8].data() };
        }
        const auto left = signal(maxFrames, 1.0), right = signal(maxFrames, 2.3);
        for (int p = 0; p < 40; ++p)
        {
            const int frames = p % 7 == 3 ? 1 : (p * 13) % maxFrames;
            const double sends[3] = { (sendsOn & 1) != 0 ? 0.3 + 0.01 * p : 0.0, (sendsOn & 2) != 0 ? 0.25 : 0.00005,
                                      (sendsOn & 4) != 0 ? 0.7 - 0.01 * p : 0.0 };
            // The pan stands still for a few periods at a time, then moves.
            const double leftGain = std::cos((p / 4) * 0.3), rightGain = p % 3 == 0 ? 1.0 : std::sin(p * 0.2);
            for (int build = 0; build < 2; ++build)
                mixers[build].mix(left.data(), right.data(), frames, leftGain, rightGain, sends, p % 2 == 0, p == 9,
                                  to[build]);
        }
        for (int t = 0; t < targets; ++t)
            for (int i = 0; i < maxFrames; ++i)
                ASSERT_EQ(into[1][t][(size_t) i], into[0][t][(size_t) i]) << "target " << t << ", frame " << i;
    }
}

// Decoding and re-packing the events of sixteen full pads (12 tracks x 128 steps each): the work of
// a project load and of a flush before a save.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "model/EventPacking.h"
#include "model/Sizes.h"

namespace
{
using quillon::BeatEventV3;

// Packs one block per track, pad by pad, so block i belongs to pad i / kNumTracks and track i %
// kNumTracks.
std::vector<juce::MemoryBlock> makeFullPads()
{
    std::vector<juce::MemoryBlock> blocks;
    for (int pad = 0; pad < quillon::kNumPads; ++pad)
    {
        for (int track = 0; track < quillon::kNumTracks; ++track)
        {
            std::vector<BeatEventV3> events(quillon::kNumSteps);
            for (int step = 0; step < quillon::kNumSteps; ++step)
            {
                auto& e = events[(size_t) step];
                e.step = step;
                // The remainders vary the values but keep them in range: offset 0 to 20, velocity
                // 1 to 127. Step 5 of track 3 gets offset 38 % 21 = 17.
                e.offset = (step * 7 + track) % 21;
                e.velocity = 1 + (step * 13 + pad) % 127;
                e.ratchet = step % 5 == 0;
                // The count cycles through 2, 3 and 4 and is set even on steps whose ratchet is
                // off.
                e.ratchetCount = 2 + step % 3;
            }
            blocks.push_back(quillon::packEventsV3(events));
        }
    }
    return blocks;
}

void decodeSixteenFullPads(benchmark::State& state)
{
    const auto blocks = makeFullPads();
    // Sized to match the blocks from makeFullPads, because the loop below uses the block index
    // here unchecked.
    std::array<std::vector<BeatEventV3>, quillon::kNumPads * quillon::kNumTracks> decoded;
    for (auto _ : state)
    {
        for (size_t i = 0; i < blocks.size(); ++i)
            quillon::unpackEventsV3(blocks[i].getData(), blocks[i].getSize(), decoded[i]);
        benchmark::DoNotOptimize(decoded.data());
    }
    // An item is one event: 16 x 12 x 128 = 24576 per iteration.
    state.SetItemsProcessed(state.iterations() * (int64_t) blocks.size() * quillon::kNumSteps);
}

void repackSixteenFullPads(benchmark::State& state)
{
    const auto blocks = makeFullPads();
    // Decoding happens before the timed loop, so only packing is measured.
    std::vector<std::vector<BeatEventV3>> decoded(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i)
        quillon::unpackEventsV3(blocks[i].getData(), blocks[i].getSize(), decoded[i]);

    for (auto _ : state)
    {
        for (const auto& events : decoded)
        {
            auto block = quillon::packEventsV3(events);
            benchmark::DoNotOptimize(block.getData());
        }
    }
    state.SetItemsProcessed(state.iterations() * (int64_t) decoded.size() * quillon::kNumSteps);
}

void decodeAndRepackSixteenFullPads(benchmark::State& state)
{
    const auto blocks = makeFullPads();
    // One vector takes the blocks in turn, each packed again before the next is decoded, whereas
    // decodeSixteenFullPads gives every block its own.
    std::vector<BeatEventV3> events;
    for (auto _ : state)
    {
        for (const auto& block : blocks)
        {
            quillon::unpackEventsV3(block.getData(), block.getSize(), events);
            auto packed = quillon::packEventsV3(events);
            benchmark::DoNotOptimize(packed.getData());
        }
    }
    // An event counts once here although it is both decoded and packed, so the rate covers the
    // round trip.
    state.SetItemsProcessed(state.iterations() * (int64_t) blocks.size() * quillon::kNumSteps);
}
} // namespace

BENCHMARK(decodeSixteenFullPads);
BENCHMARK(repackSixteenFullPads);
BENCHMARK(decodeAndRepackSixteenFullPads);
BENCHMARK_MAIN();

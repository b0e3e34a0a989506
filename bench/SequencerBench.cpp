// Sequencing one second of audio of a dense pad: twelve tracks with a hit on every step and ratchets
// on every fourth, eight bars at 174 BPM, without the engine (score events are dropped). The last
// case runs the pad at 1e7 BPM, a tempo only a broken host gives: each sample spans about a bar,
// and the bound on hits per block keeps a block's work to what its frames hold.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/sequencer/BeatStore.h"
#include "engine/csound/EngineOutput.h"
#include "engine/sequencer/MIDIEventRenderer.h"
#include "engine/sequencer/Player.h"
#include "engine/sequencer/Transport.h"

namespace
{
using namespace quillon::engine;

class DiscardingEngine : public EngineOutput
{
public:
    int tableFrames(int, int) const noexcept override { return 22050; }
    void sendScoreEvent(const double* pfields, int count) noexcept override
    {
        benchmark::DoNotOptimize(pfields);
        sent += count > 0;
    }
    void markTrackPlaying(int, int, double) noexcept override {}
    int64_t sent = 0;
};

class DiscardingMidi : public Ostrel::MIDIEventRenderer
{
public:
    void renderMidiEvent(const Transport&, const Ostrel::MIDIEvent& e) noexcept override
    {
        benchmark::DoNotOptimize(e);
        ++sent;
    }
    int64_t sent = 0;
};

std::unique_ptr<EventList> denseTrack(int track)
{
    auto list = std::make_unique<EventList>();
    for (int step = 0; step < 128; ++step)
    {
        const int hits = step % 4 == 3 ? 3 : 1;
        for (int k = 0; k < hits; ++k)
        {
            NoteEvent e;
            e.startTick = step * 24000 + k * 8000;
            e.noteOffTick = e.startTick + (hits == 1 ? 23750 : 7750);
            e.endTick = e.startTick + (k == 0 ? 24000 : 8000);
            e.velocity = k == 0 ? 100 : 85;
            e.locks[0] = (uint8_t) ((step + track) % 3 == 0 ? 200 : 0);
            list->push_back(e);
        }
    }
    return list;
}

void sequenceDensePad(benchmark::State& state, bool toMidi, double bpm = 174.0)
{
    BeatStore store(16);
    for (int t = 0; t < quillon::kNumTracks; ++t)
        store.record(0)->tracks[(size_t) t].events = denseTrack(t);

    DiscardingEngine engine;
    DiscardingMidi midi;
    TrackPlaybackSettings settings;
    for (auto& routing : settings.trackMidiRouting)
        routing = toMidi ? 1 : 0;
    settings.chokeGroup[4] = settings.chokeGroup[5] = 1;

    Player player(store, engine, midi, settings);
    Transport transport;
    transport.bpm = bpm;
    player.cueBeat(0, false);

    constexpr int blockSize = 512;
    constexpr int samplesPerSecond = 44100;
    for (auto _ : state)
    {
        for (int done = 0; done < samplesPerSecond; done += blockSize)
        {
            transport.numSamples = (uint32_t) std::min(blockSize, samplesPerSecond - done);
            transport.update(true, false, false);
            player.processBlockStart(transport, true, 0);
            for (uint32_t i = 0; i < transport.numSamples; ++i)
                player.processSample(transport, (int) i);
            transport.finishBlock();
        }
    }

    state.SetItemsProcessed(state.iterations() * samplesPerSecond);
    state.counters["eventsPerSecondOfAudio"] =
        benchmark::Counter((double) (engine.sent + midi.sent) / (double) state.iterations());
}

void BM_SequenceDensePadToEngine(benchmark::State& state) { sequenceDensePad(state, false); }
void BM_SequenceDensePadToMidi(benchmark::State& state) { sequenceDensePad(state, true); }
void BM_SequenceDensePadAtTenMillionBpm(benchmark::State& state) { sequenceDensePad(state, true, 1e7); }
} // namespace

BENCHMARK(BM_SequenceDensePadToEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequenceDensePadToMidi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequenceDensePadAtTenMillionBpm)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

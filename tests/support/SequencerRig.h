#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/sequencer/BeatStore.h"
#include "engine/csound/EngineOutput.h"
#include "engine/sequencer/MIDIEventRenderer.h"
#include "engine/sequencer/Player.h"
#include "engine/commands/PlayerEvent.h"
#include "engine/commands/ResourceRetirer.h"
#include "engine/sequencer/SequencerCommandTarget.h"
#include "engine/sequencer/TrackPlaybackSettings.h"
#include "engine/sequencer/Transport.h"

namespace quillon::test
{
// One score event as the engine received it: the absolute sample at which it was sent, its p-fields
// and the score line they read as.
struct ScoreEventRecord
{
    int64_t sample = 0;
    std::string text;
    std::vector<double> p;

    int instrument() const { return p.empty() ? 0 : (int) p[0]; }
};

struct MidiRecord
{
    int64_t sample = 0; // absolute
    int status = 0;
    int data1 = 0;
    int data2 = 0;
};

// Writes down every score event and layer hold; every table holds `defaultFrames` frames.
class RecordingEngineOutput : public engine::EngineOutput
{
public:
    static constexpr int defaultFrames = 22050;

    int frames[kNumTracks][kNumSampleLayers];
    int64_t currentSample = 0;
    std::vector<ScoreEventRecord> events;
    int marks = 0;

    RecordingEngineOutput();

    int tableFrames(int track, int layer) const noexcept override;
    void sendScoreEvent(const double* pfields, int count) noexcept override;
    void markTrackPlaying(int track, int layer, double seconds) noexcept override;

    std::vector<ScoreEventRecord> withInstrument(int instrument) const;
};

class RecordingMidiRenderer : public Ostrel::MIDIEventRenderer
{
public:
    int64_t blockStart = 0;
    std::vector<MidiRecord> events;

    void renderMidiEvent(const engine::Transport&, const Ostrel::MIDIEvent& event) noexcept override;

    std::vector<MidiRecord> withStatus(int status) const;
};

// A hit at startTick; its note-off falls 250 ticks before the next step, its sound lasts a step.
engine::NoteEvent noteAt(int64_t startTick, int velocity = 100);

// The Player with its beat store, a recording engine and MIDI output, the command target and the
// queues around it, driven block by block as the audio callback drives it.
struct SequencerRig
{
    engine::BeatStore store { kNumPads };
    RecordingEngineOutput engine;
    RecordingMidiRenderer midi;
    engine::TrackPlaybackSettings settings;
    engine::Player player { store, engine, midi, settings };
    engine::Transport transport;
    SpscQueue<EngineCommand> resourceOut { 4, 512 };
    ResourceRetirer retirer { resourceOut };
    SpscQueue<PlayerEvent> playerEvents { 4, 512 };
    engine::SequencerCommandTarget target { store, player, retirer, transport };
    bool engineRunning = true;
    int slotAudioMode = 0;
    int64_t samplesDone = 0;
    // As the audio callback: the samples that only move the position on are taken at once.
    bool skipsQuietSamples = true;

    explicit SequencerRig(double bpm = 120.0);
    ~SequencerRig();

    // Through the command target, as the drain of the command queue would do it.
    void setTrack(int beat, int track, const std::vector<engine::NoteEvent>& events);
    void setLoopLength(int beat, int quarterNotes);
    void cue(int beat);

    // One block on the internal clock.
    void runBlock(int numSamples, bool playing = true);
    // Blocks of blockSize until `total` samples have run in all.
    void runSamples(int64_t total, int blockSize, bool playing = true);
    // One block whose position the host gives.
    void runHostBlock(int numSamples, double startPpq, bool looping = false, double loopStartPpq = 0.0,
                      double loopEndPpq = 0.0);

    // Ticks per sample at the rig's tempo.
    double ticksPerSample() const { return transport.bpm / (transport.sampleRate * 60.0) * 96000.0; }

    // Frees what the audio side retired, as the freeing thread would.
    void freeRetired();

private:
    void runPlayer(int numSamples);
};
} // namespace quillon::test

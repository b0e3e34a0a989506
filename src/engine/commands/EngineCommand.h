#pragma once

#include <climits>
#include <cstdint>
#include <vector>

namespace juce
{
template <typename Type>
class AudioBuffer;
}

namespace quillon
{
struct BeatFXBlock;

namespace engine
{
struct NoteEvent;
struct StepState;
struct TrackRecord;
struct BeatRecord;
struct Snapshot;
} // namespace engine

// The heap objects a command owns, apart from the rest of it: what a retired record waits with
// while the queue to the freeing thread is near full.
struct OwnedObjects
{
    std::vector<engine::StepState>* stepStates = nullptr;
    std::vector<engine::NoteEvent>* events = nullptr;
    std::vector<engine::TrackRecord>* tracks = nullptr;
    engine::Snapshot* snapshot = nullptr;
    engine::BeatRecord* beatRecord = nullptr;
    BeatFXBlock* fxBlock = nullptr;
    juce::AudioBuffer<float>* slotAudio = nullptr;
};

// One record of the command queue to the audio thread, and of the queue that carries replaced objects
// to the freeing thread. Int fields that a kind does not use hold INT_MAX. Pointers own heap objects;
// ownership moves with the record.
struct EngineCommand : OwnedObjects
{
    enum Kind : int32_t
    {
        SetTrackAudible = 0,
        ResetStepStates = 2,
        CueBeat = 3,
        SetBeatLength = 4,
        SetBeatFX = 5,
        SetTrackEvents = 6,
        SetStepEntry = 7,
        MidiNoteOn = 12,
        MidiNoteOff = 13,
        ReplaceSnapshot = 15,
        SetPreparedBeat = 16,
        ScoreText = 17,
        SetSlotAudio = 18,
        EngineStarted = 19,
        numKinds = 20,
    };

    static constexpr int scoreTextSize = 512;

    int32_t kind = INT_MAX;
    uint8_t audible = 0;
    int32_t beat = INT_MAX;
    int32_t length = INT_MAX;
    int32_t track = INT_MAX;
    int32_t stepEntry = INT_MAX;
    int32_t stepCount = INT_MAX;
    int64_t stepValue = INT_MAX;
    int32_t midiChannel = INT_MAX;
    int32_t midiNote = INT_MAX;
    char scoreText[scoreTextSize] = {};
    int32_t slot = INT_MAX;
    double slotAudioRate = 0.0;

    static EngineCommand make(Kind k) noexcept
    {
        EngineCommand c;
        c.kind = k;
        return c;
    }

    // A record that only carries objects to the freeing thread; its kind is never applied.
    static EngineCommand retiring() noexcept { return EngineCommand {}; }

    bool ownsObjects() const noexcept
    {
        return stepStates != nullptr || events != nullptr || tracks != nullptr || snapshot != nullptr
               || beatRecord != nullptr || fxBlock != nullptr || slotAudio != nullptr;
    }

    // Copies text into scoreText, cut so that the terminating NUL fits.
    void setScoreText(const char* text) noexcept;
};

// Deletes every object the record owns and clears its pointers. Never called on the audio thread.
void freeOwnedObjects(EngineCommand& command) noexcept;
} // namespace quillon

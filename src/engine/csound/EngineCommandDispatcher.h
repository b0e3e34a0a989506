#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/commands/EngineCommand.h"
#include "support/SpscQueue.h"

class Csound;

namespace quillon
{
class ResourceRetirer;

// Applies the command queue on the audio thread, in queue order, at the start of every block.
// MIDI notes, score text and the engine-started flag are handled here; commands that change the
// engine's copy of the project go to the Target (the sequencer's owner).
class EngineCommandDispatcher
{
public:
    class Target
    {
    public:
        virtual ~Target() = default;

        // Commands that carry objects: a target that keeps an object clears its pointer in the
        // record; whatever is still set afterwards is retired.
        virtual void setTrackAudible(int track, bool audible) = 0;
        virtual void resetStepStates() = 0;
        virtual void cueBeat(int beat) = 0;
        virtual void setBeatLength(int beat, int lengthInQuarterNotes) = 0;
        virtual void setBeatFX(EngineCommand& command) = 0;
        virtual void setTrackEvents(EngineCommand& command) = 0;
        virtual void setStepEntry(const EngineCommand& command) = 0;
        virtual void replaceSnapshot(EngineCommand& command) = 0;
        virtual void setPreparedBeat(EngineCommand& command) = 0;
        virtual void setSlotAudio(EngineCommand& command) = 0;
    };

    EngineCommandDispatcher(Csound& engine, ResourceRetirer& retirer, Target& target);

    // Audio thread. Empties the queue, however many records it holds.
    void drain(SpscQueue<EngineCommand>& queue, juce::MidiBuffer& midiOut) noexcept;

    void apply(EngineCommand& command, juce::MidiBuffer& midiOut) noexcept;

    static juce::MidiMessage midiMessageFor(const EngineCommand& command) noexcept;

private:
    Csound& engine;
    ResourceRetirer& retirer;
    Target& target;
};
} // namespace quillon

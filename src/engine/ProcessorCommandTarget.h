#pragma once

#include "engine/EngineCommandDispatcher.h"

class QuillonAudioProcessor;

namespace quillon
{
// Where the audio thread applies the commands that change what the processor plays: its rendered
// pad audio here, its player and beat records with the sequencer. A command that changes nothing
// yet has whatever it carries retired by the dispatcher.
class ProcessorCommandTarget : public EngineCommandDispatcher::Target
{
public:
    explicit ProcessorCommandTarget(QuillonAudioProcessor& owner) : processor(owner) {}

    void setTrackAudible(int track, bool audible) override;
    void resetStepStates() override;
    void cueBeat(int beat) override;
    void setBeatLength(int beat, int lengthInQuarterNotes) override;
    void setBeatFX(EngineCommand& command) override;
    void setTrackEvents(EngineCommand& command) override;
    void setStepEntry(const EngineCommand& command) override;
    void replaceSnapshot(EngineCommand& command) override;
    void setPreparedBeat(EngineCommand& command) override;
    void setSlotAudio(EngineCommand& command) override;

private:
    QuillonAudioProcessor& processor;
};
} // namespace quillon

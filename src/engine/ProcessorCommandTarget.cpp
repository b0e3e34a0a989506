#include "engine/ProcessorCommandTarget.h"

#include "engine/QuillonAudioProcessor.h"

namespace quillon
{
// The player and the beat records that these commands change come with the sequencer.
void ProcessorCommandTarget::setTrackAudible(int, bool) {}
void ProcessorCommandTarget::resetStepStates() {}
void ProcessorCommandTarget::cueBeat(int) {}
void ProcessorCommandTarget::setBeatLength(int, int) {}
void ProcessorCommandTarget::setBeatFX(EngineCommand&) {}
void ProcessorCommandTarget::setTrackEvents(EngineCommand&) {}
void ProcessorCommandTarget::setStepEntry(const EngineCommand&) {}
void ProcessorCommandTarget::replaceSnapshot(EngineCommand&) {}
void ProcessorCommandTarget::setPreparedBeat(EngineCommand&) {}

void ProcessorCommandTarget::setSlotAudio(EngineCommand& command)
{
    if (command.slot < 0 || command.slot >= kNumPads)
        return;

    // The record takes the previous buffer back so that the dispatcher retires it.
    const auto slot = (size_t) command.slot;
    auto* previous = processor.slotAudio[slot].release();
    processor.slotAudio[slot].reset(command.slotAudio);
    processor.slotAudioRate[slot] = command.slotAudio != nullptr ? command.slotAudioRate : 0.0;
    command.slotAudio = previous;
}
} // namespace quillon

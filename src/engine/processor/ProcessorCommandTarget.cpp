#include "engine/processor/ProcessorCommandTarget.h"

#include "engine/processor/QuillonAudioProcessor.h"

namespace quillon
{
ProcessorCommandTarget::ProcessorCommandTarget(QuillonAudioProcessor& owner)
    : engine::SequencerCommandTarget(owner.beatStore, owner.player, owner.retirer, owner.transport),
      processor(owner)
{
}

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

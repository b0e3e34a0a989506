/*
 * Passes the owner's sequencer parts to the base class and forwards slot audio to padAudio; the
 * owner must outlive this object.
 */
#include "engine/processor/ProcessorCommandTarget.h"

#include "engine/processor/QuillonAudioProcessor.h"

namespace quillon
{
ProcessorCommandTarget::ProcessorCommandTarget(QuillonAudioProcessor& owner)
    : engine::SequencerCommandTarget(owner.beatStore, owner.player, owner.engineHost.retirer, owner.transport),
      processor(owner)
{
}

void ProcessorCommandTarget::setSlotAudio(EngineCommand& command) { processor.padAudio.setSlotAudio(command); }
} // namespace quillon

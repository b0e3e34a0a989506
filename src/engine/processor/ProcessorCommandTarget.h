#pragma once

#include "engine/sequencer/SequencerCommandTarget.h"

class QuillonAudioProcessor;

namespace quillon
{
// The one place where the audio thread applies the commands that change what the processor plays:
// the sequencer's commands go to its player and beat records, rendered pad audio to PadAudio.
// Whatever a command brings and nobody keeps is retired by the dispatcher.
class ProcessorCommandTarget : public engine::SequencerCommandTarget
{
public:
    // The processor's beat store, player, transport and engine host must already exist.
    explicit ProcessorCommandTarget(QuillonAudioProcessor& owner);

    void setSlotAudio(EngineCommand& command) override;

private:
    QuillonAudioProcessor& processor;
};
} // namespace quillon

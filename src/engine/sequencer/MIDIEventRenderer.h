#pragma once

#include <cstdint>

namespace quillon::engine
{
struct Transport;
}

namespace Ostrel
{
// One MIDI message of the sequencer, at a sample position inside the block being rendered.
struct MIDIEvent
{
    int64_t samplePosition = 0;
    int32_t spare = 0;
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
};

// Where the sequencer's MIDI goes: the processor adds it to the block's MIDI output.
class MIDIEventRenderer
{
public:
    virtual ~MIDIEventRenderer() = default;

    // Audio thread; must not allocate, lock or block.
    virtual void renderMidiEvent(const quillon::engine::Transport& transport, const MIDIEvent& event) noexcept = 0;
};
} // namespace Ostrel

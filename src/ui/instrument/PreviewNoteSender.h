#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/commands/EngineCommand.h"

namespace quillon
{
// Sends the preview notes of an on-screen keyboard to the processor's MIDI output through the
// command queue. A note-on the full queue refuses is dropped; a refused note-off is kept and sent
// again by `retry`, so a previewed note never hangs in the synthesiser it plays.
class PreviewNoteSender
{
public:
    // Queues a command; false when the queue refused it.
    using Push = std::function<bool(EngineCommand&)>;

    explicit PreviewNoteSender(Push push);

    // Sends kept note-offs first, so they never end a note started after them.
    bool noteOn(int channel, int note);
    void noteOff(int channel, int note);

    // Sends the kept note-offs in order, as far as the queue takes them.
    void retry();
    bool hasPending() const noexcept { return ! pending.empty(); }

    static EngineCommand makeNote(EngineCommand::Kind kind, int channel, int note) noexcept;

private:
    Push push;
    std::vector<std::pair<int, int>> pending; // (channel, note)
};
} // namespace quillon

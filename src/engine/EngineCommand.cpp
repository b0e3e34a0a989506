#include "engine/EngineCommand.h"

#include <algorithm>
#include <cstring>

#include <juce_audio_basics/juce_audio_basics.h>

namespace quillon
{
void EngineCommand::setScoreText (const char* text) noexcept
{
    if (text == nullptr)
    {
        scoreText[0] = 0;
        return;
    }

    const auto n = std::min (std::strlen (text), (std::size_t) scoreTextSize - 1);
    std::memcpy (scoreText, text, n);
    scoreText[n] = 0;
}

void freeOwnedObjects (EngineCommand& command) noexcept
{
    // The sequencer's records (step states, note events, track and beat records, snapshots) and the
    // FX block cannot be built before their types exist; each gets its delete here together with
    // its definition.
    jassert (command.stepStates == nullptr && command.events == nullptr && command.tracks == nullptr
             && command.snapshot == nullptr && command.beatRecord == nullptr && command.fxBlock == nullptr);

    delete command.slotAudio;
    command.slotAudio = nullptr;
}
} // namespace quillon

/*
 * Fills a command's fixed-size score text and frees the heap objects that a command carries.
 */
#include "engine/commands/EngineCommand.h"

#include <algorithm>
#include <cstring>

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/commands/BeatRecord.h"
#include "engine/commands/Snapshot.h"
#include "model/BeatFXBlock.h"

namespace quillon
{
void EngineCommand::setScoreText(const char* text) noexcept
{
    // Null counts as empty text, since strlen must not be given a null pointer.
    if (text == nullptr)
    {
        scoreText[0] = 0;
        return;
    }

    // One byte stays free for the NUL: 600 characters are cut to 511, and the NUL goes to index
    // 511.
    const auto n = std::min(std::strlen(text), (std::size_t) scoreTextSize - 1);
    std::memcpy(scoreText, text, n);
    scoreText[n] = 0;
}

void freeOwnedObjects(EngineCommand& command) noexcept
{
    // Deleting a snapshot or a beat record deletes its track records and their event lists with it.
    delete command.stepStates;
    delete command.tracks;
    delete command.events;
    delete command.snapshot;
    delete command.beatRecord;
    delete command.fxBlock;
    delete command.slotAudio;

    // Cleared so that a second call deletes nothing and ownsObjects returns false.
    command.stepStates = nullptr;
    command.tracks = nullptr;
    command.events = nullptr;
    command.snapshot = nullptr;
    command.beatRecord = nullptr;
    command.fxBlock = nullptr;
    command.slotAudio = nullptr;
}
} // namespace quillon

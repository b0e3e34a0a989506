/*
 * Builds MIDI note commands and pushes them through the given callback. A fresh note-off takes the
 * same path as a kept one: it joins the back of one list that is emptied from the front.
 */
#include "ui/instrument/PreviewNoteSender.h"

namespace quillon
{
PreviewNoteSender::PreviewNoteSender(Push pushCommand) : push(std::move(pushCommand)) {}

EngineCommand PreviewNoteSender::makeNote(EngineCommand::Kind kind, int channel, int note) noexcept
{
    auto command = EngineCommand::make(kind);
    command.midiChannel = channel;
    command.midiNote = note;
    return command;
}

bool PreviewNoteSender::noteOn(int channel, int note)
{
    retry();
    auto command = makeNote(EngineCommand::MidiNoteOn, channel, note);
    return push(command);
}

void PreviewNoteSender::noteOff(int channel, int note)
{
    pending.emplace_back(channel, note);
    retry();
}

void PreviewNoteSender::retry()
{
    size_t sent = 0;
    for (; sent < pending.size(); ++sent)
    {
        auto command = makeNote(EngineCommand::MidiNoteOff, pending[sent].first, pending[sent].second);
        if (! push(command))
            break;
    }
    // With three kept and the third refused, sent is 2: the first two go and the third stays in
    // front.
    pending.erase(pending.begin(), pending.begin() + (std::ptrdiff_t) sent);
}
} // namespace quillon

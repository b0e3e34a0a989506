/*
 * Takes command records off a queue in order and carries out each one by its kind: project changes
 * go to the target, MIDI notes into the block's buffer, score text and the running flag to the
 * engine. A record that still owns objects after its case has run goes to the retirer, so that
 * check must stay behind the switch.
 */
#include "engine/csound/EngineCommandDispatcher.h"

#include <cstdio>

#include "engine/csound/Csound.h"
#include "engine/commands/ResourceRetirer.h"

namespace quillon
{
EngineCommandDispatcher::EngineCommandDispatcher(Csound& e, ResourceRetirer& r, Target& t)
    : engine(e), retirer(r), target(t)
{
}

void EngineCommandDispatcher::drain(SpscQueue<EngineCommand>& queue, juce::MidiBuffer& midiOut) noexcept
{
    while (auto* front = queue.peek())
    {
        // Handlers may clear pointers in this copy, and the ownership check in apply then sees
        // what they left.
        EngineCommand command = *front;
        apply(command, midiOut);
        queue.pop();
    }
}

juce::MidiMessage EngineCommandDispatcher::midiMessageFor(const EngineCommand& c) noexcept
{
    const bool on = c.kind == EngineCommand::MidiNoteOn;
    const int channel = juce::jlimit(1, 16, c.midiChannel);
    // The channel fills the low four bits: a note-on for channel 3 gives 0x90 + 2 = 0x92, and
    // channel 0 is clamped to 1.
    const auto status = (on ? 0x90 : 0x80) + (channel - 1);
    return juce::MidiMessage(status, c.midiNote & 0x7F, on ? 90 : 64);
}

void EngineCommandDispatcher::apply(EngineCommand& c, juce::MidiBuffer& midiOut) noexcept
{
    switch ((uint32_t) c.kind)
    {
        case EngineCommand::SetTrackAudible: target.setTrackAudible(c.track, c.audible != 0); break;
        case EngineCommand::ResetStepStates: target.resetStepStates(); break;
        case EngineCommand::CueBeat: target.cueBeat(c.beat); break;
        case EngineCommand::SetBeatLength: target.setBeatLength(c.beat, c.length); break;
        case EngineCommand::SetBeatFX: target.setBeatFX(c); break;
        case EngineCommand::SetTrackEvents: target.setTrackEvents(c); break;
        case EngineCommand::SetStepEntry: target.setStepEntry(c); break;
        case EngineCommand::ReplaceSnapshot: target.replaceSnapshot(c); break;
        case EngineCommand::SetPreparedBeat: target.setPreparedBeat(c); break;
        case EngineCommand::SetSlotAudio: target.setSlotAudio(c); break;

        case EngineCommand::MidiNoteOn:
        case EngineCommand::MidiNoteOff: midiOut.addEvent(midiMessageFor(c), 0); break;

        case EngineCommand::ScoreText:
            // Text that fills the array would have no terminator, so the last byte is given up to
            // keep the engine's read inside it.
            c.scoreText[EngineCommand::scoreTextSize - 1] = 0;
            engine.sendScoreText(c.scoreText);
            break;

        case EngineCommand::EngineStarted:
            // A start that failed leaves the engine alone, whatever the queue says.
            if (engine.isStarted())
                engine.running.store(true, std::memory_order_release);
            break;

        // These kinds do nothing but stay clear of the message below; objects they own are still
        // retired.
        case 1:
        case 8:
        case 9:
        case 10:
        case 11:
        case 14: break;

        default:
            std::fputs("Unhandled case\n", stderr);
            std::fflush(stderr);
            break;
    }

    // Nothing a command owns may leak: what its handler did not keep goes to the freeing thread.
    if (c.ownsObjects())
        retirer.retire(c);
}
} // namespace quillon

/*
 * Turns a pad's events into a one-track MIDI file in the exports folder. writePadMidiFile gathers
 * the unmuted events of the bar range, counted from its first step, buildPadMidiFile makes tempo,
 * time signature and notes of them, and writeMidiFileInPlace passes the result to the user file
 * writer. The path that comes back is empty when there is no file to offer.
 */
#include "export/PadMidiFile.h"

#include <algorithm>
#include <cmath>

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/sequencer/EngineSync.h"
#include "export/ExportFiles.h"
#include "export/ExportSnapshot.h"
#include "export/WholeExportFile.h"
#include "model/Paths.h"
#include "support/UserFileWriter.h"

namespace quillon
{
namespace
{
// Four steps of 240 ticks make up these 960, so the constants have to change together.
constexpr int ticksPerQuarterNote = 960;
constexpr int midiTicksPerStep = 240;
constexpr double midiTicksPerHitUnit = 10.0; // 240 ticks per step over 24 engine units

double roundHalfAway(double v) { return std::round(v); }
} // namespace

juce::MidiFile buildPadMidiFile(const PadMidiInput& in)
{
    juce::MidiMessageSequence sequence;
    // MIDI counts tempo in microseconds per quarter note: 120 gives 60000000 / 120 = 500000.
    if (in.tempo > 0.0 && std::isfinite(in.tempo))
        sequence.addEvent(juce::MidiMessage::tempoMetaEvent((int) roundHalfAway(60000000.0 / in.tempo)), 0.0);
    sequence.addEvent(juce::MidiMessage::timeSignatureMetaEvent(4, 4), 0.0);

    const int lastStep = std::max(0, in.rangeSteps) - 1;
    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto ti = (size_t) t;
        if (in.muted[ti])
            continue;
        // Brings the channel into 1..16: 0 becomes 1 and 20 becomes 16.
        const int channel = std::clamp(in.channels[ti] - 1, 0, 15) + 1;
        const int note = in.notes[ti] & 0x7f;
        const bool swingOn = in.swing.amount > 0.0 && in.swing.on[ti];
        const double swingDelay = swingOn ? 24.0 * 0.5 * std::min(in.swing.amount, 1.0) : 0.0;

        for (const auto& hit : expandBeatEvents(in.events[ti], 0, lastStep, swingDelay, swingOn))
        {
            // The floor of 1 matters, as a MIDI note-on with velocity 0 means note-off.
            const auto velocity = (juce::uint8) std::clamp((int) hit.velocity, 1, 127);
            // A hit at 36 units turns on at tick 360. Lengths under one unit are raised to one, so
            // the note-off lies at least 10 ticks after the note-on.
            const double on = roundHalfAway(hit.start * midiTicksPerHitUnit);
            const double off = roundHalfAway((hit.start + std::max(hit.length, 1.0)) * midiTicksPerHitUnit);
            sequence.addEvent(juce::MidiMessage::noteOn(channel, note, velocity), on);
            sequence.addEvent(juce::MidiMessage::noteOff(channel, note, (juce::uint8) 0), off);
        }
    }

    // Marks the end of the range, keeping the silence after the last note: 32 steps end at tick
    // 7680.
    if (in.rangeSteps > 0)
        sequence.addEvent(juce::MidiMessage::endOfTrack(), (double) midiTicksPerStep * in.rangeSteps);
    sequence.updateMatchedPairs();

    juce::MidiFile file;
    file.setTicksPerQuarterNote(ticksPerQuarterNote);
    file.addTrack(sequence);
    return file;
}

bool writeMidiFileInPlace(const juce::MidiFile& midi, const juce::File& file)
{
    return userfile::write(file, [&midi](juce::OutputStream& out) { return midi.writeTo(out, 1); }).wasOk();
}

juce::String writePadMidiFile(QuillonAudioProcessor& processor, int pad)
{
    if (pad < 0 || pad >= kNumPads)
        return {};

    const double tempo = processor.getTempo();
    if (! (tempo > 0.0) || ! std::isfinite(tempo))
        return {};

    auto& project = *processor.projectState;
    const auto target = exportFileFor(processor, pad, {}, ".mid");
    // A whole file already there is handed back without being built again.
    if (isWholeExportFile(target))
        return target.getFullPathName();

    PadMidiInput in;
    in.tempo = tempo;
    const auto range = exportBarRange(project, pad);
    in.rangeSteps = range.bars() * kStepsPerBar;
    in.swing = project.getSwingSettings();

    bool anyEvent = false;
    const auto& events = project.getBeatSlot(pad).tracks;
    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto ti = (size_t) t;
        in.muted[ti] = project.isTrackMuted(t);
        in.notes[ti] = project.trackPitchCache[ti];
        in.channels[ti] = project.trackMidiChannelCache[ti];
        // Skipped tracks leave anyEvent alone, so a pad with only muted hits gives no file.
        if (in.muted[ti])
            continue;
        for (const auto& e : events[ti])
            if (range.contains(e.step))
            {
                auto copy = e;
                copy.step -= range.startBar * kStepsPerBar;
                in.events[ti].push_back(copy);
                anyEvent = true;
            }
    }

    if (! anyEvent)
    {
        juce::File(target.getFullPathName() + ".part").deleteFile();
        return {};
    }

    paths::exportsFolder().createDirectory();
    return writeMidiFileInPlace(buildPadMidiFile(in), target) ? target.getFullPathName() : juce::String();
}
} // namespace quillon

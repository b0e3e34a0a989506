#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

#include "model/BeatEvents.h"
#include "support/CapturedOutput.h"
#include "support/HeadlessHost.h"
#include "support/TemporaryUserFolder.h"

class QuillonAudioProcessor;

namespace quillon::test
{
// A prepared headless host whose engine runs (its first block has been played), in a temporary
// user folder and with the engine's start-up messages kept off the console. Its output is the
// engine and pad audio before the master bus.
struct PlayingHost
{
    explicit PlayingHost(double sampleRate = 44100.0, int blockSize = 512);

    TemporaryUserFolder userFolder;
    CapturedOutput quiet;
    HeadlessHost host;
    QuillonAudioProcessor& processor;
};

// Writes hits at `steps` into the project's copy of pad `pad`, track `track`, with the pad's loop
// range set to bars startBar..endBar, and sends the pad to the engine.
void fillPad(QuillonAudioProcessor& processor, int pad, int track, const std::vector<int>& steps, int startBar = 0,
             int endBar = 0);

// Makes the next block play `pad` (through the command queue, as the pad strip does).
void cuePad(QuillonAudioProcessor& processor, int pad);

// Loads a generated table into the track's sample layer 7 of the live engine, and makes the
// sequencer play that layer. `gen` is the rest of the "f" statement after its size.
void loadTrackTable(QuillonAudioProcessor& processor, int track, int frames, const juce::String& gen);

// Every track's factory sound is in its engine table (the engine start put it in layer 0).
bool factorySoundsLoaded(QuillonAudioProcessor& processor);

// Loops pad `pad` over bars startBar..endBar; not an undoable edit.
void setPadLoopBars(QuillonAudioProcessor& processor, int pad, int startBar, int endBar);

// Replaces one track of a pad through the project's editing path, as the editors do: the project
// notifies the processor, which sends the change to the engine.
void editPadTrack(QuillonAudioProcessor& processor, int pad, int track, const BeatEventList& events);

// Cues `pad`, lets one block take the cue while stopped, and starts the host's transport at 0.
void startPlayingPad(PlayingHost& fixture, int pad);

// At 120 BPM and 44.1 kHz: the first sample whose position reaches a step.
int firstSampleOfStep(int step);
constexpr int samplesPerBarAt120 = 88200;

// Starts a note of the track's instrument on that layer straight away, looping for `seconds`.
void playLoopingNote(QuillonAudioProcessor& processor, int track, double seconds);

// The value the live engine holds on a control channel.
double engineChannel(QuillonAudioProcessor& processor, const char* name);

// Sample positions of the MIDI messages sent with this status byte.
std::vector<juce::int64> midiSamples(const HeadlessHost& host, int status);

// The frequency of the left channel from its upward zero crossings, in cycles per host second.
double measuredFrequency(const HeadlessHost& host);
} // namespace quillon::test

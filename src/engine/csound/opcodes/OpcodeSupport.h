#pragma once

#include <string>

#include <csound/plugin.h>

#include "engine/csound/opcodes/SampleTableSlots.h"
#include "engine/csound/opcodes/SlotDelay.h"

namespace quillon::opcodes
{
// What the engine's opcodes look up when they start. Each returns null when the engine has no
// such thing, so the opcode can refuse to start with a clear error.

// The audio of track `track` in a track array (one control period per element).
MYFLT* trackElement(const MYFLT* arrayArgument, int track, int ksmps);

// The name `format` (a printf format with one %d) gives for `number`, and that control channel.
std::string channelName(const char* format, int number);
MYFLT* controlChannel(csnd::Csound* csound, const char* format, int number);

// The table numbered by the argument, when it holds at least `size` values.
FUNC* tableOfSize(csnd::Csound* csound, MYFLT* numberArgument, int size);

// A sample to play: `frames` frames of `channels` (1 or 2) interleaved channels of `format`.
struct SampleSource
{
    const void* data = nullptr;
    SampleFormat format = SampleFormat::float64;
    int frames = 0;
    int channels = 1;
};

// Sample table `number`: the one the host handed the engine there, else the score's own table of
// that number (table statements fill those in tests and offline renders). No frames when there is
// none. Never reports anything: a missing sample is a silent note, not an error to format.
SampleSource findSampleTable(csnd::Csound* csound, MYFLT number);

// The engine's own sine table (table -1, which its oscillators read by default); false if none.
bool engineSine(csnd::Csound* csound, quillon::dsp::SlotDelay::Sine& sine);

// Where findSampleTable looks for the host's tables. Call after adding the opcodes.
bool attachSampleTableSlots(CSOUND* csound, const SampleTableSlots* slots);

// The control channel `word` + `number` (as "volume3"); null when the engine has none. The name is
// put together on the stack, without formatting.
MYFLT* numberedChannel(CSOUND* csound, const char* word, int number);

// Each opcode adds itself to the engine; false when the engine refused it.
bool addTrackBus(csnd::Csound* csound);
bool addTrackVoice(csnd::Csound* csound);
bool addLfos(csnd::Csound* csound);
bool addFdnReverb(csnd::Csound* csound);
bool addTrackNote(csnd::Csound* csound);
bool addStepEffect(csnd::Csound* csound);
bool addSendBus(csnd::Csound* csound);
} // namespace quillon::opcodes

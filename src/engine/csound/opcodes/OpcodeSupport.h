#pragma once

#include <string>

#include <csound/plugin.h>

namespace quillon::opcodes
{
// What the engine's opcodes look up when they start. Each returns null when the engine has no
// such thing, so the opcode can refuse to start with a clear error.

// The audio of track `track` in a track array (one control period per element).
MYFLT* trackElement (const MYFLT* arrayArgument, int track, int ksmps);

// The name `format` (a printf format with one %d) gives for `number`, and that control channel.
std::string channelName (const char* format, int number);
MYFLT* controlChannel (csnd::Csound* csound, const char* format, int number);

// The table numbered by the argument, when it holds at least `size` values.
FUNC* tableOfSize (csnd::Csound* csound, MYFLT* numberArgument, int size);

// Each opcode adds itself to the engine; false when the engine refused it.
bool addTrackBus (csnd::Csound* csound);
bool addTrackVoice (csnd::Csound* csound);
bool addLfos (csnd::Csound* csound);
bool addFdnReverb (csnd::Csound* csound);
} // namespace quillon::opcodes

#pragma once

#include <string>

#include <csound/csound.h>

namespace quillon
{
// Csound loads every plug-in library of its folder on each create and reset: audio and MIDI
// drivers, OSC, joystick and more, most of an engine start's time, and some take thread-local
// keys on each load that they never give back. The engine needs only the built-in opcodes and its
// own. The folder is one setting of the whole process, shared with any other user of the same
// Csound library in the host (another plug-in), so it points nowhere only while the engine's own
// instance is made or reset, and is set back to Csound's usual folder right after.
//
// Csound's default message callback is a setting of the whole process too: `quiet` takes the
// messages of the create or reset, and Csound's own callback is the default again right after, so
// no other Csound user calls into this library once the host has unloaded it.
using CsoundMessageCallback = void (*)(CSOUND*, int, const char*, va_list);
CSOUND* createCsoundWithoutPluginLibraries(CsoundMessageCallback quiet);
void resetCsoundWithoutPluginLibraries(CSOUND* cs, CsoundMessageCallback quiet);

// The folder Csound loads plug-in libraries from when nobody overrides it: the environment's
// choice, else the one installed beside the Csound library.
std::string usualCsoundPluginFolder();
} // namespace quillon

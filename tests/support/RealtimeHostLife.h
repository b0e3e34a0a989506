#pragma once

#include <cstdint>

namespace quillon::test
{
class HeadlessHost;
class RealtimeAudioThread;

// What a host does with an instance while its audio thread runs, in phases that label the blocks.
enum RealtimePhase
{
    activation = 1,
    engineReload,
    presetLoads,
};

const char* realtimePhaseName(int phase);

struct HostLife
{
    int64_t performedBeforeReload = 0, performedAfterReload = 0;
    bool reloaded = false;
    int presetsLoaded = 0;
};

// On the message thread of `host` (not prepared yet) with `audio` made for its processor: activates
// the instance and starts the audio thread playing, reloads the engine while playing, then loads
// every factory preset while playing, running the message loop throughout; stops the audio thread.
HostLife playHostLife(HeadlessHost& host, RealtimeAudioThread& audio, double sampleRate, int blockSize);
} // namespace quillon::test

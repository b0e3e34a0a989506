#pragma once

#include <mutex>

#include "engine/csound/Csound.h"

namespace quillon
{
// The engine that renders exports and processes pad audio, never started for playback, with the
// lock that gives it to one run at a time. The processor and every run share ownership of it: a
// run left to finish alone after a stalled read ends on this engine, never on a destroyed
// processor.
struct OfflineEngine
{
    Csound engine;
    std::mutex lock;
};
} // namespace quillon

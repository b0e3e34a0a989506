#pragma once

#include <functional>
#include <mutex>

#include <juce_core/juce_core.h>

#include "engine/csound/ControlChannelSetter.h"
#include "engine/csound/OfflineEngine.h"

namespace quillon
{
// One document run on the processor's offline engine, writing a 16-bit WAV file. It holds the
// engine's lock for its whole life, so an export render and a processing run never share the
// engine, and resets the engine when it ends.
//
// Unlike the live engine it compiles without host-implemented audio: with it Csound writes no file.
// Nothing is performed after a failed compile or start.
class OfflineEngineRun final : public ControlChannelSetter
{
public:
    explicit OfflineEngineRun(OfflineEngine& offline);
    ~OfflineEngineRun() override;

    // Compiles the document with its output going to `output` as 16-bit WAV.
    bool compile(const juce::String& document, const juce::File& output);
    bool start();

    // Only after a successful start: before it the orchestra's own header code would overwrite
    // what was set.
    void setControlChannel(const char* name, double value) noexcept override;

    // Performs control periods until the score ends (true), shouldStop says so or Csound reports
    // an error (false). After an error the engine is made anew at the end of the run.
    bool perform(const std::function<bool()>& shouldStop);

    OfflineEngineRun(const OfflineEngineRun&) = delete;
    OfflineEngineRun& operator=(const OfflineEngineRun&) = delete;

private:
    Csound& engine;
    std::lock_guard<std::mutex> lock;
    bool compiled = false, started = false, failed = false;
};
} // namespace quillon

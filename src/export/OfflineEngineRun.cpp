#include "export/OfflineEngineRun.h"

#include <csound/csound.h>

#include "engine/csound/Csound.h"

namespace quillon
{
OfflineEngineRun::OfflineEngineRun(OfflineEngine& offline) : engine(offline.engine), lock(offline.lock)
{
    engine.reset();
}

OfflineEngineRun::~OfflineEngineRun()
{
    // Closes the output file too.
    if (failed)
        engine.discard();
    else
        engine.reset();
}

bool OfflineEngineRun::compile(const juce::String& document, const juce::File& output)
{
    auto* cs = engine.instance();
    if (cs == nullptr)
        return false;
    csoundSetHostImplementedAudioIO(cs, 0, 0);
    // Csound takes the output only before the compile; "-o" and "-s16bit" fail on 6.18.
    csoundSetOutput(cs, output.getFullPathName().toRawUTF8(), "wav", "short");
    compiled = csoundCompileCsdText(cs, document.toRawUTF8()) == 0;
    return compiled;
}

bool OfflineEngineRun::start()
{
    started = compiled && csoundStart(engine.instance()) == 0;
    return started;
}

void OfflineEngineRun::setControlChannel(const char* name, double value) noexcept
{
    if (started)
        csoundSetControlChannel(engine.instance(), name, value);
}

bool OfflineEngineRun::perform(const std::function<bool()>& shouldStop)
{
    if (! started)
        return false;
    auto* cs = engine.instance();
    while (true)
    {
        if (shouldStop && shouldStop())
            return false;
        const int status = csoundPerformKsmps(cs);
        if (status < 0)
        {
            // An error inside the run (its output file could not be written, say).
            failed = true;
            return false;
        }
        if (status != 0)
            return true;
    }
}
} // namespace quillon

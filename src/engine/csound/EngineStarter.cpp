#include "engine/csound/EngineStarter.h"

#include <cstdio>

#include "engine/csound/Csound.h"
#include "engine/csound/EmbeddedResources.h"

namespace quillon
{
namespace
{
    void writeLine (FILE* stream, const juce::String& text)
    {
        std::fputs (text.toRawUTF8(), stream);
        std::fputc ('\n', stream);
        std::fflush (stream);
    }
} // namespace

juce::String EngineStarter::engineOptions()
{
    return "-odac -+rtaudio=null -+rtmidi=null -b128 -B128 --ksmps=32";
}

juce::String EngineStarter::alwaysOnScore()
{
    static constexpr int instruments[] = { 20, 99, 100, 201, 202, 203, 211, 212, 213, 214, 221, 222, 223, 224, 225, 230 };
    juce::String score;
    for (auto instrument : instruments)
        score << "i" << instrument << " 0 1000000\n";
    score << "e\n";
    return score;
}

juce::String EngineStarter::loadEmbeddedTemplate()
{
    const auto bytes = readEmbeddedResource ("score_csd_sealed");
    if (bytes.isEmpty())
        return {};
    return juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
}

juce::String EngineStarter::fillTemplate (const juce::String& templateText, const juce::String& options)
{
    return templateText.replace ("{{CSOPTIONS}}", options);
}

juce::String EngineStarter::makeCsd (const juce::String& options)
{
    return fillTemplate (loadEmbeddedTemplate(), options);
}

EngineStarter::EngineStarter (Csound& liveEngine, Client& c, TemplateLoader loader)
    : engine (liveEngine), client (c), loadTemplate (std::move (loader))
{
}

EngineStarter::~EngineStarter()
{
    // The reload thread works on this object; let it finish.
    while (reloading.load())
        juce::Thread::sleep (1);
}

juce::String EngineStarter::buildDocument() const
{
    return fillTemplate (loadTemplate ? loadTemplate() : juce::String(), engineOptions()) + alwaysOnScore()
         + "</CsScore>\n</CsoundSynthesizer>\n";
}

void EngineStarter::stopAudioUse()
{
    engine.running.store (false);
    for (int i = 0; i < maxCycleWaits && engine.insideCycle.load(); ++i)
        juce::Thread::sleep (1);
}

bool EngineStarter::startEngine()
{
    const juce::ScopedLock lock (startLock);

    const auto document = buildDocument();
    writeLine (stdout, "The score is " + document);

    client.engineStopping();
    stopAudioUse();

    engine.reset();
    engine.resampler.reset (client.hostSampleRate());

    if (! engine.compile (document))
    {
        writeLine (stderr, "Fatal: Csound compilation failed");
        return false;
    }

    if (! engine.start())
    {
        writeLine (stderr, "Fatal: Csound could not start");
        return false;
    }

    writeLine (stderr, "Csound compiled successfully");
    writeLine (stderr, "Csound samples per control cycle: " + juce::String (engine.ksmps));

    engine.frameInPeriod.store (0);
    engine.nchnls = 2;

    client.reloadTrackSamples();

    auto started = EngineCommand::make (EngineCommand::EngineStarted);
    client.pushEngineCommand (started);

    client.onEngineReady();
    return true;
}

void EngineStarter::stopEngine()
{
    stopAudioUse();
    const juce::ScopedLock lock (startLock);
    engine.reset();
}

bool EngineStarter::reloadMachineEngine()
{
    if (reloading.exchange (true))
        return false;

    const bool launched = juce::Thread::launch ([this] {
        stopEngine();
        startEngine();
        reloading.store (false);
    });

    if (! launched)
        reloading.store (false);
    return launched;
}
} // namespace quillon

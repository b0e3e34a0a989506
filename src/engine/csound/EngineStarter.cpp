#include "engine/csound/EngineStarter.h"

#include <cstdio>

#include "engine/csound/Csound.h"
#include "model/EmbeddedResources.h"
#include "support/ThreadLaunch.h"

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

    warmUp();
    client.reloadTrackSamples();

    auto started = EngineCommand::make (EngineCommand::EngineStarted);
    client.pushEngineCommand (started);

    client.onEngineReady();
    return true;
}

void EngineStarter::performUnheard (int periods)
{
    for (int i = 0; i < periods; ++i)
        if (engine.performUnheard() != 0)
            return;
}

void EngineStarter::warmUp()
{
    // The always-on instruments, and the buses they start one period later, set themselves up:
    // instances, buffers, the reverbs' delay lines.
    performUnheard (warmUpPeriods);

    // Every preallocated note instance starts once, down both envelope paths (a decay lock below 1
    // takes the bent one), at a volume lock of silence. No table is loaded yet, so each ends in its
    // first period.
    char text[Csound::scoreStringSize];
    for (const char* decayLock : { "2.5", "0" })
    {
        for (int instrument = firstTrackInstrument; instrument <= lastTrackInstrument; ++instrument)
            for (int i = 0; i < trackNoteInstances; ++i)
            {
                std::snprintf (text, sizeof (text), "i %d 0 0.01 1 %d 0 0 0 0 0 0 0 %s 0 0 0.5", instrument,
                               (instrument - firstTrackInstrument) * 8 + 1, decayLock);
                engine.sendScoreText (text);
            }
        performUnheard (2);
    }

    // Cuts shorter than a period, so that all have ended before the audio thread takes over.
    for (int i = 0; i < cutInstances; ++i)
        engine.sendScoreText ("i 1 0 0.0001 0");

    // Each step effect's instances, due ten seconds ahead, so that none reaches the effect stage
    // before the stop of them all: the first hits after the start sound as they always do.
    for (const int instrument : stepEffectInstruments)
        for (int i = 0; i < stepEffectInstances; ++i)
        {
            std::snprintf (text, sizeof (text), "i %d 0 0.001 1 0 1 0 0 0 0 -60 10", instrument);
            engine.sendScoreText (text);
        }
    performUnheard (2);
    engine.sendScoreText ("i 209 0 0.01");
    performUnheard (2);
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

    const bool launched = launchThread ([this] {
        try
        {
            stopEngine();
            startEngine();
        }
        catch (...)
        {
            // Out of memory while the engine or the kit's samples load: the engine stays down, as
            // after a failed start, and the host goes on.
            writeLine (stderr, "Fatal: Csound could not be reloaded");
        }
        reloading.store (false);
    });

    if (! launched)
        reloading.store (false);
    return launched;
}
} // namespace quillon

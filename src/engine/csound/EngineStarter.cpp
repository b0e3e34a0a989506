#include "engine/csound/EngineStarter.h"

#include <cstdio>
#include <iterator>

#include "engine/csound/Csound.h"
#include "model/EmbeddedResources.h"
#include "support/ThreadLaunch.h"

namespace quillon
{
namespace
{
void writeLine(FILE* stream, const juce::String& text)
{
    std::fputs(text.toRawUTF8(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// Holds a lock taken within a time-out: a reload compiling an orchestra that waits on a stalled
// disk holds the start lock, and a host's thread must not wait on it for good.
class TimedHold
{
public:
    TimedHold(juce::CriticalSection& l, int timeoutMs) : lock(l)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! (held = lock.tryEnter()) && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep(1);
    }
    ~TimedHold()
    {
        if (held)
            lock.exit();
    }
    bool isHeld() const noexcept { return held; }

private:
    juce::CriticalSection& lock;
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE(TimedHold)
};
} // namespace

// No displays (-d): the engine would otherwise scan every table it makes for its graph, the four
// seconds of repeat buffers too, faulting in pages nothing else touches yet.
juce::String EngineStarter::engineOptions() { return "-odac -+rtaudio=null -+rtmidi=null -b128 -B128 --ksmps=32 -d"; }

juce::String EngineStarter::alwaysOnScore()
{
    static constexpr int instruments[] = {
        20, 99, 100, 201, 202, 203, 211, 212, 213, 214, 221, 222, 223, 224, 225, 230
    };
    juce::String score;
    for (auto instrument : instruments)
        score << "i" << instrument << " 0 1000000\n";
    score << "e\n";
    return score;
}

juce::String EngineStarter::loadEmbeddedTemplate()
{
    const auto bytes = readEmbeddedResource("score_csd_sealed");
    if (bytes.isEmpty())
        return {};
    return juce::String::fromUTF8(static_cast<const char*>(bytes.getData()), (int) bytes.getSize());
}

juce::String EngineStarter::fillTemplate(const juce::String& templateText, const juce::String& options)
{
    return templateText.replace("{{CSOPTIONS}}", options);
}

juce::String EngineStarter::makeCsd(const juce::String& options)
{
    return fillTemplate(loadEmbeddedTemplate(), options);
}

EngineStarter::EngineStarter(std::shared_ptr<Csound> liveEngine, Client& c, TemplateLoader loader)
    : shared(std::make_shared<Engine>()), engine(*liveEngine), client(c), loadTemplate(std::move(loader))
{
    shared->csound = std::move(liveEngine);
}

EngineStarter::EngineStarter(Csound& liveEngine, Client& c, TemplateLoader loader)
    : EngineStarter(std::shared_ptr<Csound>(&liveEngine, [](Csound*) {}), c, std::move(loader))
{
}

EngineStarter::~EngineStarter() { leaveReload(leftAloneTimeoutMs); }

bool EngineStarter::leaveReload(int timeoutMs)
{
    if (! left)
    {
        // The worker's start runs code of this library: an instance made and dropped at once (a
        // host's scan) waits for it, so that the library is not unloaded under it.
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax(0, timeoutMs);
        waitForBackgroundStart(timeoutMs);
        while (reloading->load() && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep(1);
        link.cut();
        left = true;
    }
    return ! reloading->load() && ! shared->building.load();
}

bool EngineStarter::waitForBackgroundStart(int timeoutMs) const
{
    return ! shared->building.load() || shared->built.wait(juce::jmax(0, timeoutMs));
}

bool EngineStarter::startInBackground()
{
    if (left || shared->building.exchange(true))
        return false;
    shared->built.reset();
    const bool launched = launchThread([shared = shared, loader = loadTemplate] {
        // Touches nothing but the engine: the owner may be gone by the end.
        try
        {
            startOn(*shared, documentFrom(loader), Csound::engineRate);
        }
        catch (...)
        {
            // Out of memory: the first start compiles again.
        }
        shared->building.store(false);
        shared->built.signal();
    });
    if (! launched)
    {
        shared->building.store(false);
        shared->built.signal();
    }
    return launched;
}

juce::String EngineStarter::documentFrom(const TemplateLoader& loader)
{
    return fillTemplate(loader ? loader() : juce::String(), engineOptions()) + alwaysOnScore()
           + "</CsScore>\n</CsoundSynthesizer>\n";
}

juce::String EngineStarter::buildDocument() const { return documentFrom(loadTemplate); }

void EngineStarter::stopAudioUse(Csound& engine)
{
    engine.running.store(false);
    for (int i = 0; i < maxCycleWaits && (engine.insideCycle.load() || engine.insideBlock.load()); ++i)
        juce::Thread::sleep(1);
}

bool EngineStarter::startEngine()
{
    // A start that puts the samples back reads them while the worker still compiles: the thread
    // waits for it anyway, and only the hand-over needs the compiled engine.
    Client::SampleHandOver handOver;
    if (shared->building.load())
        if (auto read = client.collectTrackSamples())
            handOver = read();

    if (! waitForBackgroundStart(leftAloneTimeoutMs))
    {
        startPending.store(true);
        return false;
    }
    // A reload still compiling after the time-out is left to finish alone; it starts the engine itself.
    const TimedHold hold(shared->startLock, leftAloneTimeoutMs);
    if (! hold.isHeld())
    {
        startPending.store(true);
        return false;
    }
    startPending.store(false);

    client.engineStopping();
    stopAudioUse(engine);
    // One compile per instance: an engine that compiled and started (on the worker or at an earlier
    // start) is kept; the host's rate only reaches the resampler.
    if (! engine.isStarted() && ! startOn(*shared, buildDocument(), client.hostSampleRate()))
        return false;
    engine.resampler.reset(client.hostSampleRate());
    engine.frameInPeriod.store(0);

    if (shared->freshStart.exchange(false))
    {
        // The worker's document: read and filled again here, it would hold up the hand-over.
        announce(shared->document, engine.ksmps);
        if (handOver)
            handOver();
        else
            client.reloadTrackSamples();
    }

    auto started = EngineCommand::make(EngineCommand::EngineStarted);
    client.pushEngineCommand(started);

    client.onEngineReady();
    return true;
}

bool EngineStarter::nextStartReadsSamples() const noexcept
{
    return shared->building.load() || ! engine.isStarted() || shared->freshStart.load();
}

bool EngineStarter::finishPendingStart()
{
    if (! startPending.load() || shared->building.load())
        return false;
    return startEngine();
}

void EngineStarter::announce(const juce::String& document, int ksmps)
{
    writeLine(stdout, "The score is " + document);
    writeLine(stderr, "Csound compiled successfully");
    writeLine(stderr, "Csound samples per control cycle: " + juce::String(ksmps));
}

bool EngineStarter::startOn(Engine& shared, const juce::String& document, double rate)
{
    const juce::ScopedLock lock(shared.startLock);
    auto& engine = *shared.csound;

    stopAudioUse(engine);

    engine.reset();
    engine.resampler.reset(rate);

    if (! engine.compile(document))
    {
        writeLine(stderr, "Fatal: Csound compilation failed");
        return false;
    }

    if (! engine.start())
    {
        writeLine(stderr, "Fatal: Csound could not start");
        return false;
    }

    engine.frameInPeriod.store(0);
    engine.nchnls = 2;

    warmUp(engine);
    shared.document = document;
    shared.freshStart.store(true);
    return true;
}

void EngineStarter::performUnheard(Csound& engine, int periods)
{
    for (int i = 0; i < periods; ++i)
        if (engine.performUnheard() != 0)
            return;
}

void EngineStarter::warmUp(Csound& engine)
{
    // The always-on instruments, and the buses they start one period later, set themselves up:
    // instances, buffers, the reverbs' delay lines.
    performUnheard(engine, warmUpPeriods);

    // Every preallocated note instance starts once, down both envelope paths (a decay lock below 1
    // takes the bent one), at a volume lock of silence. No table is loaded yet, so each ends in its
    // first period. The events go in as numbers: two hundred score lines read back by the engine
    // would be a good part of the warm-up.
    for (const double decayLock : { 2.5, 0.0 })
    {
        for (int instrument = firstTrackInstrument; instrument <= lastTrackInstrument; ++instrument)
            for (int i = 0; i < trackNoteInstances; ++i)
            {
                const double note[] { (double) instrument,
                                      0,
                                      0.01,
                                      1,
                                      (double) ((instrument - firstTrackInstrument) * 8 + 1),
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      decayLock,
                                      0,
                                      0,
                                      0.5 };
                engine.sendScoreEvent(note, (int) std::size(note));
            }
        performUnheard(engine, 2);
    }

    // Cuts shorter than a period, so that all have ended before the audio thread takes over.
    const double cut[] { 1, 0, 0.0001, 0 };
    for (int i = 0; i < cutInstances; ++i)
        engine.sendScoreEvent(cut, (int) std::size(cut));

    // Each step effect's instances, due ten seconds ahead, so that none reaches the effect stage
    // before the stop of them all: the first hits after the start sound as they always do.
    for (const int instrument : stepEffectInstruments)
        for (int i = 0; i < stepEffectInstances; ++i)
        {
            const double step[] { (double) instrument, 0, 0.001, 1, 0, 1, 0, 0, 0, 0, -60, 10 };
            engine.sendScoreEvent(step, (int) std::size(step));
        }
    performUnheard(engine, 2);
    // The stop goes in as a score line: the engine makes its buffer for score lines on the first
    // one, and the host's commands still come as lines.
    engine.sendScoreText("i 209 0 0.01");
    performUnheard(engine, 2);
}

bool EngineStarter::stopEngine()
{
    stopAudioUse(engine);
    // After the time-out a reload still compiling is left to finish alone on the engine it shares.
    const TimedHold hold(shared->startLock, leftAloneTimeoutMs);
    return hold.isHeld();
}

bool EngineStarter::reloadMachineEngine()
{
    if (left || reloading->exchange(true))
        return false;

    const bool launched = launchThread([shared = shared, link = link, loader = loadTemplate, flag = reloading] {
        reload(shared, link, loader);
        flag->store(false);
    });

    if (! launched)
        reloading->store(false);
    return launched;
}

void EngineStarter::reload(std::shared_ptr<Engine> shared, OwnerLink<EngineStarter> link, TemplateLoader loader)
{
    // The reads (the orchestra's and the samples') run with nothing of the starter or its client held,
    // and the engine's start on the engine alone: a read stuck on a stalled disk past the owner's
    // teardown ends here without reaching them. The engine goes with the last of its owners.
    try
    {
        const auto document = documentFrom(loader);
        loader = nullptr;

        double rate = 0.0;
        Client::SampleRead read;
        if (! link.call([&](EngineStarter& starter) {
                starter.client.engineStopping();
                rate = starter.client.hostSampleRate();
                read = starter.client.collectTrackSamples();
            }))
            return;

        auto handOver = read ? read() : Client::SampleHandOver();
        read = nullptr;

        if (! startOn(*shared, document, rate))
            return;
        announce(document, shared->csound->ksmps);

        link.call([&](EngineStarter& starter) {
            shared->freshStart.store(false);
            if (handOver)
                handOver();
            auto started = EngineCommand::make(EngineCommand::EngineStarted);
            starter.client.pushEngineCommand(started);
            starter.client.onEngineReadyAfterReload();
        });
    }
    catch (...)
    {
        // Out of memory while the engine or the kit's samples load: the engine stays down, as
        // after a failed start, and the host goes on.
        writeLine(stderr, "Fatal: Csound could not be reloaded");
    }
}
} // namespace quillon

#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <juce_core/juce_core.h>

#include "engine/commands/EngineCommand.h"
#include "support/DetachedTasks.h"
#include "support/OwnerLink.h"

class Csound;

namespace quillon
{
// Starts the live engine once per instance: compiles the orchestra template with the engine
// options and the always-on score, starts and warms it up (on a worker the owner's constructor
// launches, or on the calling thread), then hands back to the owner for the samples and the
// EngineStarted command, which gives the engine to the audio thread (silent until then). Later
// starts (a host preparing again, at another rate or block size) keep the compiled engine and only
// reset what depends on the host's rate; only a reload compiles again. The owner (the processor)
// is the Client.
class EngineStarter
{
public:
    class Client
    {
    public:
        virtual ~Client() = default;

        // The rate stored by prepareToPlay (44,100 when the host gave none).
        virtual double hostSampleRate() const = 0;
        // The engine is about to go down: clear the engine-ready flag.
        virtual void engineStopping() = 0;
        // After a successful start: under the sample mutex reset the layer reservations, drop pending
        // loads, load every track's sample into layer 0, then mark every channel for re-sending.
        virtual void reloadTrackSamples() = 0;
        // Queue the command for the audio thread.
        virtual void pushEngineCommand(EngineCommand& command) = 0;
        // Set the engine-ready flag and apply custom-kit samples that waited for it.
        virtual void onEngineReady() = 0;

        // A reload's way to put the samples back without reading a file while it holds the client:
        // collects what the start puts back (no file-system call) and returns the reading half. That
        // half touches nothing of the client, as it may run on after the client is gone, and returns
        // the hand-over, which a reload runs in place of reloadTrackSamples(), and only while the
        // client exists. By default nothing is read apart.
        using SampleHandOver = std::function<void()>;
        using SampleRead = std::function<SampleHandOver()>;
        virtual SampleRead collectTrackSamples()
        {
            return [this] { return SampleHandOver([this] { reloadTrackSamples(); }); };
        }
        // A reload's onEngineReady(): files a waiting kit wants are read later, off the reload.
        virtual void onEngineReadyAfterReload() { onEngineReady(); }
    };

    using TemplateLoader = std::function<juce::String()>;

    static constexpr int maxCycleWaits = 201;

    // The options of the live engine, put in place of the template's placeholder.
    static juce::String engineOptions();
    // One line per always-running instrument and the closing "e".
    static juce::String alwaysOnScore();
    // The embedded orchestra template as text; empty when it is missing or unreadable.
    static juce::String loadEmbeddedTemplate();
    // The template with every "{{CSOPTIONS}}" replaced by `options`.
    static juce::String fillTemplate(const juce::String& templateText, const juce::String& options);
    // The embedded template filled with `options`; the export engine uses its own options.
    static juce::String makeCsd(const juce::String& options);

    // A reload left to finish alone shares ownership of the engine.
    EngineStarter(std::shared_ptr<Csound> liveEngine, Client& client, TemplateLoader loader = loadEmbeddedTemplate);
    // For an engine that outlives the starter and any reload it ran.
    EngineStarter(Csound& liveEngine, Client& client, TemplateLoader loader = loadEmbeddedTemplate);
    // Waits for a reload at most leftAloneTimeoutMs (see leaveReload()).
    ~EngineStarter();

    // How long the owner's teardown waits for a reload: a reload still running then (a read stuck on
    // a stalled disk) is left to finish alone on the engine it shares, never reaching the starter or
    // its client again.
    static constexpr int leftAloneTimeoutMs = DetachedTasks::kDefaultTimeoutMs;

    // The whole engine document that a start compiles.
    juce::String buildDocument() const;

    // The owner's constructor: creates, compiles, starts and warms the engine up on a worker that
    // touches nothing but the engine, so that the first startEngine() only hands it over. False
    // (and the first start compiles itself) when no worker could be launched.
    bool startInBackground();

    // On the thread of prepareToPlay (or the message thread, see finishPendingStart). Waits for the
    // worker's start at most leftAloneTimeoutMs; compiles only when no compiled engine is there
    // (the worker's start failed). Resets the resampler to the host's rate, puts the samples back
    // after a compile, and hands the engine to the audio thread. True when the engine runs; false
    // when its compile or start failed, or a start or reload still ran after the time-out (the
    // start then waits for finishPendingStart()).
    bool startEngine();

    // Message thread (the owner's timer): completes a start that timed out waiting for the worker,
    // once the worker is done. False when none waits or it is not done yet.
    bool finishPendingStart();
    // Whether the next start reads the kit and puts the samples back (the first, or one after a
    // compile); a later one touches nothing of the client's but its rate and the ready flag.
    bool nextStartReadsSamples() const noexcept;
    bool isStartPending() const noexcept { return startPending.load(std::memory_order_relaxed); }
    // The worker's start is still under way (its warm-up included).
    bool isBuildingInBackground() const noexcept { return shared->building.load(); }

    // Takes the engine away from the audio thread (waiting out a control period in progress); the
    // compiled engine, its samples and its state stay for the next start. Not on the audio thread.
    // A reload under way is waited for at most leftAloneTimeoutMs; false when it still ran then and
    // the engine was left to it.
    bool stopEngine();

    // Message thread: runs one start on a detached thread. False (and nothing happens) while a
    // reload is still under way.
    bool reloadMachineEngine();
    bool isReloading() const noexcept { return reloading->load(); }

    // The owner's teardown: waits for a reload at most `timeoutMs`, then cuts the reload off from the
    // starter and its client for good (waiting out a hand-over in progress, which reads no file).
    // Later reloads do nothing. True when no reload was left running.
    bool leaveReload(int timeoutMs);

    // Off the audio thread, after a start: performs the first control periods unheard and starts
    // every preallocated note and step-effect instance once, silently, so the audio thread's first
    // periods find every always-on instrument and instance set up and allocate nothing.
    void warmUp() { warmUp(engine); }
    static void warmUp(Csound& engine);

private:
    static constexpr int warmUpPeriods = 4;
    static constexpr int firstTrackInstrument = 2, lastTrackInstrument = 13;
    static constexpr int stepEffectInstruments[] = { 205, 206, 207, 208, 215, 216, 217, 218, 219 };
    // As many as the orchestra preallocates.
    static constexpr int trackNoteInstances = 6, cutInstances = 24, stepEffectInstances = 4;

    // The engine and what serialises its starts, shared with a reload or a worker's start left to
    // finish alone.
    struct Engine
    {
        std::shared_ptr<Csound> csound;
        juce::CriticalSection startLock;
        // What the last compile that succeeded compiled; guarded by startLock.
        juce::String document;
        // Set by every compile and start that succeeded: the samples go back (the compile's reset
        // freed them) and the start is announced at the next hand-over.
        std::atomic<bool> freshStart { false };
        // The worker's start: under way, and signalled once it has ended.
        std::atomic<bool> building { false };
        juce::WaitableEvent built { true };
    };

    static juce::String documentFrom(const TemplateLoader& loader);
    // The engine's half of a start: resets, compiles, starts and warms the engine up, touching
    // nothing but the engine. The client has been told that the engine goes down.
    static bool startOn(Engine& shared, const juce::String& document, double rate);
    static void announce(const juce::String& document, int ksmps);
    // Waits for the worker's start at most `timeoutMs`; true when none runs (any more).
    bool waitForBackgroundStart(int timeoutMs) const;
    static void stopAudioUse(Csound& engine);
    static void performUnheard(Csound& engine, int periods);
    // The reload thread's body; it reaches the starter only through the link.
    static void reload(std::shared_ptr<Engine> shared, OwnerLink<EngineStarter> link, TemplateLoader loader);

    std::shared_ptr<Engine> shared;
    Csound& engine;
    Client& client;
    TemplateLoader loadTemplate;
    // Shared with the reload thread, which clears it as its last step.
    const std::shared_ptr<std::atomic<bool>> reloading = std::make_shared<std::atomic<bool>>(false);
    OwnerLink<EngineStarter> link { *this };
    bool left = false;
    std::atomic<bool> startPending { false };

    JUCE_DECLARE_NON_COPYABLE(EngineStarter)
};
} // namespace quillon

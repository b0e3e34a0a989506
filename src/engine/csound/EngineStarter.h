#pragma once

#include <atomic>
#include <functional>

#include <juce_core/juce_core.h>

#include "engine/commands/EngineCommand.h"

class Csound;

namespace quillon
{
// (Re)starts the live engine: stops the audio thread's use of it, resets, compiles the orchestra
// template with the engine options and the always-on score, starts and warms it up on the calling
// thread and hands back to the owner for the samples and the EngineStarted command, which gives
// the engine to the audio thread (silent until then). The owner (the processor) is the Client.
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
        virtual void pushEngineCommand (EngineCommand& command) = 0;
        // Set the engine-ready flag and apply custom-kit samples that waited for it.
        virtual void onEngineReady() = 0;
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
    static juce::String fillTemplate (const juce::String& templateText, const juce::String& options);
    // The embedded template filled with `options`; the export engine uses its own options.
    static juce::String makeCsd (const juce::String& options);

    EngineStarter (Csound& liveEngine, Client& client, TemplateLoader loader = loadEmbeddedTemplate);
    ~EngineStarter();

    // The whole engine document that a start compiles.
    juce::String buildDocument() const;

    // On the thread of prepareToPlay or the reload thread. True when the engine compiled and started.
    bool startEngine();

    // Takes the engine away from the audio thread (waiting out a control period in progress) and
    // resets it. Not on the audio thread; the next start brings it back.
    void stopEngine();

    // Message thread: runs one start on a detached thread. False (and nothing happens) while a
    // reload is still under way.
    bool reloadMachineEngine();
    bool isReloading() const noexcept { return reloading.load(); }

    // Off the audio thread, after a start: performs the first control periods unheard and starts
    // every preallocated note and step-effect instance once, silently, so the audio thread's first
    // periods find every always-on instrument and instance set up and allocate nothing.
    void warmUp();

private:
    static constexpr int warmUpPeriods = 4;
    static constexpr int firstTrackInstrument = 2, lastTrackInstrument = 13;
    static constexpr int stepEffectInstruments[] = { 205, 206, 207, 208, 215, 216, 217, 218, 219 };
    // As many as the orchestra preallocates.
    static constexpr int trackNoteInstances = 6, cutInstances = 24, stepEffectInstances = 4;

    void stopAudioUse();
    void performUnheard (int periods);

    Csound& engine;
    Client& client;
    TemplateLoader loadTemplate;
    std::atomic<bool> reloading { false };
    juce::CriticalSection startLock;

    JUCE_DECLARE_NON_COPYABLE (EngineStarter)
};
} // namespace quillon

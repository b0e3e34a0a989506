/*
 * Plays a generated pad through a JACK dummy server and measures the sound at the plug-in's output
 * ports. The server has to run before the device manager opens JACK, and the device has to be open
 * before the probe can find ports to connect. The probe's callback runs on a JACK thread and
 * shares only two atomics with the test, which pumps the message loop while it waits.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <jack/jack.h>

#include <juce_audio_utils/juce_audio_utils.h>

#include "engine/processor/CreateProcessor.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "support/CapturedOutput.h"
#include "support/JackDummyServer.h"
#include "support/MessageLoop.h"
#include "support/ProcessorPlayback.h"
#include "support/TemporaryUserFolder.h"

// The standalone's audio devices on Linux: its device manager (JUCE's, with the plug-in's own
// build options) offers JACK beside ALSA and plays through a running JACK server.
namespace quillon::test
{
namespace
{
// A JACK client of the test with two inputs that keeps the loudest sample it has been given.
class OutputProbe
{
public:
    // Joins the named server and never starts one. On failure client stays null and active stays
    // false, so check isActive() before connectFrom().
    explicit OutputProbe(const std::string& server)
    {
        jack_status_t status {};
        client = jack_client_open("korvanta-output-probe", (jack_options_t) (JackNoStartServer | JackServerName),
                                  &status, server.c_str());
        if (client == nullptr)
            return;
        // The ports are registered before activation, so the callback does not meet a null port.
        for (int i = 0; i < 2; ++i)
            inputs[i] = jack_port_register(client, ("in_" + std::to_string(i + 1)).c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                           JackPortIsInput, 0);
        // JACK accepts a process callback only while the client is inactive, so this comes before
        // jack_activate().
        jack_set_process_callback(client, &OutputProbe::process, this);
        active = jack_activate(client) == 0;
    }

    ~OutputProbe()
    {
        // Closing the client ends the callbacks, which use this object's members.
        if (client != nullptr)
            jack_client_close(client);
    }

    bool isActive() const noexcept { return active; }

    // Connects the ports of `source` that send audio ("Korvanta:out_1", ...) to the probe.
    int connectFrom(const std::string& source)
    {
        int connected = 0;
        // JACK returns a null-terminated list, or null when nothing matches, so both are tested.
        // Ports beyond the probe's two inputs are ignored, and the result is the number of
        // connections that succeeded.
        const char** ports = jack_get_ports(client, (source + ":").c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
        for (int i = 0; ports != nullptr && ports[i] != nullptr && i < 2; ++i)
            if (jack_connect(client, ports[i], jack_port_name(inputs[i])) == 0)
                ++connected;
        jack_free(ports);
        return connected;
    }

    float peak() const noexcept { return loudest.load(); }
    int periods() const noexcept { return processed.load(); }

private:
    // Runs on JACK's real-time thread, so it takes no lock and allocates nothing. It is the only
    // writer of both atomics, so loading the peak and storing it later loses no update. A sample
    // of -0.3 raises a peak of 0.1 to 0.3.
    static int process(jack_nframes_t frames, void* self)
    {
        auto& probe = *static_cast<OutputProbe*>(self);
        float peak = probe.loudest.load(std::memory_order_relaxed);
        for (auto* port : probe.inputs)
        {
            const auto* samples = static_cast<const float*>(jack_port_get_buffer(port, frames));
            for (jack_nframes_t i = 0; i < frames; ++i)
                peak = std::max(peak, std::abs(samples[i]));
        }
        probe.loudest.store(peak, std::memory_order_relaxed);
        probe.processed.fetch_add(1, std::memory_order_relaxed);
        return 0;
    }

    jack_client_t* client = nullptr;
    jack_port_t* inputs[2] {};
    bool active = false;
    std::atomic<float> loudest { 0.0f };
    std::atomic<int> processed { 0 };
};

juce::StringArray typeNames(juce::AudioDeviceManager& devices)
{
    juce::StringArray names;
    for (auto* type : devices.getAvailableDeviceTypes())
        names.add(type->getTypeName());
    return names;
}
} // namespace

TEST(StandaloneJack, TheDeviceManagerOffersJackOpensItAndAGeneratedPadSoundsAtItsOutputPorts)
{
    // Declared first, so the server goes last, after the device and the probe that are its
    // clients.
    JackDummyServer server;
    ASSERT_TRUE(server.running()) << server.failure();

    TemporaryUserFolder folder;
    CapturedOutput quiet;
    std::unique_ptr<juce::AudioProcessor> plugin(createProcessor());
    auto& processor = dynamic_cast<QuillonAudioProcessor&>(*plugin);
    quiet.finish(); // only the processor's own lines: a failure below must show

    juce::AudioDeviceManager devices;
    const auto types = typeNames(devices);
    EXPECT_TRUE(types.contains("ALSA")) << types.joinIntoString(", ");
    ASSERT_TRUE(types.contains("JACK")) << types.joinIntoString(", ");

    // No inputs, two outputs, no saved state and no fallback to another device; an empty string
    // means success.
    ASSERT_EQ(devices.initialise(0, 2, nullptr, false), juce::String());
    devices.setCurrentAudioDeviceType("JACK", true);
    auto* device = devices.getCurrentAudioDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getTypeName(), "JACK");
    EXPECT_TRUE(device->isOpen());
    // A JACK client takes its sample rate from the server and cannot choose one.
    EXPECT_EQ(device->getCurrentSampleRate(), 44100.0);

    juce::AudioProcessorPlayer player;
    player.setProcessor(&processor);
    devices.addAudioCallback(&player);

    OutputProbe probe(server.name());
    ASSERT_TRUE(probe.isActive());
    EXPECT_EQ(probe.connectFrom(JucePlugin_Name), 2);

    // Generate fills the selected pad once the engine runs; the standalone's play button starts it.
    ASSERT_TRUE(runMessageLoopUntil(
        [&] {
            // The flag is read under its lock, and the lock is released between polls so that it
            // is not held while messages run.
            const std::lock_guard<RecursivePriorityMutex> lock(processor.engineHost.engineReadyLock);
            return processor.engineHost.engineReady;
        },
        20000));
    processor.projectState->setSelectedBeat(1);
    ASSERT_TRUE(processor.beatGeneration.requestGenerate());
    ASSERT_TRUE(
        runMessageLoopUntil([&] { return ! processor.beatGeneration.generator->isGenerationPending(); }, 10000));
    drainMessages();
    // The peak only ever grows, so this one check covers all the time since the probe connected.
    // It also means that a later value above 0.05 must come from the playing.
    EXPECT_LT(probe.peak(), 1.0e-4f) << "sound before the pad played";

    processor.setSyncEnabled(false);
    cuePad(processor, 1);
    processor.isPlaying.store(true);
    // The period count helps to read a failure: zero means JACK never ran the probe, a growing
    // count with a low peak means silence.
    EXPECT_TRUE(runMessageLoopUntil([&] { return probe.peak() > 0.05f; }, 10000))
        << "peak " << probe.peak() << " after " << probe.periods() << " periods";

    // The player is declared after the device manager and destroyed before it, so it must be
    // detached first or the device could call a dead player.
    devices.removeAudioCallback(&player);
    player.setProcessor(nullptr);
    devices.closeAudioDevice();
}
} // namespace quillon::test

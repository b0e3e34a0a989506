// How long the built LV2 bundle takes to be ready to play when a host loads it through lilv, as
// most LV2 hosts do (JUCE's own LV2 host builds every instance twice, so the bundle bench's LV2
// figures are not what such a host sees): a lilv world that reads only the bundle's folder, the
// plug-in found by URI, instantiated at 48 kHz with the features its description requires, ports
// connected, activated, then one 256-frame block with a note-on on its MIDI input. "first" is the
// first instance of the process (it loads the bundle), "second" one more made while the first
// still lives. Wall-clock milliseconds, lowest and median of the runs.
// "Ready" ends with that first block, not with a first audible one: a new instance's pads are
// empty and a note only starts a pad in MIDI mode, so nothing a host sends makes it sound before
// it restores a project.
#include <benchmark/benchmark.h>

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "StartupRuns.h"

namespace
{
namespace startup = quillon::bench::startup;

using startup::blockSize;
using startup::rate;
constexpr int runs = 7;
constexpr const char* childArgument = "--lv2-host-startup-child";
// Bytes of each atom port's buffer: above the minimum size the bundle asks for.
constexpr size_t atomBufferBytes = 64 * 1024;

// The URID map and unmap a host hands to its instances; instances may map from any thread.
class UridMap
{
public:
    UridMap()
    {
        map.handle = this;
        map.map = [](LV2_URID_Map_Handle handle, const char* uri) { return static_cast<UridMap*>(handle)->idOf(uri); };
        unmap.handle = this;
        unmap.unmap = [](LV2_URID_Unmap_Handle handle, LV2_URID id) {
            return static_cast<UridMap*>(handle)->uriOf(id);
        };
    }

    LV2_URID idOf(const char* uri)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        for (size_t i = 0; i < uris.size(); ++i)
            if (*uris[i] == uri)
                return (LV2_URID) (i + 1);
        uris.push_back(std::make_unique<std::string>(uri));
        return (LV2_URID) uris.size();
    }

    const char* uriOf(LV2_URID id)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return id >= 1 && id <= uris.size() ? uris[id - 1]->c_str() : nullptr;
    }

    LV2_URID_Map map {};
    LV2_URID_Unmap unmap {};

private:
    std::mutex mutex;
    std::vector<std::unique_ptr<std::string>> uris;
};

// The features the bundle requires (URID map, options, bounded block length), with the block
// length and rate options a host passes.
struct HostFeatures
{
    explicit HostFeatures(UridMap& uridMap)
    {
        auto option = [&](const char* key, uint32_t size, LV2_URID type, const void* value) {
            return LV2_Options_Option { LV2_OPTIONS_INSTANCE, 0, uridMap.idOf(key), size, type, value };
        };
        const auto intType = uridMap.idOf(LV2_ATOM__Int);
        options = { option(LV2_BUF_SIZE__minBlockLength, sizeof(int32_t), intType, &minBlock),
                    option(LV2_BUF_SIZE__maxBlockLength, sizeof(int32_t), intType, &maxBlock),
                    option(LV2_BUF_SIZE__nominalBlockLength, sizeof(int32_t), intType, &maxBlock),
                    option(LV2_PARAMETERS__sampleRate, sizeof(float), uridMap.idOf(LV2_ATOM__Float), &sampleRate),
                    LV2_Options_Option { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
        features = { LV2_Feature { LV2_URID__map, &uridMap.map }, LV2_Feature { LV2_URID__unmap, &uridMap.unmap },
                     LV2_Feature { LV2_OPTIONS__options, options.data() },
                     LV2_Feature { LV2_BUF_SIZE__boundedBlockLength, nullptr } };
        list = { &features[0], &features[1], &features[2], &features[3], nullptr };
    }

    int32_t minBlock = 1;
    int32_t maxBlock = blockSize;
    float sampleRate = (float) rate;
    std::array<LV2_Options_Option, 5> options {};
    std::array<LV2_Feature, 4> features {};
    std::array<const LV2_Feature*, 5> list {};
};

// One instance with a buffer for each of its ports.
struct Instance
{
    LilvInstance* instance = nullptr;
    std::vector<std::vector<float>> audio;
    std::vector<std::vector<uint64_t>> atoms;
    std::vector<float> controls;

    Instance() = default;
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;
    ~Instance()
    {
        if (instance != nullptr)
        {
            lilv_instance_deactivate(instance);
            lilv_instance_free(instance);
        }
    }
};

struct Host
{
    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    UridMap uridMap;
    HostFeatures features { uridMap };

    Host() = default;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    ~Host()
    {
        if (world != nullptr)
            lilv_world_free(world);
    }

    bool load(const char* bundlePath, const char* uri)
    {
        world = lilv_world_new();
        const std::string folder = std::string(bundlePath) + "/";
        LilvNode* bundle = lilv_new_file_uri(world, nullptr, folder.c_str());
        lilv_world_load_bundle(world, bundle);
        lilv_node_free(bundle);
        LilvNode* pluginUri = lilv_new_uri(world, uri);
        plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), pluginUri);
        lilv_node_free(pluginUri);
        return plugin != nullptr;
    }

    // Connects every port to a buffer of its own; control inputs hold their defaults.
    void connectPorts(Instance& made)
    {
        const auto ports = lilv_plugin_get_num_ports(plugin);
        made.controls.assign(ports, 0.0f);
        lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, made.controls.data());
        LilvNode* audioClass = lilv_new_uri(world, LV2_CORE__AudioPort);
        LilvNode* atomClass = lilv_new_uri(world, LV2_ATOM__AtomPort);
        LilvNode* inputClass = lilv_new_uri(world, LV2_CORE__InputPort);
        const auto sequence = uridMap.idOf(LV2_ATOM__Sequence);
        const auto midiEvent = uridMap.idOf(LV2_MIDI__MidiEvent);
        for (uint32_t i = 0; i < ports; ++i)
        {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
            void* buffer = &made.controls[i];
            if (lilv_port_is_a(plugin, port, audioClass))
                buffer = made.audio.emplace_back((size_t) blockSize, 0.0f).data();
            else if (lilv_port_is_a(plugin, port, atomClass))
            {
                auto* seq = reinterpret_cast<LV2_Atom_Sequence*>(
                    made.atoms.emplace_back(atomBufferBytes / sizeof(uint64_t), 0).data());
                if (lilv_port_is_a(plugin, port, inputClass))
                    writeNoteOn(*seq, sequence, midiEvent);
                else
                    // An output sequence starts as an empty chunk of the buffer's capacity.
                    seq->atom = { (uint32_t) (atomBufferBytes - sizeof(LV2_Atom)), uridMap.idOf(LV2_ATOM__Chunk) };
                buffer = seq;
            }
            lilv_instance_connect_port(made.instance, i, buffer);
        }
        lilv_node_free(inputClass);
        lilv_node_free(atomClass);
        lilv_node_free(audioClass);
    }

    static void writeNoteOn(LV2_Atom_Sequence& seq, LV2_URID sequence, LV2_URID midiEvent)
    {
        struct NoteOn
        {
            LV2_Atom_Event event;
            uint8_t bytes[3];
        };
        // The one event follows the sequence's header; events are padded to 8 bytes.
        auto* note = reinterpret_cast<NoteOn*>(&seq + 1);
        note->event.time.frames = 0;
        note->event.body = { 3, midiEvent };
        note->bytes[0] = 0x90;
        note->bytes[1] = 36;
        note->bytes[2] = 100;
        const auto eventBytes = (sizeof(LV2_Atom_Event) + 3 + 7) & ~size_t(7);
        seq.atom = { (uint32_t) (sizeof(LV2_Atom_Sequence_Body) + eventBytes), sequence };
        seq.body = { 0, 0 };
    }

    std::unique_ptr<Instance> start(const std::string& name, startup::Figures& figures,
                                    startup::Clock::time_point start)
    {
        auto made = std::make_unique<Instance>();
        made->instance = lilv_plugin_instantiate(plugin, rate, features.list.data());
        if (made->instance == nullptr)
            return nullptr;
        figures[name + "CreateMs"] = startup::millisecondsSince(start);

        const auto activateStart = startup::Clock::now();
        connectPorts(*made);
        lilv_instance_activate(made->instance);
        figures[name + "ActivateMs"] = startup::millisecondsSince(activateStart);

        const auto blockStart = startup::Clock::now();
        lilv_instance_run(made->instance, (uint32_t) blockSize);
        figures[name + "FirstBlockMs"] = startup::millisecondsSince(blockStart);
        figures[name + "ReadyMs"] = startup::millisecondsSince(start);
        return made;
    }
};

int runChild(const juce::String&, const juce::File& resultFile)
{
    startup::Figures figures;
    {
        Host host;
        const auto start = startup::Clock::now();
        if (! host.load(KORVANTA_LV2_BUNDLE, KORVANTA_LV2_URI))
            return 1;
        figures["firstFindMs"] = startup::millisecondsSince(start);

        auto first = host.start("first", figures, start);
        auto second = first != nullptr ? host.start("second", figures, startup::Clock::now()) : nullptr;
        if (second == nullptr)
            return 1;
    }
    startup::writeFigures(resultFile, figures);
    return 0;
}

void lv2HostStartup(benchmark::State& state)
{
    for (auto _ : state)
        startup::measureChildren(state, { childArgument, "lv2" }, runs);
}
BENCHMARK(lv2HostStartup)->Iterations(1)->Unit(benchmark::kSecond);
} // namespace

int main(int argc, char** argv)
{
    return startup::benchmarkMain(argc, argv, childArgument,
                                  [](const juce::String& kind, const juce::File& resultFile) {
                                      startup::useOwnHome("korvanta-lv2-host-bench-home");
                                      return runChild(kind, resultFile);
                                  });
}

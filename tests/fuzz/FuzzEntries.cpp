#include "FuzzEntries.h"

#include <cstdlib>
#include <memory>

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/processor/SettingsStore.h"
#include "engine/processor/StandaloneSettings.h"
#include "engine/samples/SampleConversion.h"
#include "engine/samples/TrackSampleLoader.h"
#include "kits/KitFiles.h"
#include "kits/import/AbletonDrumRackReader.h"
#include "kits/import/ExsReader.h"
#include "kits/import/JobContext.h"
#include "kits/import/OpenAudioReader.h"
#include "kits/import/ParseError.h"
#include "kits/import/SfzReader.h"
#include "model/Keys.h"
#include "model/Paths.h"
#include "model/PresetService.h"
#include "model/ProjectStateService.h"
#include "model/StateBlock.h"
#include "patterns/MotionFileReader.h"
#include "support/HeadlessHost.h"
#include "support/OutsideAudio.h"
#include "support/SoundFormats.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::fuzz
{
namespace
{
// Made on first use and kept for the life of the process: a fuzzer calls an entry millions of
// times, and a processor takes a while to make.
struct Workspace
{
    test::TemporaryUserFolder user;
    juce::File inputs = user.root().getChildFile("inputs");

    Workspace() { inputs.createDirectory(); }

    juce::File write(const std::uint8_t* data, std::size_t size, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithData(data, size);
        return file;
    }
    juce::File write(const std::uint8_t* data, std::size_t size, const juce::String& name)
    {
        return write(data, size, inputs.getChildFile(name));
    }
};

std::unique_ptr<Workspace> workspaceInstance;
std::unique_ptr<test::HeadlessHost> hostInstance;

// Ends the processor and removes the temporary folder at exit. JUCE itself is started once and
// never shut down: its shutdown after a processor has lived here frees a shutdown list twice.
void finish()
{
    hostInstance.reset();
    workspaceInstance.reset();
}

Workspace& workspace()
{
    if (workspaceInstance == nullptr)
    {
        juce::initialiseJuce_GUI();
        workspaceInstance = std::make_unique<Workspace>();
        std::atexit(finish);
    }
    return *workspaceInstance;
}

test::HeadlessHost& host()
{
    if (hostInstance == nullptr)
        hostInstance = std::make_unique<test::HeadlessHost>(44100.0, 256);
    return *hostInstance;
}

std::string text(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

int state(const std::uint8_t* data, std::size_t size)
{
    workspace();
    host().processor().setStateInformation(data, (int) size);
    return 0;
}

int preset(const std::uint8_t* data, std::size_t size)
{
    auto& w = workspace();
    w.write(data, size, paths::presetsFolder().getChildFile("Fuzz.kvtpreset"));
    auto& presets = *host().processor().projectState->presetService;
    const int index = presets.getPresetNames().indexOf("Fuzz");
    if (index >= 0)
        presets.loadPreset(index, "Fuzz");
    return 0;
}

int kit(const std::uint8_t* data, std::size_t size)
{
    auto& w = workspace();
    const auto file = w.write(data, size, getKitsFolder().getChildFile("Fuzz" + kitFileExtension()));
    loadKitXml(KitListEntry { "Fuzz", false, file, {} });
    return 0;
}

int settings(const std::uint8_t* data, std::size_t size)
{
    auto& w = workspace();
    w.write(data, size, paths::settingsFile());
    SettingsStore store;
    store.open();
    store.getValue(settingskeys::uiTheme);
    store.getValue(settingskeys::sampleBrowserFolder);
    store.getValue(settingskeys::sampleBrowserPins);
    store.getIntValue(settingskeys::editorWidth);
    return 0;
}

// The standalone's framework settings file, read as the program reads it at start: the audio
// device as the framework's window parses it, and an older version's project.
int standalone(const std::uint8_t* data, std::size_t size)
{
    auto& w = workspace();
    auto fileOptions = standalonesettings::options("Korvanta");
    fileOptions.folderName = w.inputs.getFullPathName();
    w.write(data, size, fileOptions.getDefaultFile());
    const auto settings = standalonesettings::open(fileOptions);
    settings->getXmlValue(standalonesettings::kAudioSetupKey);
    settings->getBoolValue("shouldMuteInput", true);
    settings->getIntValue("windowX", 0);
    const auto earlier = standalonesettings::earlierState(settings->getValue(standalonesettings::kEarlierStateKey));
    if (! earlier.isEmpty())
        stateblock::read(earlier.getData(), (int) earlier.getSize(), kProjectVersion);
    return 0;
}

int sfz(const std::uint8_t* data, std::size_t size)
{
    const auto file = workspace().write(data, size, "preset.sfz");
    std::vector<kitimport::Zone> zones;
    try
    {
        kitimport::readSfzZones(file, zones);
    }
    catch (const kitimport::ParseError&)
    {
    }
    return 0;
}

int exs(const std::uint8_t* data, std::size_t size)
{
    const auto file = workspace().write(data, size, "preset.exs");
    std::vector<kitimport::Zone> zones;
    try
    {
        kitimport::readExsZones(file, zones);
    }
    catch (const kitimport::ParseError&)
    {
    }
    return 0;
}

// A drum rack is gzip-compressed XML: bytes that are not a gzip stream are compressed first, so
// the fuzzer reaches the XML reader as well as the unpacking.
int drumrack(const std::uint8_t* data, std::size_t size)
{
    auto& w = workspace();
    const auto file = w.inputs.getChildFile("rack.adg");
    if (size >= 2 && data[0] == 0x1f && data[1] == 0x8b)
    {
        w.write(data, size, file);
    }
    else
    {
        juce::MemoryOutputStream packed;
        {
            juce::GZIPCompressorOutputStream zip(packed, 1, juce::GZIPCompressorOutputStream::windowBitsGZIP);
            zip.write(data, size);
        }
        w.write(static_cast<const std::uint8_t*>(packed.getData()), packed.getDataSize(), file);
    }
    kitimport::JobContext context;
    try
    {
        kitimport::parseAbletonDrumRack(file, context);
    }
    catch (const kitimport::ParseError&)
    {
    }
    return 0;
}

int motion(const std::uint8_t* data, std::size_t size)
{
    motionfile::parse(text(data, size));
    return 0;
}

// A sound file from outside as a track load, a kit import and an export take it: opened through
// the checked path, read whole into a table, converted for the engine.
int audio(const std::uint8_t* data, std::size_t size)
{
    auto& w = workspace();
    static juce::AudioFormatManager formats;
    if (formats.getNumKnownFormats() == 0)
        sample::registerSoundFormats(formats);
    const auto file = w.write(data, size, "sound.wav");
    if (auto reader = sample::openOutsideAudio(formats, file))
    {
        TrackSampleLoader::readSampleTable(*reader);
        if (! sampleconversion::isEngineReady(*reader))
            sampleconversion::writeEngineCopy(*reader, w.inputs.getChildFile("sound_conv.wav"));
    }
    if (auto reader = kitimport::openAudioReader(formats, file))
    {
        juce::AudioBuffer<float> head(2, 4096);
        reader->read(&head, 0, (int) sample::framesToRead(*reader, 4096, 4096), 0, true, true);
    }
    return 0;
}
} // namespace

const std::vector<Target>& targets()
{
    static const std::vector<Target> all = {
        { "state", state },           { "preset", preset }, { "kit", kit }, { "settings", settings },
        { "standalone", standalone }, { "sfz", sfz },       { "exs", exs }, { "drumrack", drumrack },
        { "motion", motion },         { "audio", audio },
    };
    return all;
}

Entry findEntry(const std::string& name)
{
    for (const auto& target : targets())
        if (name == target.name)
            return target.entry;
    return nullptr;
}
} // namespace quillon::fuzz

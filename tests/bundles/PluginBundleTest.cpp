#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "HostStateBlock.h"
#include "engine/parameters/Parameters.h"
#include "support/AllocationCounter.h"
#include "support/BundleTransportRun.h"
#include "support/CapturedOutput.h"
#include "support/MessageLoop.h"
#include "support/RealtimeAudioThread.h"
#include "support/RepeatedOnsets.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>

namespace
{
// Holds the plug-in's parameter layout in a processor of its own, so the bundles can be compared
// with what the plug-in builds.
class ReferenceProcessor : public juce::AudioProcessor
{
public:
    ReferenceProcessor()
        : juce::AudioProcessor(BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true)),
          parameters(layout), state(*this, nullptr, "parameterState", std::move(layout))
    {
    }

    const juce::String getName() const override { return "Reference"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}

private:
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    Parameters parameters;
    juce::AudioProcessorValueTreeState state;
};

enum class Kind
{
    vst3,
    lv2
};

struct LoadedPlugin
{
    LoadedPlugin() = default;
    LoadedPlugin(LoadedPlugin&&) = default;

    // At its first activation the VST3 plug-in asks for a latency restart from its own message
    // thread, which JUCE's host posts to this one. The plug-in's factory keeps the host context of
    // the instance last described (getPluginDescription), so that context outlives its instance and
    // a restart still queued would run into the instance once gone. The plug-in's release waits for
    // its message thread, so the request is posted by then; delivered now, it finds the instance.
    ~LoadedPlugin()
    {
        if (instance == nullptr)
            return;
        instance->releaseResources();
        quillon::test::drainMessages();
    }

    std::unique_ptr<juce::AudioPluginFormat> format;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String error;
};

LoadedPlugin load(Kind kind)
{
    LoadedPlugin loaded;
    juce::String fileOrIdentifier;
    if (kind == Kind::vst3)
    {
        loaded.format = std::make_unique<juce::VST3PluginFormat>();
        fileOrIdentifier = KORVANTA_VST3_BUNDLE;
    }
    else
    {
        loaded.format = std::make_unique<juce::LV2PluginFormat>();
        // LV2 plug-ins are found by URI once their bundle's folder has been searched.
        const auto folder = juce::File(KORVANTA_LV2_BUNDLE).getParentDirectory();
        loaded.format->searchPathsForPlugins(juce::FileSearchPath(folder.getFullPathName()), false, false);
        fileOrIdentifier = KORVANTA_LV2_URI;
    }

    juce::OwnedArray<juce::PluginDescription> found;
    loaded.format->findAllTypesForFile(found, fileOrIdentifier);
    if (found.isEmpty())
    {
        loaded.error = "no plug-in found in " + fileOrIdentifier;
        return loaded;
    }
    loaded.instance = loaded.format->createInstanceFromDescription(*found[0], 44100.0, 512, loaded.error);
    return loaded;
}

// The plug-in's own parameters as the host lists them, without one a wrapper adds for bypass.
juce::Array<juce::AudioProcessorParameter*> ownParameters(juce::AudioPluginInstance& plugin)
{
    juce::Array<juce::AudioProcessorParameter*> result;
    for (auto* p : plugin.getParameters())
        if (p != plugin.getBypassParameter())
            result.add(p);
    return result;
}

// How a host names the parameter with the plug-in's id `id`.
juce::String expectedHostId(Kind kind, const juce::String& id)
{
    if (kind == Kind::vst3) // the VST3 wrapper's hash of the id, kept positive for hosts that need it
        return juce::String((juce::uint32) id.hashCode() & 0x7fffffffu);
    return juce::String(KORVANTA_LV2_URI) + ":" + id;
}

bool hostIdMatches(Kind kind, const juce::String& hostId, const juce::String& id)
{
    // JUCE's LV2 host puts a prefix of its own before the parameter's URI.
    return kind == Kind::vst3 ? hostId == expectedHostId(kind, id) : hostId.endsWith(expectedHostId(kind, id));
}

// What the instance saves, as the plug-in's own block.
quillon::test::HostStateBlock savedPluginBlock(juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation(hostState);
    return quillon::test::pluginBlockOf(plugin, hostState);
}

// Loads the plug-in's block into the instance in the host's form; empty when it could not.
juce::String restorePluginBlock(juce::AudioPluginInstance& plugin, const juce::MemoryBlock& block)
{
    const auto hostState = quillon::test::wrapForHost(plugin, block);
    if (hostState.error.isEmpty())
        plugin.setStateInformation(hostState.block.getData(), (int) hostState.block.getSize());
    return hostState.error;
}

class PluginBundle : public ::testing::TestWithParam<Kind>
{};
} // namespace

TEST_P(PluginBundle, LoadsWithOneStereoOutputAndMidiBothWays)
{
    auto loaded = load(GetParam());
    ASSERT_NE(loaded.instance, nullptr) << loaded.error;
    auto& plugin = *loaded.instance;

    EXPECT_EQ(plugin.getName(), "Korvanta");
    EXPECT_EQ(plugin.getBusCount(true), 0);
    ASSERT_EQ(plugin.getBusCount(false), 1);
    EXPECT_EQ(plugin.getChannelCountOfBus(false, 0), 2);
    EXPECT_EQ(plugin.getTotalNumOutputChannels(), 2);
    EXPECT_TRUE(plugin.acceptsMidi());
    EXPECT_TRUE(plugin.producesMidi());
}

TEST_P(PluginBundle, ShowsTheParametersInHostOrderWithTheirIdsNamesAndDefaults)
{
    auto loaded = load(GetParam());
    ASSERT_NE(loaded.instance, nullptr) << loaded.error;
    ReferenceProcessor reference;

    const auto hosted = ownParameters(*loaded.instance);
    const auto& expected = reference.getParameters();
    ASSERT_EQ(expected.size(), 425);
    ASSERT_EQ(hosted.size(), expected.size());

    // VST3 keeps the plug-in's order. LV2 parameters have no order of their own (JUCE's host lists
    // them by URI), so there each one is found by its id.
    std::map<juce::String, juce::AudioPluginInstance::HostedParameter*> byHostId;
    for (auto* p : hosted)
        if (auto* hostedParameter = dynamic_cast<juce::AudioPluginInstance::HostedParameter*>(p))
            byHostId[hostedParameter->getParameterID()] = hostedParameter;
    ASSERT_EQ((int) byHostId.size(), expected.size()) << "host ids are not unique";

    for (int i = 0; i < expected.size(); ++i)
    {
        auto& want = *dynamic_cast<juce::RangedAudioParameter*>(expected[i]);
        juce::AudioPluginInstance::HostedParameter* got = nullptr;
        if (GetParam() == Kind::vst3)
            got = dynamic_cast<juce::AudioPluginInstance::HostedParameter*>(hosted[i]);
        else
            for (const auto& [hostId, p] : byHostId)
                if (hostIdMatches(Kind::lv2, hostId, want.getParameterID()))
                    got = p;
        ASSERT_NE(got, nullptr) << want.getParameterID();

        EXPECT_TRUE(hostIdMatches(GetParam(), got->getParameterID(), want.getParameterID()))
            << i << " " << got->getParameterID() << " " << want.getParameterID();
        EXPECT_EQ(got->getName(1024), want.getName(1024)) << want.getParameterID();

        const auto& range = want.getNormalisableRange();
        const auto wantDefault = range.convertFrom0to1(want.getDefaultValue());
        // VST3 hosts get the plug-in's own normalised default; LV2 hosts get plain values and
        // normalise them linearly between the minimum and the maximum.
        const auto gotDefault = GetParam() == Kind::vst3
                                    ? range.convertFrom0to1(got->getDefaultValue())
                                    : range.start + got->getDefaultValue() * (range.end - range.start);
        EXPECT_NEAR(gotDefault, wantDefault, 1e-4f * juce::jmax(1.0f, std::abs(wantDefault))) << want.getParameterID();
    }
}

TEST_P(PluginBundle, EveryChoiceTextSelectsItsOwnChoice)
{
    auto loaded = load(GetParam());
    ASSERT_NE(loaded.instance, nullptr) << loaded.error;
    ReferenceProcessor reference;

    std::map<juce::String, juce::AudioPluginInstance::HostedParameter*> byId;
    for (auto* p : ownParameters(*loaded.instance))
        if (auto* hostedParameter = dynamic_cast<juce::AudioPluginInstance::HostedParameter*>(p))
            byId[hostedParameter->getParameterID()] = hostedParameter;

    int checked = 0;
    for (auto* p : reference.getParameters())
    {
        auto* choice = dynamic_cast<juce::AudioParameterChoice*>(p);
        if (choice == nullptr)
            continue;
        juce::AudioPluginInstance::HostedParameter* hostedParameter = nullptr;
        for (const auto& [hostId, candidate] : byId)
            if (hostIdMatches(GetParam(), hostId, choice->paramID))
                hostedParameter = candidate;
        ASSERT_NE(hostedParameter, nullptr) << choice->paramID;

        // The value the host sends for a choice text must be the plug-in's index of that choice.
        for (int index = 0; index < choice->choices.size(); ++index)
        {
            const auto normalised = hostedParameter->getValueForText(choice->choices[index]);
            EXPECT_NEAR(normalised * (float) (choice->choices.size() - 1), (float) index, 1e-3f)
                << choice->paramID << " " << choice->choices[index];
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

TEST_P(PluginBundle, RendersABlock)
{
    auto loaded = load(GetParam());
    ASSERT_NE(loaded.instance, nullptr) << loaded.error;
    auto& plugin = *loaded.instance;

    plugin.prepareToPlay(48000.0, 256);
    juce::AudioBuffer<float> buffer(2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 36, (juce::uint8) 100), 10);
    plugin.processBlock(buffer, midi);
    plugin.releaseResources();

    for (int ch = 0; ch < 2; ++ch)
        for (int s = 0; s < buffer.getNumSamples(); ++s)
            ASSERT_TRUE(std::isfinite(buffer.getSample(ch, s))) << ch << ":" << s;
}

// One orchestra compile per instance, whatever the wrapper and the host prepare, release and prepare
// again at other rates and block sizes: each instance announces itself, and its engine each
// compile it plays, on standard error. JUCE's LV2 host makes a new instance for each prepare; its
// VST3 host makes one more instance that is never prepared.
TEST_P(PluginBundle, CompilesTheOrchestraOncePerInstanceWhateverTheHostPrepares)
{
    quillon::test::CapturedOutput output;
    {
        auto loaded = load(GetParam());
        ASSERT_NE(loaded.instance, nullptr) << loaded.error;
        auto& plugin = *loaded.instance;

        const struct
        {
            double rate;
            int blockSize;
        } preparations[] = { { 48000.0, 256 }, { 44100.0, 128 }, { 96000.0, 64 } };
        for (const auto& p : preparations)
        {
            plugin.setRateAndBufferSizeDetails(p.rate, p.blockSize);
            plugin.prepareToPlay(p.rate, p.blockSize);
            juce::AudioBuffer<float> buffer(2, p.blockSize);
            buffer.clear();
            juce::MidiBuffer midi;
            plugin.processBlock(buffer, midi);
            plugin.releaseResources();
        }
    }
    output.finish();

    const auto& err = output.err();
    const auto count = [&err](const std::string& line) {
        int n = 0;
        for (auto at = err.find(line); at != std::string::npos; at = err.find(line, at + 1))
            ++n;
        return n;
    };
    const int compiles = count("Csound compiled successfully");
    EXPECT_GE(compiles, 1) << err;
    EXPECT_LE(compiles, count("Starting Quillon")) << err;
}

// The allocation counter of the audio thread test below counts only what the bundle's code
// allocates: an allocation of the host's (here the test's) own is left out, one inside a call into
// the bundle is counted.
TEST_P(PluginBundle, AllocationsAreCountedAsTheBundlesOnlyWithItsCodeOnTheStack)
{
    auto plugin = load(GetParam());
    ASSERT_NE(plugin.instance, nullptr) << plugin.error;
    const auto bundle = juce::File(GetParam() == Kind::lv2 ? KORVANTA_LV2_BUNDLE : KORVANTA_VST3_BUNDLE);
    ASSERT_TRUE(quillon::test::attributeAllocationsToModulesIn(bundle.getFullPathName().toStdString()));
    struct Attribution
    {
        ~Attribution() { quillon::test::attributeAllocationsToAll(); }
    } attribution;

    int hostOwn = 0, hostOutside = 0, bundleOwn = 0;
    {
        const quillon::test::ScopedAllocationCount count;
        auto block = std::make_unique<std::vector<char>>(4096);
        hostOwn = count.ownCount();
        hostOutside = count.outsideCount();
    }
    juce::MemoryBlock state;
    {
        const quillon::test::ScopedAllocationCount count;
        plugin.instance->getStateInformation(state);
        bundleOwn = count.ownCount();
    }
    EXPECT_EQ(hostOwn, 0);
    EXPECT_EQ(hostOutside, 2);
    EXPECT_GT(bundleOwn, 0) << "the plug-in writes its state into blocks of its own";
}

INSTANTIATE_TEST_SUITE_P(Formats, PluginBundle, ::testing::Values(Kind::vst3, Kind::lv2),
                         [](const ::testing::TestParamInfo<Kind>& param) {
                             return param.param == Kind::vst3 ? "VST3" : "LV2";
                         });

// Hosts show the version the settings card shows: a VST3 host from the plug-in's class info, an LV2
// host from the bundle's release entry.
TEST(PluginBundles, CarryTheProjectsVersion)
{
    juce::VST3PluginFormat vst3;
    juce::OwnedArray<juce::PluginDescription> found;
    vst3.findAllTypesForFile(found, KORVANTA_VST3_BUNDLE);
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(found[0]->version, KORVANTA_PROJECT_VERSION);

    const auto dsp = juce::File(KORVANTA_LV2_BUNDLE).getChildFile("dsp.ttl").loadFileAsString();
    ASSERT_TRUE(dsp.contains("doap:release")) << dsp.substring(0, 200);
    const auto revision =
        dsp.fromFirstOccurrenceOf("doap:revision \"", false, false).upToFirstOccurrenceOf("\"", false, false);
    EXPECT_EQ(revision, KORVANTA_PROJECT_VERSION);
}

namespace
{
// A host runs an instance after restoring it; some wrappers report restored values only then.
void runOneBlock(juce::AudioPluginInstance& plugin)
{
    plugin.prepareToPlay(44100.0, 256);
    juce::AudioBuffer<float> buffer(2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    plugin.processBlock(buffer, midi);
    plugin.releaseResources();
}

juce::Array<float> valuesOf(juce::AudioPluginInstance& plugin)
{
    juce::Array<float> values;
    for (auto* p : ownParameters(plugin))
        values.add(p->getValue());
    return values;
}
} // namespace

TEST_P(PluginBundle, StateSavedFromOneInstanceRestoresAnother)
{
    auto first = load(GetParam());
    ASSERT_NE(first.instance, nullptr) << first.error;
    auto second = load(GetParam());
    ASSERT_NE(second.instance, nullptr) << second.error;

    // Every fifth parameter moved away from its default, as automation would.
    const auto hosted = ownParameters(*first.instance);
    ASSERT_EQ(hosted.size(), 425);
    // The ends of a range mean the same in every format's normalisation.
    for (int i = 0; i < hosted.size(); i += 5)
        hosted[i]->setValueNotifyingHost(hosted[i]->getDefaultValue() < 0.5f ? 1.0f : 0.0f);
    const auto moved = valuesOf(*first.instance);
    ASSERT_NE(moved, valuesOf(*second.instance));

    // LV2 control ports reach the plug-in when it runs.
    runOneBlock(*first.instance);
    juce::MemoryBlock saved;
    first.instance->getStateInformation(saved);
    ASSERT_GT(saved.getSize(), 1000u);

    second.instance->setStateInformation(saved.getData(), (int) saved.getSize());
    runOneBlock(*second.instance);

    const auto restored = valuesOf(*second.instance);
    ASSERT_EQ(restored.size(), moved.size());
    // The pad shown comes from the project, not from the saved parameter.
    const auto isPad = [&](int i) { return hosted[i]->getName(64) == "Pad"; };
    for (int i = 0; i < moved.size(); ++i)
        if (! isPad(i))
            EXPECT_NEAR(restored[i], moved[i], 1e-4f) << hosted[i]->getName(64);

    // Saved again, the second instance hands the same values on to a third.
    juce::MemoryBlock again;
    second.instance->getStateInformation(again);
    auto third = load(GetParam());
    ASSERT_NE(third.instance, nullptr) << third.error;
    third.instance->setStateInformation(again.getData(), (int) again.getSize());
    runOneBlock(*third.instance);
    const auto thirdValues = valuesOf(*third.instance);
    for (int i = 0; i < moved.size(); ++i)
        if (! isPad(i))
            EXPECT_NEAR(thirdValues[i], moved[i], 1e-4f) << hosted[i]->getName(64);

    // A restored instance saves the very block it was restored from.
    juce::MemoryBlock thirdSaved;
    third.instance->getStateInformation(thirdSaved);
    EXPECT_TRUE(thirdSaved == again) << again.getSize() << " " << thirdSaved.getSize();
}

namespace
{
namespace run = quillon::test::bundlerun;

// A host transport at 120 BPM that reports its position only in the blocks the test says.
class SometimesPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! reports)
            return {};
        const double bpm = reportedBpm.value_or(120.0);
        const double position = reportedPpq.value_or(ppq);
        PositionInfo info;
        info.setBpm(bpm);
        info.setTimeSignature(TimeSignature { 4, 4 });
        info.setPpqPosition(position);
        info.setPpqPositionOfLastBarStart(std::floor(position / 4.0) * 4.0);
        if (std::abs(position) < 1.0e15)
            info.setBarCount((juce::int64) std::floor(position / 4.0));
        info.setTimeInSamples(timeInSamples);
        info.setTimeInSeconds(position * 60.0 / bpm);
        info.setIsPlaying(playing);
        return info;
    }

    void advance(int numSamples)
    {
        if (! playing)
            return;
        timeInSamples += numSamples;
        ppq += numSamples / run::sampleRate * 2.0;
    }

    bool reports = true;
    bool playing = false;
    double ppq = 0.0;
    juce::int64 timeInSamples = 0;
    // What a broken host reports in place of its real tempo and position, which go on at 120 BPM.
    std::optional<double> reportedBpm, reportedPpq;
};

struct Reference
{
    juce::MemoryBlock state, restored;
    std::vector<float> left;
    juce::String error;
};

// The unwrapped plug-in's state block and what it played, from the reference program.
Reference runReference()
{
    Reference reference;
    const juce::TemporaryFile folder;
    juce::ChildProcess child;
    if (! child.start(juce::StringArray { KORVANTA_BUNDLE_REFERENCE, folder.getFile().getFullPathName() }))
    {
        reference.error = "the reference program did not start";
        return reference;
    }
    const auto text = child.readAllProcessOutput();
    if (child.getExitCode() != 0)
    {
        reference.error = "the reference program failed: " + text;
        return reference;
    }
    folder.getFile().getChildFile("state.bin").loadFileAsData(reference.state);
    folder.getFile().getChildFile("restored.bin").loadFileAsData(reference.restored);
    juce::MemoryBlock samples;
    folder.getFile().getChildFile("left.f32").loadFileAsData(samples);
    const auto* data = static_cast<const float*>(samples.getData());
    reference.left.assign(data, data + samples.getSize() / sizeof(float));
    folder.getFile().deleteRecursively();
    return reference;
}

// The reference project played through a fresh instance of the bundle: `stoppedBlocks` blocks,
// then the run's playing blocks. Before each block `report` sets what the host reports (its first
// argument counts the playing blocks, below 0 while stopped); `played` gets the allocations each
// block made. Returns the left channel of the playing blocks; none, with a failure, when the
// instance could not be made.
std::vector<float> playReferenceRun(Kind kind, const Reference& reference, int stoppedBlocks,
                                    const std::function<void(int, SometimesPlayHead&)>& report,
                                    const std::function<void(int, int)>& played = {})
{
    auto loaded = load(kind);
    if (loaded.instance == nullptr)
    {
        ADD_FAILURE() << loaded.error;
        return {};
    }
    auto& plugin = *loaded.instance;
    // The project cannot be edited through the wrapper: it comes in a state block, in the form
    // the host keeps it in.
    if (const auto error = restorePluginBlock(plugin, reference.state); error.isNotEmpty())
    {
        ADD_FAILURE() << error;
        return {};
    }
    SometimesPlayHead head;
    plugin.setPlayHead(&head);
    plugin.setRateAndBufferSizeDetails(run::sampleRate, run::blockSize);
    plugin.prepareToPlay(run::sampleRate, run::blockSize);

    juce::AudioBuffer<float> buffer(2, run::blockSize);
    juce::MidiBuffer midi;
    std::vector<float> left;
    for (int b = 0; b < stoppedBlocks + run::playingBlocks; ++b)
    {
        const int playingBlock = b - stoppedBlocks;
        head.playing = playingBlock >= 0;
        report(playingBlock, head);
        buffer.clear();
        midi.clear();
        int allocations = 0;
        {
            quillon::test::ScopedAllocationCount count;
            plugin.processBlock(buffer, midi);
            allocations = count.count();
        }
        if (played)
            played(playingBlock, allocations);
        if (head.playing)
            left.insert(left.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + run::blockSize);
        head.advance(run::blockSize);
    }
    plugin.releaseResources();
    plugin.setPlayHead(nullptr);
    return left;
}
} // namespace

TEST_P(PluginBundle, FollowsTheHostTransportLikeTheUnwrappedPlugin)
{
    const auto reference = runReference();
    ASSERT_TRUE(reference.error.isEmpty()) << reference.error;
    ASSERT_GT(reference.state.getSize(), 1000u);
    const auto expected = quillon::test::repeatedOnsets(reference.left, run::samplesPerQuarter, run::quarters);
    ASSERT_EQ(expected.size(), (size_t) run::quarters);
    ASSERT_GE(expected.front(), 0) << "the reference played its kicks";

    // A VST3 host sends a position with every block, and JUCE's VST3 host turns a block without one
    // into a stopped transport, so VST3 runs only with a position in every block. An LV2 host may
    // leave the position out of some blocks, and the plug-in then carries the last one on itself.
    // A host that bounces a project right after opening it starts its transport in the very first
    // block after the load.
    struct Case
    {
        const char* name;
        int reportEvery;
        int stoppedBlocks;
    };
    std::vector<Case> cases { { "a position every block", 1, run::stoppedBlocks },
                              { "playing from the first block after the load", 1, 0 } };
    if (GetParam() == Kind::lv2)
        cases.push_back({ "a position every third block", 3, run::stoppedBlocks });

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto left = playReferenceRun(GetParam(), reference, c.stoppedBlocks, [&](int playingBlock, auto& head) {
            head.reports = playingBlock <= 0 || playingBlock % c.reportEvery == 0;
        });
        EXPECT_EQ(quillon::test::repeatedOnsets(left, run::samplesPerQuarter, run::quarters), expected);
    }
}

// A careless host reports tempi and positions no sequencer can play, in the middle of a run:
// the kicks go on from the last good position as if it had reported none, and no block allocates
// (a hit fired at every sample would start engine notes that allocate).
TEST_P(PluginBundle, TempiAndPositionsThatCannotBePlayedAreNoPositionForTheirBlock)
{
    const auto reference = runReference();
    ASSERT_TRUE(reference.error.isEmpty()) << reference.error;
    const auto expected = quillon::test::repeatedOnsets(reference.left, run::samplesPerQuarter, run::quarters);
    ASSERT_EQ(expected.size(), (size_t) run::quarters);

    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Bad
    {
        const char* name;
        std::optional<double> bpm, ppq;
    };
    const Bad cases[] = {
        { "tempo NaN", nan, {} },      { "tempo +inf", inf, {} },     { "tempo 1e7", 1e7, {} },
        { "tempo 1e30", 1e30, {} },    { "tempo 0", 0.0, {} },        { "tempo -120", -120.0, {} },
        { "tempo 1e-30", 1e-30, {} },  { "position NaN", {}, nan },   { "position +inf", {}, inf },
        { "position -inf", {}, -inf }, { "position 1e30", {}, 1e30 },
    };

    // From the third quarter to the seventh, the host reports each case's numbers for a few blocks.
    const int blocksPerQuarter = run::samplesPerQuarter / run::blockSize;
    const int firstBad = 2 * blocksPerQuarter;
    const int blocksPerCase = 4 * blocksPerQuarter / (int) std::size(cases);
    auto caseOf = [&](int playingBlock) -> const Bad* {
        const int k = playingBlock >= firstBad ? (playingBlock - firstBad) / blocksPerCase : -1;
        return k >= 0 && k < (int) std::size(cases) ? &cases[(size_t) k] : nullptr;
    };
    const auto left = playReferenceRun(
        GetParam(), reference, run::stoppedBlocks,
        [&](int playingBlock, auto& head) {
            const auto* bad = caseOf(playingBlock);
            head.reportedBpm = bad != nullptr ? bad->bpm : std::nullopt;
            head.reportedPpq = bad != nullptr ? bad->ppq : std::nullopt;
        },
        [&](int playingBlock, int allocations) {
            if (const auto* bad = caseOf(playingBlock))
                EXPECT_EQ(allocations, 0) << bad->name << ", block " << playingBlock;
        });
    EXPECT_EQ(quillon::test::repeatedOnsets(left, run::samplesPerQuarter, run::quarters), expected);
}

// Hosts list the one program by the plug-in's name: a VST3 host reads the program list of the
// component, an LV2 host the label of the bundle's one preset. An empty name fails a VST3
// validator and shows as a nameless preset.
TEST_P(PluginBundle, TheOneProgramCarriesThePlugInsName)
{
    auto loaded = load(GetParam());
    ASSERT_NE(loaded.instance, nullptr) << loaded.error;
    auto& plugin = *loaded.instance;

    if (GetParam() == Kind::lv2)
    {
        ASSERT_EQ(plugin.getNumPrograms(), 1);
        EXPECT_EQ(plugin.getProgramName(0), "Korvanta");
        return;
    }

    // JUCE's VST3 host lists programs only behind a program-change parameter, which a plug-in with
    // one program does not have: the component's program list is read as a validator reads it.
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client(const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;
    plugin.getExtensions(visitor);
    ASSERT_NE(visitor.component, nullptr);
    Steinberg::Vst::IUnitInfo* units = nullptr;
    const Steinberg::TUID unitInfoIid =
        INLINE_UID(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1); // Steinberg::Vst::IUnitInfo
    ASSERT_EQ(visitor.component->queryInterface(unitInfoIid, (void**) &units), Steinberg::kResultOk);
    ASSERT_NE(units, nullptr);

    ASSERT_EQ(units->getProgramListCount(), 1);
    Steinberg::Vst::ProgramListInfo list {};
    ASSERT_EQ(units->getProgramListInfo(0, list), Steinberg::kResultOk);
    ASSERT_EQ(list.programCount, 1);
    Steinberg::Vst::String128 name {};
    ASSERT_EQ(units->getProgramName(list.id, 0, name), Steinberg::kResultOk);
    EXPECT_EQ(juce::String(juce::CharPointer_UTF16((const juce::CharPointer_UTF16::CharType*) name)), "Korvanta");
    units->release();
}

namespace
{
// Clicks the left button at a point of the screen through the X server, as a user's mouse does: the
// plug-in's window belongs to the bundle's own copy of JUCE, which the host cannot reach otherwise.
bool clickOnScreen(juce::Point<int> at)
{
    auto* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    int event = 0, error = 0, major = 0, minor = 0;
    const bool hasTest = XTestQueryExtension(display, &event, &error, &major, &minor);
    if (hasTest)
    {
        XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime);
        XSync(display, False);
        XTestFakeButtonEvent(display, Button1, True, CurrentTime);
        XSync(display, False);
        XTestFakeButtonEvent(display, Button1, False, CurrentTime);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return hasTest;
}

// The largest sample of a run of blocks while the host's transport plays; stops early once `enough`
// is reached. The message loop turns between blocks, as a host's does.
float playAndListen(juce::AudioPluginInstance& plugin, SometimesPlayHead& head, int blocks, float enough)
{
    juce::AudioBuffer<float> buffer(2, run::blockSize);
    juce::MidiBuffer midi;
    float peak = 0.0f;
    for (int b = 0; b < blocks && peak < enough; ++b)
    {
        buffer.clear();
        midi.clear();
        plugin.processBlock(buffer, midi);
        peak = std::max(peak, buffer.getMagnitude(0, run::blockSize));
        head.advance(run::blockSize);
        if (b % 8 == 0)
            quillon::test::drainMessages();
    }
    return peak;
}
} // namespace

// What a newcomer does first in a host: a fresh instance, its window open, Generate, the host's
// Play. The window shows pad 1 selected from the start, and that is the pad that plays.
TEST_P(PluginBundle, AFreshInstanceSoundsAfterGenerateAndTheHostsPlay)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs a display";
    auto loaded = load(GetParam());
    ASSERT_NE(loaded.instance, nullptr) << loaded.error;
    auto& plugin = *loaded.instance;
    SometimesPlayHead head;
    plugin.setPlayHead(&head);
    plugin.setRateAndBufferSizeDetails(run::sampleRate, run::blockSize);
    plugin.prepareToPlay(run::sampleRate, run::blockSize);
    // Stopped, the engine starts and the kit loads.
    EXPECT_EQ(playAndListen(plugin, head, run::stoppedBlocks * 4, 1.0f), 0.0f);

    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin.createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    editor->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    editor->setVisible(true);
    editor->toFront(false);
    // The plug-in's window is embedded through posted calls and the UI's idle timer: the click waits
    // until the window has held its place and size for a while.
    auto last = editor->getScreenBounds();
    for (int settled = 0, i = 0; settled < 5 && i < 100; ++i)
    {
        quillon::test::runMessageLoopUntil([] { return false; }, 100);
        settled = editor->getScreenBounds() == last ? settled + 1 : 0;
        last = editor->getScreenBounds();
    }

    // Generate sits at the middle of the window's width, 496 of its 563 design points down. The
    // embedded window takes clicks only a while after it first shows (longer on a loaded machine):
    // a click that went nowhere is made again, as a user would.
    const double scale = editor->getWidth() / 1074.0;
    const auto generate =
        editor->getScreenPosition() + juce::Point<int>((int) std::lround(537 * scale), (int) std::lround(496 * scale));
    float peak = 0.0f;
    for (int attempt = 0; attempt < 5 && peak <= 0.01f; ++attempt)
    {
        head.playing = false;
        ASSERT_TRUE(clickOnScreen(generate)) << "the X server has no XTEST extension";
        // The beat is written while the host stays stopped.
        for (int i = 0; i < 20; ++i)
        {
            playAndListen(plugin, head, 8, 1.0f);
            quillon::test::runMessageLoopUntil([] { return false; }, 100);
        }
        head.playing = true;
        peak = playAndListen(plugin, head, (int) (4 * run::sampleRate) / run::blockSize, 0.01f);
    }
    EXPECT_GT(peak, 0.01f) << "the generated beat sounds";

    plugin.editorBeingDeleted(editor.get());
    editor.reset();
    quillon::test::drainMessages();
    plugin.releaseResources();
    plugin.setPlayHead(nullptr);
}

// An offline bounce: the host moves a track's volume between the blocks it renders, on its own
// thread, and its message loop never turns. The kicks fall silent from the block the move came in.
TEST_P(PluginBundle, TrackAutomationLandsInTheBlockItArrivesInWithoutAMessageLoop)
{
    const auto reference = runReference();
    ASSERT_TRUE(reference.error.isEmpty()) << reference.error;
    auto loaded = load(GetParam());
    ASSERT_NE(loaded.instance, nullptr) << loaded.error;
    auto& plugin = *loaded.instance;
    ASSERT_EQ(restorePluginBlock(plugin, reference.state), "");

    juce::AudioPluginInstance::HostedParameter* kickVolume = nullptr;
    for (auto* p : ownParameters(plugin))
        if (auto* hosted = dynamic_cast<juce::AudioPluginInstance::HostedParameter*>(p))
            if (hosted->getName(100) == "KICK Volume")
                kickVolume = hosted;
    ASSERT_NE(kickVolume, nullptr);

    SometimesPlayHead head;
    plugin.setPlayHead(&head);
    plugin.setRateAndBufferSizeDetails(run::sampleRate, run::blockSize);
    plugin.prepareToPlay(run::sampleRate, run::blockSize);
    juce::AudioBuffer<float> buffer(2, run::blockSize);
    juce::MidiBuffer midi;
    auto playBlocks = [&](int blocks) {
        float peak = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            midi.clear();
            plugin.processBlock(buffer, midi);
            peak = std::max(peak, buffer.getMagnitude(0, run::blockSize));
            head.advance(run::blockSize);
        }
        return peak;
    };
    playBlocks(run::stoppedBlocks);
    head.playing = true;
    const int blocksPerQuarter = run::samplesPerQuarter / run::blockSize;
    EXPECT_GT(playBlocks(2 * blocksPerQuarter), 0.1f) << "the kicks sound";

    // Moved a few hundred samples before the third kick: that kick and every one after it are
    // silent, and only the second kick's tail is left (a kick sounds at about 0.6).
    kickVolume->setValueNotifyingHost(0.0f);
    EXPECT_LT(playBlocks(4 * blocksPerQuarter), 0.02f) << "no kick sounds after the move";

    plugin.releaseResources();
    plugin.setPlayHead(nullptr);
}

TEST_P(PluginBundle, TakesTheUnwrappedPluginsStateBlockInTheHostsForm)
{
    const auto reference = runReference();
    ASSERT_TRUE(reference.error.isEmpty()) << reference.error;
    ASSERT_GT(reference.restored.getSize(), 1000u);
    EXPECT_TRUE(reference.restored == reference.state) << "a load and a save change nothing";
    auto loaded = load(GetParam());
    ASSERT_NE(loaded.instance, nullptr) << loaded.error;
    auto& plugin = *loaded.instance;

    // The plain block is not in the form the host keeps; wrapped, the instance applies it and
    // then saves what the unwrapped plug-in saves after taking the same block.
    EXPECT_TRUE(quillon::test::pluginBlockOf(plugin, reference.state).error.isNotEmpty());
    juce::MemoryBlock before;
    plugin.getStateInformation(before);
    const auto unchanged = quillon::test::pluginBlockOf(plugin, before);
    ASSERT_TRUE(unchanged.error.isEmpty()) << unchanged.error;
    ASSERT_FALSE(unchanged.block == reference.restored);

    ASSERT_EQ(restorePluginBlock(plugin, reference.state), "");
    juce::MemoryBlock after;
    plugin.getStateInformation(after);
    const auto restored = quillon::test::pluginBlockOf(plugin, after);
    ASSERT_TRUE(restored.error.isEmpty()) << restored.error;
    EXPECT_TRUE(restored.block == reference.restored)
        << restored.block.getSize() << " " << reference.restored.getSize();
}

TEST_P(PluginBundle, SaveLoadSaveGivesTheSameBytes)
{
    const auto reference = runReference();
    ASSERT_TRUE(reference.error.isEmpty()) << reference.error;

    auto fresh = load(GetParam());
    ASSERT_NE(fresh.instance, nullptr) << fresh.error;
    const auto defaultBlock = savedPluginBlock(*fresh.instance);
    ASSERT_TRUE(defaultBlock.error.isEmpty()) << defaultBlock.error;

    struct Case
    {
        const char* name;
        juce::MemoryBlock block;
    };
    const Case cases[] = { { "the default project", defaultBlock.block }, { "a filled pad", reference.state } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        juce::MemoryBlock saved = c.block;
        // Loaded into one instance after another, each saves the block it was given.
        for (int instance = 0; instance < 2; ++instance)
        {
            auto loaded = load(GetParam());
            ASSERT_NE(loaded.instance, nullptr) << loaded.error;
            const auto error = restorePluginBlock(*loaded.instance, saved);
            ASSERT_TRUE(error.isEmpty()) << error;
            const auto again = savedPluginBlock(*loaded.instance);
            ASSERT_TRUE(again.error.isEmpty()) << again.error;
            EXPECT_TRUE(again.block == saved)
                << "instance " << instance << ": " << again.block.getSize() << " " << saved.getSize();
            saved = again.block;
        }
    }
}

// A host can load both formats into one process (one track VST3, another LV2). Each library keeps
// its own names and state: the one loaded second saves a filled pad as the first does, also after
// the first one's instance is gone.
TEST(PluginBundles, BothFormatsInOneProcessEachKeepTheirOwnProject)
{
    const auto reference = runReference();
    ASSERT_TRUE(reference.error.isEmpty()) << reference.error;
    const auto roundTrip = [&](juce::AudioPluginInstance& plugin) {
        const auto error = restorePluginBlock(plugin, reference.state);
        if (error.isNotEmpty())
            return error;
        const auto saved = savedPluginBlock(plugin);
        if (saved.error.isNotEmpty())
            return saved.error;
        return saved.block == reference.state ? juce::String()
                                              : "saved " + juce::String(saved.block.getSize()) + " bytes of "
                                                    + juce::String(reference.state.getSize());
    };

    auto first = load(Kind::vst3);
    ASSERT_NE(first.instance, nullptr) << first.error;
    EXPECT_EQ(roundTrip(*first.instance), "") << "VST3";
    auto second = load(Kind::lv2);
    ASSERT_NE(second.instance, nullptr) << second.error;
    EXPECT_EQ(roundTrip(*second.instance), "") << "LV2 beside VST3";
    first.instance.reset();
    EXPECT_EQ(roundTrip(*second.instance), "") << "LV2 after the VST3 instance went";
}

TEST_P(PluginBundle, SurvivesAHundredCreatePlayDestroyCycles)
{
    // The plug-in's own message thread runs each instance's timers and parameter flush while this
    // thread, the host's, makes, plays and destroys the instances with parameters and MIDI moving.
    auto first = load(GetParam());
    ASSERT_NE(first.instance, nullptr) << first.error;
    const auto description = first.instance->getPluginDescription();
    first.instance.reset();

    constexpr int cycles = 100;
    std::mt19937 random(55);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int finished = 0;
    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        juce::String error;
        auto instance = first.format->createInstanceFromDescription(description, 44100.0, 512, error);
        ASSERT_NE(instance, nullptr) << "cycle " << cycle << ": " << error;
        const auto parameters = ownParameters(*instance);
        const int blockSize = 64 << (cycle % 4);
        const double rate = cycle % 2 == 0 ? 44100.0 : 48000.0;
        instance->setRateAndBufferSizeDetails(rate, blockSize);
        instance->prepareToPlay(rate, blockSize);

        juce::AudioBuffer<float> buffer(2, blockSize);
        juce::MidiBuffer midi;
        const int blocks = 1 + (int) (unit(random) * 30.0f);
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < 8; ++i)
                parameters[(int) (unit(random) * (float) (parameters.size() - 1))]->setValueNotifyingHost(unit(random));
            buffer.clear();
            midi.clear();
            midi.addEvent(juce::MidiMessage::noteOn(1, 36 + (int) (unit(random) * 16.0f), (juce::uint8) 100),
                          (int) (unit(random) * (float) (blockSize - 1)));
            instance->processBlock(buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int s = 0; s < blockSize; ++s)
                    ASSERT_TRUE(std::isfinite(buffer.getSample(ch, s))) << "cycle " << cycle;
        }
        // Some hosts release before they delete, some only delete.
        if (cycle % 2 == 0)
            instance->releaseResources();
        instance.reset();
        ++finished;
    }
    EXPECT_EQ(finished, cycles);
}

// A host's audio thread at 48 kHz / 256 frames, paced in real time with the message loop running,
// from activation through project loads while playing: no block may allocate or open a file.
TEST_P(PluginBundle, NoBlockAllocatesOrOpensAFileFromActivationThroughProjectLoadsWhilePlaying)
{
    const auto reference = runReference();
    ASSERT_TRUE(reference.error.isEmpty()) << reference.error;
    auto loaded = load(GetParam());
    ASSERT_NE(loaded.instance, nullptr) << loaded.error;
    auto& plugin = *loaded.instance;
    const auto hostState = quillon::test::wrapForHost(plugin, reference.state);
    ASSERT_TRUE(hostState.error.isEmpty()) << hostState.error;

    // Only what the bundle's code allocates counts. The host's own work on the audio thread does
    // not: JUCE's LV2 host queues every event the plug-in puts out for an editor in a vector that
    // its message thread empties at 60 Hz, and grows it on the audio thread when that thread lags
    // (a load holds it, and so does a loaded machine).
    const auto bundle = juce::File(GetParam() == Kind::lv2 ? KORVANTA_LV2_BUNDLE : KORVANTA_VST3_BUNDLE);
    ASSERT_TRUE(quillon::test::attributeAllocationsToModulesIn(bundle.getFullPathName().toStdString()))
        << "no code loaded from " << bundle.getFullPathName();
    struct Attribution
    {
        ~Attribution() { quillon::test::attributeAllocationsToAll(); }
    } attribution;

    enum Phase
    {
        activation = 1,
        projectLoads
    };
    quillon::test::RealtimeAudioThread audio(plugin, 48000.0, 256);
    auto playBlocks = [&](int blocks) {
        const int until = audio.blocksPlayed() + blocks;
        quillon::test::runMessageLoopUntil([&] { return audio.blocksPlayed() >= until; }, 20000);
    };

    audio.setPhase(activation);
    plugin.setRateAndBufferSizeDetails(48000.0, 256);
    plugin.prepareToPlay(48000.0, 256);
    audio.setPlaying(true);
    audio.start();
    playBlocks(150);

    audio.setPhase(projectLoads);
    for (int i = 0; i < 4; ++i)
    {
        plugin.setStateInformation(hostState.block.getData(), (int) hostState.block.getSize());
        playBlocks(100);
    }
    audio.stop();
    plugin.releaseResources();

    // The first block is left out: its two or three allocations come from the format layers'
    // first process call (the processor's own first block is checked without them, headless).
    int failures = 0, soundingBlocks = 0, hostAllocations = 0;
    for (int b = 1; b < audio.blocksPlayed(); ++b)
    {
        const auto& block = audio.blocks()[(size_t) b];
        hostAllocations += block.outsideAllocations;
        if ((block.allocations > 0 || block.fileOpens > 0) && ++failures <= 10)
            ADD_FAILURE() << "block " << b << " (phase " << block.phase << "): " << block.allocations
                          << " allocations, " << block.fileOpens << " file opens (and " << block.outsideAllocations
                          << " allocations of the host's own)\n"
                          << quillon::test::describeStack(block.allocationStack.data(), block.allocationStackDepth);
        soundingBlocks += block.phase == projectLoads && block.peak > 0.001f ? 1 : 0;
    }
    EXPECT_EQ(failures, 0);
    EXPECT_GT(soundingBlocks, 40) << "the loaded project's kicks were heard";
    RecordProperty("hostAllocationsOnTheAudioThread", hostAllocations);
}

namespace
{
// The plug-in's parameter with the plug-in's id `id`, as the host lists it.
juce::AudioProcessorParameter* hostedParameter(Kind kind, juce::AudioPluginInstance& plugin, const juce::String& id)
{
    for (auto* p : ownParameters(plugin))
        if (auto* hosted = dynamic_cast<juce::AudioPluginInstance::HostedParameter*>(p))
            if (hostIdMatches(kind, hosted->getParameterID(), id))
                return p;
    return nullptr;
}
} // namespace

// A host loads and saves from its own thread while its audio thread plays, its automation moves
// parameters and the plug-in's own message thread runs the instance's timers: after a thousand
// loads of two projects the instance still plays the last one, and its message thread still takes
// a parameter change into the sound.
TEST_P(PluginBundle, ProjectsLoadedAndSavedOnTheHostsThreadWhileItsMessageThreadRuns)
{
    const auto reference = runReference();
    ASSERT_TRUE(reference.error.isEmpty()) << reference.error;
    auto loaded = load(GetParam());
    ASSERT_NE(loaded.instance, nullptr) << loaded.error;
    auto& plugin = *loaded.instance;
    const auto defaultBlock = savedPluginBlock(plugin);
    ASSERT_TRUE(defaultBlock.error.isEmpty()) << defaultBlock.error;
    const auto kicks = quillon::test::wrapForHost(plugin, reference.state);
    ASSERT_TRUE(kicks.error.isEmpty()) << kicks.error;
    const auto empty = quillon::test::wrapForHost(plugin, defaultBlock.block);
    ASSERT_TRUE(empty.error.isEmpty()) << empty.error;

    auto* swing = hostedParameter(GetParam(), plugin, "Swing");
    auto* pad = hostedParameter(GetParam(), plugin, "Pad");
    auto* kickVolume = hostedParameter(GetParam(), plugin, "Volume0");
    ASSERT_TRUE(swing != nullptr && pad != nullptr && kickVolume != nullptr);

    // The thread plays until its record is full. A sanitized debug build takes longer over the
    // thousand loads than the three minutes the default record holds: the thread stopped, and the
    // kicks after them were never heard.
    quillon::test::RealtimeAudioThread audio(plugin, 48000.0, 256, 1 << 18);
    plugin.setRateAndBufferSizeDetails(48000.0, 256);
    plugin.prepareToPlay(48000.0, 256);
    audio.setPlaying(true);
    audio.start();

    constexpr int loads = 1000;
    std::mt19937 random(62);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int emptySaves = 0;
    for (int i = 0; i < loads; ++i)
    {
        const auto& block = i % 2 == 0 ? kicks.block : empty.block;
        plugin.setStateInformation(block.getData(), (int) block.getSize());
        swing->setValueNotifyingHost(unit(random));
        pad->setValueNotifyingHost(unit(random));
        if (i % 5 == 0)
        {
            juce::MemoryBlock saved;
            plugin.getStateInformation(saved);
            emptySaves += saved.getSize() < 1000 ? 1 : 0;
        }
        if (i % 50 == 0)
            quillon::test::drainMessages();
    }
    EXPECT_EQ(emptySaves, 0);

    // The kicks of the last project loaded are heard; silenced by their track's volume, they stop
    // only once the plug-in's message thread has taken the change in. Its parameter timer ticks up
    // to half a second apart while nothing moves, and a kick started before the change keeps its
    // level to its end, so the test waits (boundedly) for a stretch of two kicks without a sound.
    plugin.setStateInformation(kicks.block.getData(), (int) kicks.block.getSize());
    const auto peakOver = [&](int blocks) {
        const int from = audio.blocksPlayed();
        quillon::test::runMessageLoopUntil([&] { return audio.blocksPlayed() >= from + blocks; }, 20000);
        float peak = 0.0f;
        for (int b = from; b < audio.blocksPlayed(); ++b)
            peak = juce::jmax(peak, audio.blocks()[(size_t) b].peak);
        return peak;
    };
    EXPECT_GT(peakOver(400), 0.01f) << "the kicks play";
    kickVolume->setValueNotifyingHost(0.0f);
    constexpr int twoKicks = 200; // blocks of 256 frames at 48 kHz: over a second at 120 BPM
    bool silenced = false;
    for (int wait = 0; wait < 20 && ! silenced; ++wait)
        silenced = peakOver(twoKicks) < 0.001f;
    EXPECT_TRUE(silenced) << "the message thread took the volume in";
    EXPECT_LT(peakOver(400), 0.001f) << "the kicks stay silent";
    audio.stop();
    plugin.releaseResources();
}

#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/TemporaryUserFolder.h"

#include <limits>
#include <set>

namespace
{
class ParametersTest : public ::testing::Test
{
protected:
    quillon::test::TemporaryUserFolder userFolder;
    QuillonAudioProcessor processor;

    juce::RangedAudioParameter& byId(const juce::String& id)
    {
        auto* parameter = processor.parameterState.getParameter(id);
        if (parameter == nullptr)
            throw std::runtime_error(("no parameter " + id).toStdString());
        return *parameter;
    }

    juce::RangedAudioParameter& atIndex(int index)
    {
        return *dynamic_cast<juce::RangedAudioParameter*>(processor.getParameters()[index]);
    }

    // A fresh parameter holds its default in plain units, before any trip through normalised form.
    float plainDefault(const juce::String& id)
    {
        auto* p = dynamic_cast<juce::AudioParameterFloat*>(&byId(id));
        return p != nullptr ? p->get() : std::numeric_limits<float>::quiet_NaN();
    }

    juce::String defaultText(const juce::String& id)
    {
        auto& p = byId(id);
        return p.getText(p.getDefaultValue(), 0);
    }
};

// Every pointer of the typed record, with the id it must point at.
std::vector<std::pair<juce::AudioProcessorParameter*, juce::String>> typedPointers(const Parameters& p)
{
    std::vector<std::pair<juce::AudioProcessorParameter*, juce::String>> all;
    const auto add = [&](auto* parameter, const juce::String& id) { all.emplace_back(parameter, id); };
    const auto perTrack = [&](const auto& family, const char* word)
    {
        for (int t = 0; t < quillon::kNumTracks; ++t)
            add(family[(size_t) t], word + juce::String(t));
    };
    const auto numbered = [&](const auto& family, const char* word)
    {
        for (size_t i = 0; i < family.size(); ++i)
            add(family[i], word + juce::String((int) i + 1));
    };

    add(p.masterVolume, "MasterVolume");
    add(p.masterPunch, "MasterPunch");
    numbered(p.sendEffect, "SendEffect");
    numbered(p.sendA, "SendA");
    numbered(p.sendB, "SendB");
    numbered(p.sendSlotEffect, "SendSlotEffect");
    numbered(p.sendSlotA, "SendSlotA");
    numbered(p.sendSlotB, "SendSlotB");
    numbered(p.sendLowCut, "SendLowCut");
    numbered(p.sendHighCut, "SendHighCut");
    numbered(p.sendVolume, "SendVolume");
    numbered(p.sendSlotVolume, "SendSlotVolume");
    add(p.swing, "Swing");
    add(p.pad, "Pad");
    add(p.masterLow, "MasterLow");
    add(p.masterMid, "MasterMid");
    add(p.masterHigh, "MasterHigh");
    perTrack(p.volume, "Volume");
    perTrack(p.send3, "Filter");
    perTrack(p.pan, "Pan");
    perTrack(p.pitch, "Pitch");
    perTrack(p.drive, "MacroA");
    perTrack(p.send1, "MacroB");
    perTrack(p.send2, "MacroC");
    perTrack(p.decay, "Decay");
    perTrack(p.djFilter, "DJFilter");
    perTrack(p.resonance, "Resonance");
    perTrack(p.crush, "Crush");
    perTrack(p.attack, "Attack");
    perTrack(p.bellFreq, "BellFreq");
    perTrack(p.bellGain, "BellGain");
    perTrack(p.bellQ, "BellQ");
    for (int b = 0; b < Parameters::kNumEqBands; ++b)
        for (int t = 0; t < quillon::kNumTracks; ++t)
        {
            const auto& band = p.eqBands[(size_t) b];
            const auto suffix = juce::String(b) + "_" + juce::String(t);
            add(band.freq[(size_t) t], "EqxFreq" + suffix);
            add(band.gain[(size_t) t], "EqxGain" + suffix);
            add(band.q[(size_t) t], "EqxQ" + suffix);
        }
    perTrack(p.driveMode, "DriveMode");
    perTrack(p.choke, "Choke");
    numbered(p.lfoShape, "LfoShape");
    numbered(p.lfoRate, "LfoRate");
    numbered(p.lfoTrack, "LfoTrack");
    numbered(p.lfoTarget, "LfoTarget");
    numbered(p.lfoDepth, "LfoDepth");
    return all;
}
} // namespace

TEST_F(ParametersTest, HostOrderHoldsTheFixedIdsNamesAndVersions)
{
    ASSERT_EQ(processor.getParameters().size(), 425);

    struct Case { int index; const char* id; const char* name; int version; };
    const Case cases[] = {
        { 0, "MasterVolume", "MASTER VOL", 1 },
        { 1, "MasterPunch", "PUNCH", 1 },
        { 2, "Volume0", "KICK Volume", 1 },
        { 6, "MacroA0", "KICK Drive", 1 },
        { 9, "Filter0", "KICK Send 3", 1 },
        { 10, "Volume1", "RIM Volume", 1 },
        { 90, "Volume11", "CABASA Volume", 1 },
        { 97, "Filter11", "CABASA Send 3", 1 },
        { 98, "Swing", "Swing", 2 },
        { 99, "DJFilter0", "KICK Filter", 3 },
        { 122, "DriveMode5", "O HAT Drive Character", 3 },
        { 147, "Choke0", "KICK Choke", 4 },
        { 159, "LfoShape1", "LFO 1 Shape", 4 },
        { 162, "LfoTrack1", "LFO 1 Track", 4 },
        { 178, "LfoTarget4", "LFO 4 Target", 4 },
        { 179, "SendEffect1", "Send 1 Effect", 4 },
        { 180, "SendA1", "Send 1 A", 4 },
        { 187, "SendB3", "Send 3 B", 4 },
        { 188, "Attack0", "KICK Attack", 5 },
        { 200, "MasterLow", "MASTER LOW", 6 },
        { 202, "MasterHigh", "MASTER HIGH", 6 },
        { 203, "SendSlotEffect1", "Send 1 Effect 2", 7 },
        { 207, "SendHighCut1", "Send 1 High cut", 7 },
        { 209, "SendSlotA2", "Send 2 A 2", 7 },
        { 218, "LfoShape5", "LFO 5 Shape", 8 },
        { 237, "LfoTarget8", "LFO 8 Target", 8 },
        { 238, "SendVolume1", "Send 1 Volume", 8 },
        { 243, "SendSlotVolume3", "Send 3 Volume 2", 8 },
        { 244, "Pad", "Pad", 8 },
        { 245, "BellFreq0", "KICK Bell Freq", 9 },
        { 280, "BellQ11", "CABASA Bell Q", 9 },
        { 281, "EqxFreq0_0", "KICK Low shelf Freq", 10 },
        { 284, "EqxFreq0_1", "RIM Low shelf Freq", 10 },
        { 317, "EqxFreq1_0", "KICK Bell 1 Freq", 10 },
        { 353, "EqxFreq2_0", "KICK High shelf Freq", 10 },
        { 389, "EqxFreq3_0", "KICK Bell 3 Freq", 10 },
        { 423, "EqxGain3_11", "CABASA Bell 3 Gain", 10 },
        { 424, "EqxQ3_11", "CABASA Bell 3 Q", 10 },
    };
    for (const auto& c : cases)
    {
        auto& p = atIndex(c.index);
        EXPECT_EQ(p.getParameterID(), c.id) << c.index;
        EXPECT_EQ(p.getName(100), c.name) << c.id;
        EXPECT_EQ(p.getVersionHint(), c.version) << c.id;
        EXPECT_EQ(&p, processor.parameterState.getParameter(c.id)) << c.id;
    }
    EXPECT_EQ(byId("EqxGain2_11").getName(100), "CABASA High shelf Gain");
    EXPECT_EQ(byId("EqxFreq1_5").getName(100), "O HAT Bell 1 Freq");
}

TEST_F(ParametersTest, IdsAreUniqueAndVersionsNeverDecreaseAlongTheOrder)
{
    std::set<juce::String> ids;
    int previousVersion = 1;
    for (int i = 0; i < processor.getParameters().size(); ++i)
    {
        auto& p = atIndex(i);
        EXPECT_TRUE(ids.insert(p.getParameterID()).second) << p.getParameterID();
        EXPECT_GE(p.getVersionHint(), previousVersion) << p.getParameterID();
        EXPECT_LE(p.getVersionHint(), 10);
        previousVersion = p.getVersionHint();

        EXPECT_TRUE(p.isAutomatable()) << p.getParameterID();
        EXPECT_FALSE(p.isMetaParameter());
        EXPECT_FALSE(p.isOrientationInverted());
        EXPECT_EQ(p.getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_FALSE(p.isBoolean());
        const auto& id = p.getParameterID();
        const auto masterEq = id == "MasterLow" || id == "MasterMid" || id == "MasterHigh";
        EXPECT_EQ(p.getLabel(), masterEq ? "dB" : "") << p.getParameterID();
    }
}

TEST_F(ParametersTest, EveryTypedPointerReachesItsOwnParameter)
{
    const auto pointers = typedPointers(processor.parameters);
    ASSERT_EQ(pointers.size(), 425u);

    std::set<juce::AudioProcessorParameter*> distinct;
    for (const auto& [pointer, id] : pointers)
    {
        ASSERT_NE(pointer, nullptr) << id;
        EXPECT_EQ(pointer, processor.parameterState.getParameter(id)) << id;
        distinct.insert(pointer);
    }
    EXPECT_EQ(distinct.size(), 425u);
}

TEST_F(ParametersTest, FloatDefaults)
{
    struct Case { const char* id; float plain; float normalised; };
    // A normalised value of -1 is not checked.
    const Case cases[] = {
        { "MasterVolume", 0.0f, 70.0f / 76.0f },
        { "MasterPunch", 0.75f, 0.75f },
        { "Volume3", 0.0f, 0.8f },
        { "Decay0", 1.0f, 1.0f },
        { "Pan7", 0.0f, 0.5f },
        { "EqxFreq2_0", 8000.0f, -1.0f },
        { "EqxFreq1_5", 250.0f, -1.0f },
        { "EqxFreq0_0", 100.0f, -1.0f },
        { "EqxFreq3_11", 3500.0f, -1.0f },
        { "EqxQ0_3", 0.71f, -1.0f },
        { "EqxQ3_11", 2.0f, -1.0f },
        { "BellFreq0", 1000.0f, -1.0f },
        { "BellQ4", 2.0f, -1.0f },
        { "SendA1", 0.5882353f, 0.5882353f },
        { "SendA2", 0.8775510f, 0.8775510f },
        { "SendA3", 0.7894737f, 0.7894737f },
        { "SendB1", 0.7f, 0.7f },
        { "SendB2", 0.830482f, 0.830482f },
        { "SendB3", 0.6f, 0.6f },
        { "SendSlotA1", 0.5f, 0.5f },
        { "SendLowCut1", 0.0f, 0.0f },
        { "SendHighCut1", 1.0f, 1.0f },
        { "SendVolume1", 0.0f, -1.0f },
        { "SendSlotVolume3", 0.0f, -1.0f },
        { "LfoDepth5", 0.5f, 0.5f },
        { "Swing", 0.0f, 0.0f },
        { "DJFilter2", 0.0f, 0.5f },
        { "Attack9", 0.0f, 0.0f },
        { "MasterMid", 0.0f, 0.5f },
    };
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(plainDefault(c.id), c.plain) << c.id;
        auto& p = byId(c.id);
        EXPECT_NEAR(p.convertFrom0to1(p.getDefaultValue()), c.plain, std::abs(c.plain) * 1e-5f + 1e-5f) << c.id;
        if (c.normalised >= 0.0f)
        {
            EXPECT_NEAR(byId(c.id).getDefaultValue(), c.normalised, 1e-5f) << c.id;
        }
    }
    EXPECT_EQ(defaultText("Volume3"), "0.0 dB");
    EXPECT_EQ(defaultText("Decay0"), "100%");
    EXPECT_FLOAT_EQ(processor.parameters.decay[0]->range.start, 0.05f);
}

TEST_F(ParametersTest, ChoiceListsAndDefaults)
{
    struct Case { const char* id; int numChoices; const char* defaultChoice; };
    const Case cases[] = {
        { "Choke0", 5, "Off" },   { "Choke3", 5, "Off" },   { "Choke4", 5, "1" },
        { "Choke5", 5, "1" },     { "Choke6", 5, "Off" },   { "Choke11", 5, "Off" },
        { "SendEffect1", 16, "Room" }, { "SendEffect2", 16, "Reverb" }, { "SendEffect3", 16, "Delay" },
        { "SendSlotEffect1", 17, "Off" }, { "SendSlotEffect2", 17, "Off" }, { "SendSlotEffect3", 17, "Off" },
        { "LfoShape1", 5, "Sine" }, { "LfoRate1", 8, "1 bar" }, { "LfoTarget1", 11, "Filter" },
        { "LfoTrack1", 13, "None" }, { "LfoRate8", 8, "1 bar" }, { "DriveMode0", 3, "Tape" },
    };
    for (const auto& c : cases)
    {
        auto* choice = dynamic_cast<juce::AudioParameterChoice*>(&byId(c.id));
        ASSERT_NE(choice, nullptr) << c.id;
        EXPECT_EQ(choice->choices.size(), c.numChoices) << c.id;
        EXPECT_EQ(choice->getCurrentChoiceName(), c.defaultChoice) << c.id;
        EXPECT_EQ(defaultText(c.id), c.defaultChoice) << c.id;
    }

    const auto& p = processor.parameters;
    EXPECT_EQ(p.lfoTrack[0]->choices[1], "KICK");
    EXPECT_EQ(p.lfoTrack[0]->choices[12], "CABASA");
    EXPECT_EQ(p.sendEffect[0]->choices[15], "Ring mod");
    EXPECT_EQ(p.sendSlotEffect[0]->choices[1], "Room");
    EXPECT_EQ(p.sendSlotEffect[0]->choices[16], "Ring mod");
    EXPECT_EQ(p.lfoTarget[0]->choices[10], "Attack");
    EXPECT_EQ(p.driveMode[0]->choices[2], "Fuzz");
}

TEST_F(ParametersTest, VersionHintsOfLaterGroups)
{
    struct Case { const char* id; int version; };
    const Case cases[] = { { "LfoDepth4", 4 }, { "LfoDepth5", 8 }, { "Pad", 8 }, { "Attack11", 5 },
                           { "SendLowCut3", 7 }, { "BellGain6", 9 }, { "EqxQ0_0", 10 } };
    for (const auto& c : cases)
        EXPECT_EQ(byId(c.id).getVersionHint(), c.version) << c.id;
}

TEST_F(ParametersTest, PadIsAnIntegerFromOneToSixteen)
{
    auto* pad = processor.parameters.pad;
    ASSERT_EQ(pad, processor.parameterState.getParameter("Pad"));
    EXPECT_EQ(pad->getRange().getStart(), 1);
    EXPECT_EQ(pad->getRange().getEnd(), 16);
    EXPECT_EQ(pad->get(), 1);
    pad->setValueNotifyingHost(pad->convertTo0to1(16.0f));
    EXPECT_EQ(pad->get(), 16);
}

TEST_F(ParametersTest, EveryDefaultTextReadsBackAsTheDefault)
{
    for (auto* parameter : processor.getParameters())
    {
        auto& p = *dynamic_cast<juce::RangedAudioParameter*>(parameter);
        const auto text = p.getText(p.getDefaultValue(), 0);
        // Q texts show one decimal, so 0.71 comes back as 0.7: a small step on the knob.
        EXPECT_NEAR(p.getValueForText(text), p.getDefaultValue(), 0.01f) << p.getParameterID() << " " << text;
    }
}

/*
 * Pins down the complete parameter list of the plugin: ids, names, host order, version hints,
 * ranges, defaults, choice lists and labels. Each test gets its own processor from the fixture and
 * reaches a parameter in up to three ways: by id through the parameter state, by index in the
 * host's list, or through the typed pointers of the Parameters record. Several tests compare
 * addresses to prove that these ways lead to the same objects. The smaller tests check samples and
 * rules such as unique ids, and the last one compares all 425 parameters with a full table in host
 * order.
 */
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/TemporaryUserFolder.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <set>

namespace
{
// GoogleTest builds a new fixture for each TEST_F, so every test starts with a processor whose
// parameters hold their defaults. The pad test can therefore change a value without disturbing the
// tests that read defaults.
class ParametersTest : public ::testing::Test
{
protected:
    // Members are built in the order of declaration and destroyed in reverse. The folder has to
    // stay above the processor so that it exists before the processor is constructed and is still
    // there while the processor is torn down.
    quillon::test::TemporaryUserFolder userFolder;
    QuillonAudioProcessor processor;

    // Looks up a parameter in the state by its id and returns a reference, so callers can use the
    // result without a null check of their own.
    juce::RangedAudioParameter& byId(const juce::String& id)
    {
        auto* parameter = processor.parameterState.getParameter(id);
        // An unknown id ends in an exception that carries the id. GoogleTest reports it as a
        // failure of the running test, which says more than a crash on a null pointer when an id
        // is misspelt in a table.
        if (parameter == nullptr)
            throw std::runtime_error(("no parameter " + id).toStdString());
        return *parameter;
    }

    // Returns the parameter at a position in the host's list. The index has to be below the size
    // of that list: JUCE arrays give a null pointer for an index out of range, and the result is
    // dereferenced without a check. The tests that use fixed indices therefore assert the number
    // of parameters first.
    juce::RangedAudioParameter& atIndex(int index)
    {
        // The host's list holds the base class AudioProcessorParameter. The cast is needed to
        // reach the ranged interface, such as convertFrom0to1 and getNormalisableRange.
        return *dynamic_cast<juce::RangedAudioParameter*>(processor.getParameters()[index]);
    }

    // A fresh parameter holds its default in plain units, before any trip through normalised form.
    float plainDefault(const juce::String& id)
    {
        // Only float parameters have a plain value to read here, so a choice or integer parameter
        // gives a null pointer from the cast.
        auto* p = dynamic_cast<juce::AudioParameterFloat*>(&byId(id));
        // NaN compares equal to nothing, so a row that names a parameter of another type fails its
        // comparison instead of passing by accident.
        return p != nullptr ? p->get() : std::numeric_limits<float>::quiet_NaN();
    }

    // Formats the default, not the current value: getDefaultValue gives a 0 to 1 position and
    // getText turns that position into the display text. The tests expect the whole text back with
    // the length argument at 0.
    juce::String defaultText(const juce::String& id)
    {
        auto& p = byId(id);
        return p.getText(p.getDefaultValue(), 0);
    }
};

// Every pointer of the typed record, with the id it must point at.
std::vector<std::pair<juce::AudioProcessorParameter*, juce::String>> typedPointers(const Parameters& p)
{
    // The pointers are stored as the common base class because the record mixes float, choice and
    // integer parameters.
    std::vector<std::pair<juce::AudioProcessorParameter*, juce::String>> all;
    // Takes any parameter pointer type, and the pair converts it to the base pointer. The same
    // lambda can then serve the float, choice and integer fields.
    const auto add = [&](auto* parameter, const juce::String& id) { all.emplace_back(parameter, id); };
    // Families with one entry per track have ids that count from 0, so volume[0] belongs to
    // Volume0 and volume[11] to Volume11.
    const auto perTrack = [&](const auto& family, const char* word) {
        for (int t = 0; t < quillon::kNumTracks; ++t)
            add(family[(size_t) t], word + juce::String(t));
    };
    // Sends and LFOs have ids that count from 1, so sendEffect[0] belongs to SendEffect1. The
    // length comes from the array itself, which lets the same lambda handle the three sends and
    // the eight LFOs.
    const auto numbered = [&](const auto& family, const char* word) {
        for (size_t i = 0; i < family.size(); ++i)
            add(family[i], word + juce::String((int) i + 1));
    };

    // The order of these calls does not have to follow the host order, since every pointer is
    // looked up by its id. What matters is that each field of the record appears once with the
    // right id.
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
    // The id and the field name differ here: the parameter with the id Filter is the amount for
    // send 3, shown to the host as "Send 3". The filter knob itself has the id DJFilter.
    perTrack(p.send3, "Filter");
    perTrack(p.pan, "Pan");
    perTrack(p.pitch, "Pitch");
    // The Macro ids also differ from their field names: MacroA is the drive, MacroB is send 1 and
    // MacroC is send 2. The ids are fixed, so the meaning has to be taken from the field or from
    // the host name.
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
    // EQ ids put the band before the track: EqxGain2_11 is band 2 (high shelf) of track 11
    // (CABASA). Swapping the two numbers would still give an existing id for many pairs, for
    // example 1_2 and 2_1, and would point at the wrong parameter.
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
    // The total is 425: 2 master knobs, 10 send families of 3, swing and pad, 3 master EQ gains,
    // 17 track families of 12, 4 bands with 3 knobs for 12 tracks, and 5 LFO families of 8. That
    // is 2 + 30 + 2 + 3 + 204 + 144 + 40.
    return all;
}
} // namespace

// Checks chosen points of the host order, mostly at the edges of the groups, where an inserted or
// missing parameter would show first. The full table at the end of the file covers every position;
// this shorter list makes the layout easier to read.
TEST_F(ParametersTest, HostOrderHoldsTheFixedIdsNamesAndVersions)
{
    // Stops the test if the count is wrong, because the fixed indices below would then reach the
    // wrong parameters or run past the end of the list.
    ASSERT_EQ(processor.getParameters().size(), 425);

    struct Case
    {
        int index;
        const char* id;
        const char* name;
        int version;
    };
    // The positions follow from the group sizes. Track t starts its first group of 8 at 2 + 8t, so
    // Volume11 is at 2 + 88 = 90. The second group has 4 per track from 99, so DriveMode5 is at 99
    // + 20 + 3 = 122. EQ band b of track t starts at 281 + 36b + 3t, so EqxFreq3_0 is at 281 + 108
    // = 389.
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
        // The argument is the longest name the caller accepts. 100 is far above the longest name
        // in the table, so names are compared uncut.
        EXPECT_EQ(p.getName(100), c.name) << c.id;
        // JUCE uses the version hint when it orders parameters for Audio Unit hosts. Parameters
        // that join the list later carry a higher number, so they do not move the ones that are
        // already there.
        EXPECT_EQ(p.getVersionHint(), c.version) << c.id;
        // Compares addresses, not contents: the host's list and the parameter state have to hold
        // the same object, or a change made through one would not be seen through the other.
        EXPECT_EQ(&p, processor.parameterState.getParameter(c.id)) << c.id;
    }
    // These two check the order of the numbers in EQ ids without an index: 2_11 has to be the high
    // shelf of the twelfth track, and 1_5 the first bell of the sixth.
    EXPECT_EQ(byId("EqxGain2_11").getName(100), "CABASA High shelf Gain");
    EXPECT_EQ(byId("EqxFreq1_5").getName(100), "O HAT Bell 1 Freq");
}

// Walks the host's list once and checks rules that hold for the whole list. It complements the
// tables of fixed values, since it also catches a duplicate id or a misplaced group that no sample
// row mentions.
TEST_F(ParametersTest, IdsAreUniqueAndVersionsNeverDecreaseAlongTheOrder)
{
    std::set<juce::String> ids;
    // Starting at 1 makes the first parameter prove that its hint is at least 1. Together with the
    // upper limit of 10 in the loop, this keeps every hint in the range 1 to 10.
    int previousVersion = 1;
    for (int i = 0; i < processor.getParameters().size(); ++i)
    {
        auto& p = atIndex(i);
        // insert reports false in second when the id is already in the set, so a duplicate fails
        // at its second appearance and is printed by name.
        EXPECT_TRUE(ids.insert(p.getParameterID()).second) << p.getParameterID();
        // Equal hints are allowed within a group, but a drop is not. If a parameter with hint 8
        // were placed among those with hint 3, the next one would fail here because 3 is below 8.
        // New parameters therefore belong at the end of the list.
        EXPECT_GE(p.getVersionHint(), previousVersion) << p.getParameterID();
        EXPECT_LE(p.getVersionHint(), 10);
        // Updated after the comparison; moved above it, each hint would be compared with itself
        // and the check could not fail.
        previousVersion = p.getVersionHint();

        // From here on the loop checks the properties a host can query. They are the same for the
        // whole list: automatable, not meta, not inverted, in the generic category and not shown
        // as a switch.
        EXPECT_TRUE(p.isAutomatable()) << p.getParameterID();
        EXPECT_FALSE(p.isMetaParameter());
        EXPECT_FALSE(p.isOrientationInverted());
        EXPECT_EQ(p.getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_FALSE(p.isBoolean());
        const auto& id = p.getParameterID();
        // The three master EQ gains are the exception: they alone report a unit label. The volumes
        // also show dB, but only inside their value texts, and their label is empty.
        const auto masterEq = id == "MasterLow" || id == "MasterMid" || id == "MasterHigh";
        EXPECT_EQ(p.getLabel(), masterEq ? "dB" : "") << p.getParameterID();
    }
}

// Checks the record of typed pointers against the ids. A pointer assigned to the wrong field would
// still compile and work, but the engine would then read another knob, for example send 1 in place
// of send 2.
TEST_F(ParametersTest, EveryTypedPointerReachesItsOwnParameter)
{
    const auto pointers = typedPointers(processor.parameters);
    // Equals the number of parameters in the host's list. If a parameter is added to the plugin,
    // typedPointers needs a matching line and this count has to change with it.
    ASSERT_EQ(pointers.size(), 425u);

    std::set<juce::AudioProcessorParameter*> distinct;
    for (const auto& [pointer, id] : pointers)
    {
        // This has to come before the comparison by id. If a field were null and its id unknown as
        // well, both sides of that comparison would be null and it would pass.
        ASSERT_NE(pointer, nullptr) << id;
        EXPECT_EQ(pointer, processor.parameterState.getParameter(id)) << id;
        distinct.insert(pointer);
    }
    // With 425 entries and 425 different addresses, no parameter is listed twice. As the plugin
    // has exactly 425, the record then reaches all of them with none left over.
    EXPECT_EQ(distinct.size(), 425u);
}

// Checks each default in two forms: the plain value the parameter holds when it is new, and the 0
// to 1 default that a host uses for a reset. The two are stored separately by JUCE, so they can
// disagree if a range is changed.
TEST_F(ParametersTest, FloatDefaults)
{
    struct Case
    {
        const char* id;
        float plain;
        float normalised;
    };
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
        // Compares the untouched plain value, so there is no rounding from a conversion and the
        // tight float comparison can be used. It relies on nothing having set the parameter since
        // the fixture was built.
        EXPECT_FLOAT_EQ(plainDefault(c.id), c.plain) << c.id;
        auto& p = byId(c.id);
        // Takes the host's default back to plain units. The tolerance grows with the value because
        // float errors do: for 8000 Hz it is about 0.08, while for a default of 0 only the fixed
        // part of 0.00001 is left.
        EXPECT_NEAR(p.convertFrom0to1(p.getDefaultValue()), c.plain, std::abs(c.plain) * 1e-5f + 1e-5f) << c.id;
        // The position is checked where it is easy to derive. Master volume 0 dB in -70 to 6 is
        // 70/76, track volume 0 dB is 0.8 on the silence range, and a centred pan is 0.5. Where
        // the knob is curved, the row leaves it out and the conversion check above has to suffice.
        if (c.normalised >= 0.0f)
        {
            EXPECT_NEAR(byId(c.id).getDefaultValue(), c.normalised, 1e-5f) << c.id;
        }
    }
    // The texts tie the default to its display rule: position 0.8 of a track volume has to read
    // 0.0 dB.
    EXPECT_EQ(defaultText("Volume3"), "0.0 dB");
    EXPECT_EQ(defaultText("Decay0"), "100%");
    // Decay does not start at 0. Its lowest value is 0.05, so a position of 0 still means 5%, and
    // the default of 1 is the top of the range.
    EXPECT_FLOAT_EQ(processor.parameters.decay[0]->range.start, 0.05f);
}

// Checks the length of each choice list and the entry selected at the start. The length matters as
// much as the default, because a choice is stored as a position from 0 to 1: with one more entry,
// the same position can mean a different choice.
TEST_F(ParametersTest, ChoiceListsAndDefaults)
{
    struct Case
    {
        const char* id;
        int numChoices;
        const char* defaultChoice;
    };
    // Tracks 4 and 5, the closed and open hi-hat, start in choke group 1 while the other tracks in
    // this table start at Off. The second effect slot of a send has 17 entries against 16 for the
    // first, because it can also be Off.
    const Case cases[] = {
        { "Choke0", 5, "Off" },
        { "Choke3", 5, "Off" },
        { "Choke4", 5, "1" },
        { "Choke5", 5, "1" },
        { "Choke6", 5, "Off" },
        { "Choke11", 5, "Off" },
        { "SendEffect1", 16, "Room" },
        { "SendEffect2", 16, "Reverb" },
        { "SendEffect3", 16, "Delay" },
        { "SendSlotEffect1", 17, "Off" },
        { "SendSlotEffect2", 17, "Off" },
        { "SendSlotEffect3", 17, "Off" },
        { "LfoShape1", 5, "Sine" },
        { "LfoRate1", 8, "1 bar" },
        { "LfoTarget1", 11, "Filter" },
        { "LfoTrack1", 13, "None" },
        { "LfoRate8", 8, "1 bar" },
        { "DriveMode0", 3, "Tape" },
    };
    for (const auto& c : cases)
    {
        auto* choice = dynamic_cast<juce::AudioParameterChoice*>(&byId(c.id));
        // Ends the test if the id belongs to another type of parameter, since the next lines use
        // the pointer.
        ASSERT_NE(choice, nullptr) << c.id;
        EXPECT_EQ(choice->choices.size(), c.numChoices) << c.id;
        // This reads the entry selected now, and the next line reads the text of the default
        // position. Both have to agree on a new processor, or a reset by the host would select
        // something other than the state at the start.
        EXPECT_EQ(choice->getCurrentChoiceName(), c.defaultChoice) << c.id;
        EXPECT_EQ(defaultText(c.id), c.defaultChoice) << c.id;
    }

    // Spot checks on the order of the lists. A list can have the right length and default and
    // still be shuffled, which would change what stored settings mean.
    const auto& p = processor.parameters;
    // Entry 0 of the LFO track list is None, so track t is found at choice t + 1: KICK is track 0
    // and choice 1, CABASA is track 11 and choice 12.
    EXPECT_EQ(p.lfoTrack[0]->choices[1], "KICK");
    EXPECT_EQ(p.lfoTrack[0]->choices[12], "CABASA");
    // The same effect sits one place later in the second slot: Ring mod is 15 here and 16 there,
    // because Off takes index 0. Code that turns a slot choice into an effect number has to allow
    // for this offset.
    EXPECT_EQ(p.sendEffect[0]->choices[15], "Ring mod");
    EXPECT_EQ(p.sendSlotEffect[0]->choices[1], "Room");
    EXPECT_EQ(p.sendSlotEffect[0]->choices[16], "Ring mod");
    EXPECT_EQ(p.lfoTarget[0]->choices[10], "Attack");
    EXPECT_EQ(p.driveMode[0]->choices[2], "Fuzz");
}

// Shows that families can be split over versions: LFOs 1 to 4 have hint 4 and LFOs 5 to 8 have
// hint 8. That is why the LFO parameters stand in two separate blocks of the host order, although
// the typed arrays hold all eight together.
TEST_F(ParametersTest, VersionHintsOfLaterGroups)
{
    struct Case
    {
        const char* id;
        int version;
    };
    const Case cases[] = { { "LfoDepth4", 4 },   { "LfoDepth5", 8 }, { "Pad", 8 },     { "Attack11", 5 },
                           { "SendLowCut3", 7 }, { "BellGain6", 9 }, { "EqxQ0_0", 10 } };
    for (const auto& c : cases)
        EXPECT_EQ(byId(c.id).getVersionHint(), c.version) << c.id;
}

// The pad number is the only integer parameter. Both ends belong to the range, so 16 is a value
// the parameter can take, and it counts from 1, not from 0 like the track numbers in ids.
TEST_F(ParametersTest, PadIsAnIntegerFromOneToSixteen)
{
    auto* pad = processor.parameters.pad;
    // Has to pass before the pointer is used below, and it proves that the typed field and the
    // state share one object.
    ASSERT_EQ(pad, processor.parameterState.getParameter("Pad"));
    EXPECT_EQ(pad->getRange().getStart(), 1);
    EXPECT_EQ(pad->getRange().getEnd(), 16);
    EXPECT_EQ(pad->get(), 1);
    // Uses the route a host takes: 16 becomes (16 - 1) / 15 = 1, and that position has to come
    // back as exactly 16. An end of 15 or a rounding error at the top would show here.
    pad->setValueNotifyingHost(pad->convertTo0to1(16.0f));
    EXPECT_EQ(pad->get(), 16);
}

// Sends each default through its text and back, which is what happens when a user opens the text
// field of a knob and confirms it unchanged. It covers every parameter, so a text rule paired with
// the wrong parser is found even where no table has a row for it.
TEST_F(ParametersTest, EveryDefaultTextReadsBackAsTheDefault)
{
    for (auto* parameter : processor.getParameters())
    {
        // All parameters of the plugin are ranged ones, so the cast succeeds for each entry.
        auto& p = *dynamic_cast<juce::RangedAudioParameter*>(parameter);
        // Uses the default position directly, so the result does not depend on the current value
        // of the parameter.
        const auto text = p.getText(p.getDefaultValue(), 0);
        // Q texts show one decimal, so 0.71 comes back as 0.7: a small step on the knob.
        EXPECT_NEAR(p.getValueForText(text), p.getDefaultValue(), 0.01f) << p.getParameterID() << " " << text;
    }
}

// Compares the whole host list with a written table, one row per parameter. Any change to an id, a
// name, an order, a range, a default, a choice list or a hint needs a change to a row here, which
// makes such a change visible and deliberate. Projects and automation stored by a host depend on
// these values staying the same.
TEST_F(ParametersTest, EveryHostParameterMatchesItsRowOfTheTable)
{
    // The lists below are written out in the test and not taken from the engine, so that an
    // accidental change in the engine's lists cannot change the expected values along with it.
    const juce::StringArray driveModes { "Tape", "Tube", "Fuzz" };
    // The position equals the group number, with Off at 0. The default of 1 in the rows for Choke4
    // and Choke5 therefore means group 1.
    const juce::StringArray chokeGroups { "Off", "1", "2", "3", "4" };
    const juce::StringArray lfoShapes { "Sine", "Triangle", "Saw", "Square", "Random" };
    // The rates go from short to long. The default index 4 in the LFO rows is 1 bar.
    const juce::StringArray lfoRates { "1/16", "1/8", "1/4", "1/2", "1 bar", "2 bars", "4 bars", "8 bars" };
    // None comes first, followed by the twelve tracks in the order of their ids. The same names
    // also start the host names of the track parameters in the rows below.
    const juce::StringArray lfoTracks { "None",  "KICK",  "RIM",   "SNARE", "CLAP",  "HAT",   "O HAT",
                                        "L TOM", "M TOM", "H TOM", "RIDE",  "CRASH", "CABASA" };
    // Index 1, Filter, is the default target of each LFO. Attack stands last, outside the order of
    // the other track knobs.
    const juce::StringArray lfoTargets { "Pitch", "Filter", "Reso",   "Decay",  "Pan",   "Drive",
                                         "Crush", "Send 1", "Send 2", "Send 3", "Attack" };
    // The order has a meaning beyond the display: the index is the effect number used by the
    // effect parameter tests, with Room as 0, Delay as 2 and Ring mod as 15. An effect added in
    // the middle would shift the numbers of those after it.
    const juce::StringArray sendEffects { "Room",     "Reverb",    "Delay",         "Grit",    "Tape echo", "Gated",
                                          "Lo-fi",    "Resonator", "Chorus",        "Flanger", "Reverse",   "Wider",
                                          "Ensemble", "Plate",     "Ducked reverb", "Ring mod" };
    juce::StringArray slotEffects { sendEffects };
    // Inserting at the front moves each effect up by one, so Room is 1 and Ring mod is 16. The
    // list is a copy, so the one for the first slot keeps its 16 entries.
    slotEffects.insert(0, "Off");

    // Ranges: linear (start, end, interval, skew); the silence range of the track volumes and the
    // logarithmic EQ ranges (start and end; their mapping is checked at three points); a choice's
    // list; the integer range of the pad. The default is in plain units (a choice's as its index).
    enum Kind
    {
        // The only kind for which start, end, interval and skew are all compared. It also covers
        // the send volumes, whose skew of about 1.756 bends the scale so that -9 dB lies at the
        // middle of the knob.
        linear,
        // Starts at -120 dB at position 0 but runs in a straight line from -24 to 6 dB above it,
        // so start and end alone do not describe it. The test therefore also checks the middle.
        silence,
        // Used for the frequencies and the Q of the EQ, where equal turns of the knob multiply the
        // value by equal factors.
        logarithmic,
        choice,
        integer
    };
    // One expected parameter. The order of the fields has to match the order of the values in the
    // rows, because the rows are filled in by position; many neighbouring fields are floats, so
    // two swapped numbers would still compile.
    struct Row
    {
        const char* id;
        const char* name;
        Kind kind;
        // How many of these count depends on the kind. Silence and logarithmic rows use start and
        // end, with the midpoint worked out in the test; the integer row also uses only start and
        // end; choice rows use none of the four and hold zeros and a skew of 1.
        float start, end, interval, skew;
        // For the first sends the values give round settings through the effect curves. Send 1 is
        // a Room with size 0.1 + 0.85 * 0.5882353 = 0.6. Send 2 is a Reverb with 0.5 + 0.49 *
        // 0.877551 = 0.93 and a cutoff of 1000 * 2^(4 * 0.830482), about 10 kHz. Send 3 is a Delay
        // with 0.95 * 0.7894737 = 0.75.
        float defaultValue;
        // Null except in choice rows, where it is dereferenced. It points at one of the local
        // lists above, which live until the end of the test.
        const juce::StringArray* choices;
        const char* label;
        // In host order this number runs from 1 to 10 and does not fall, so a new row belongs at
        // the end with a hint no lower than the last one.
        int version;
    };
    // In host order.
    const Row rows[] = {
        { "MasterVolume", "MASTER VOL", linear, -70.0f, 6.0f, 0.0f, 1.0f, 0.0f, nullptr, "", 1 }, // 0
        { "MasterPunch", "PUNCH", linear, 0.0f, 1.0f, 0.0f, 1.0f, 0.75f, nullptr, "", 1 }, // 1
        { "Volume0", "KICK Volume", silence, -120.0f, 6.0f, 0.0f, 1.0f, 0.0f, nullptr, "", 1 }, // 2
        { "Pan0", "KICK Pan", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 3
        { "Pitch0", "KICK Pitch", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 4
        { "Decay0", "KICK Decay", linear, 0.05f, 1.0f, 0.005f, 1.0f, 1.0f, nullptr, "", 1 }, // 5
        { "MacroA0", "KICK Drive", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 6
        { "MacroB0", "KICK Send 1", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 7
        { "MacroC0", "KICK Send 2", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 8
        { "Filter0", "KICK Send 3", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 9
        { "Volume1", "RIM Volume", silence, -120.0f, 6.0f, 0.0f, 1.0f, 0.0f, nullptr, "", 1 }, // 10
        { "Pan1", "RIM Pan", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 11
        { "Pitch1", "RIM Pitch", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 12
        { "Decay1", "RIM Decay", linear, 0.05f, 1.0f, 0.005f, 1.0f, 1.0f, nullptr, "", 1 }, // 13
        { "MacroA1", "RIM Drive", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 14
        { "MacroB1", "RIM Send 1", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 15
        { "MacroC1", "RIM Send 2", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 16
        { "Filter1", "RIM Send 3", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 17
        { "Volume2", "SNARE Volume", silence, -120.0f, 6.0f, 0.0f, 1.0f, 0.0f, nullptr, "", 1 }, // 18
        { "Pan2", "SNARE Pan", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 19
        { "Pitch2", "SNARE Pitch", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 20
        { "Decay2", "SNARE Decay", linear, 0.05f, 1.0f, 0.005f, 1.0f, 1.0f, nullptr, "", 1 }, // 21
        { "MacroA2", "SNARE Drive", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 22
        { "MacroB2", "SNARE Send 1", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 23
        { "MacroC2", "SNARE Send 2", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 24
        { "Filter2", "SNARE Send 3", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 25
        { "Volume3", "CLAP Volume", silence, -120.0f, 6.0f, 0.0f, 1.0f, 0.0f, nullptr, "", 1 }, // 26
        { "Pan3", "CLAP Pan", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 27
        { "Pitch3", "CLAP Pitch", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 28
        { "Decay3", "CLAP Decay", linear, 0.05f, 1.0f, 0.005f, 1.0f, 1.0f, nullptr, "", 1 }, // 29
        { "MacroA3", "CLAP Drive", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 30
        { "MacroB3", "CLAP Send 1", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 31
        { "MacroC3", "CLAP Send 2", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 32
        { "Filter3", "CLAP Send 3", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 33
        { "Volume4", "HAT Volume", silence, -120.0f, 6.0f, 0.0f, 1.0f, 0.0f, nullptr, "", 1 }, // 34
        { "Pan4", "HAT Pan", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 35
        { "Pitch4", "HAT Pitch", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 36
        { "Decay4", "HAT Decay", linear, 0.05f, 1.0f, 0.005f, 1.0f, 1.0f, nullptr, "", 1 }, // 37
        { "MacroA4", "HAT Drive", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 38
        { "MacroB4", "HAT Send 1", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 39
        { "MacroC4", "HAT Send 2", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 40
        { "Filter4", "HAT Send 3", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 41
        { "Volume5", "O HAT Volume", silence, -120.0f, 6.0f, 0.0f, 1.0f, 0.0f, nullptr, "", 1 }, // 42
        { "Pan5", "O HAT Pan", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 43
        { "Pitch5", "O HAT Pitch", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 44
        { "Decay5", "O HAT Decay", linear, 0.05f, 1.0f, 0.005f, 1.0f, 1.0f, nullptr, "", 1 }, // 45
        { "MacroA5", "O HAT Drive", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 46
        { "MacroB5", "O HAT Send 1", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 47
        { "MacroC5", "O HAT Send 2", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 48
        { "Filter5", "O HAT Send 3", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 49
        { "Volume6", "L TOM Volume", silence, -120.0f, 6.0f, 0.0f, 1.0f, 0.0f, nullptr, "", 1 }, // 50
        { "Pan6", "L TOM Pan", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 51
        { "Pitch6", "L TOM Pitch", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 52
        { "Decay6", "L TOM Decay", linear, 0.05f, 1.0f, 0.005f, 1.0f, 1.0f, nullptr, "", 1 }, // 53
        { "MacroA6", "L TOM Drive", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 54
        { "MacroB6", "L TOM Send 1", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 55
        { "MacroC6", "L TOM Send 2", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 56
        { "Filter6", "L TOM Send 3", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 57
        { "Volume7", "M TOM Volume", silence, -120.0f, 6.0f, 0.0f, 1.0f, 0.0f, nullptr, "", 1 }, // 58
        { "Pan7", "M TOM Pan", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 59
        { "Pitch7", "M TOM Pitch", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 60
        { "Decay7", "M TOM Decay", linear, 0.05f, 1.0f, 0.005f, 1.0f, 1.0f, nullptr, "", 1 }, // 61
        { "MacroA7", "M TOM Drive", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 62
        { "MacroB7", "M TOM Send 1", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 63
        { "MacroC7", "M TOM Send 2", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 64
        { "Filter7", "M TOM Send 3", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 65
        { "Volume8", "H TOM Volume", silence, -120.0f, 6.0f, 0.0f, 1.0f, 0.0f, nullptr, "", 1 }, // 66
        { "Pan8", "H TOM Pan", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 67
        { "Pitch8", "H TOM Pitch", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 68
        { "Decay8", "H TOM Decay", linear, 0.05f, 1.0f, 0.005f, 1.0f, 1.0f, nullptr, "", 1 }, // 69
        { "MacroA8", "H TOM Drive", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 70
        { "MacroB8", "H TOM Send 1", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 71
        { "MacroC8", "H TOM Send 2", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 72
        { "Filter8", "H TOM Send 3", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 73
        { "Volume9", "RIDE Volume", silence, -120.0f, 6.0f, 0.0f, 1.0f, 0.0f, nullptr, "", 1 }, // 74
        { "Pan9", "RIDE Pan", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 75
        { "Pitch9", "RIDE Pitch", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 76
        { "Decay9", "RIDE Decay", linear, 0.05f, 1.0f, 0.005f, 1.0f, 1.0f, nullptr, "", 1 }, // 77
        { "MacroA9", "RIDE Drive", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 78
        { "MacroB9", "RIDE Send 1", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 79
        { "MacroC9", "RIDE Send 2", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 80
        { "Filter9", "RIDE Send 3", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 81
        { "Volume10", "CRASH Volume", silence, -120.0f, 6.0f, 0.0f, 1.0f, 0.0f, nullptr, "", 1 }, // 82
        { "Pan10", "CRASH Pan", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 83
        { "Pitch10", "CRASH Pitch", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 84
        { "Decay10", "CRASH Decay", linear, 0.05f, 1.0f, 0.005f, 1.0f, 1.0f, nullptr, "", 1 }, // 85
        { "MacroA10", "CRASH Drive", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 86
        { "MacroB10", "CRASH Send 1", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 87
        { "MacroC10", "CRASH Send 2", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 88
        { "Filter10", "CRASH Send 3", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 89
        { "Volume11", "CABASA Volume", silence, -120.0f, 6.0f, 0.0f, 1.0f, 0.0f, nullptr, "", 1 }, // 90
        { "Pan11", "CABASA Pan", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 91
        { "Pitch11", "CABASA Pitch", linear, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, nullptr, "", 1 }, // 92
        { "Decay11", "CABASA Decay", linear, 0.05f, 1.0f, 0.005f, 1.0f, 1.0f, nullptr, "", 1 }, // 93
        { "MacroA11", "CABASA Drive", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 94
        { "MacroB11", "CABASA Send 1", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 95
        { "MacroC11", "CABASA Send 2", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 96
        { "Filter11", "CABASA Send 3", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 1 }, // 97
        { "Swing", "Swing", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 2 }, // 98
        { "DJFilter0", "KICK Filter", linear, -1.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 99
        { "Resonance0", "KICK Resonance", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 100
        { "Crush0", "KICK Crush", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 101
        { "DriveMode0", "KICK Drive Character", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &driveModes, "", 3 }, // 102
        { "DJFilter1", "RIM Filter", linear, -1.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 103
        { "Resonance1", "RIM Resonance", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 104
        { "Crush1", "RIM Crush", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 105
        { "DriveMode1", "RIM Drive Character", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &driveModes, "", 3 }, // 106
        { "DJFilter2", "SNARE Filter", linear, -1.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 107
        { "Resonance2", "SNARE Resonance", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 108
        { "Crush2", "SNARE Crush", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 109
        { "DriveMode2", "SNARE Drive Character", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &driveModes, "", 3 }, // 110
        { "DJFilter3", "CLAP Filter", linear, -1.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 111
        { "Resonance3", "CLAP Resonance", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 112
        { "Crush3", "CLAP Crush", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 113
        { "DriveMode3", "CLAP Drive Character", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &driveModes, "", 3 }, // 114
        { "DJFilter4", "HAT Filter", linear, -1.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 115
        { "Resonance4", "HAT Resonance", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 116
        { "Crush4", "HAT Crush", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 117
        { "DriveMode4", "HAT Drive Character", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &driveModes, "", 3 }, // 118
        { "DJFilter5", "O HAT Filter", linear, -1.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 119
        { "Resonance5", "O HAT Resonance", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 120
        { "Crush5", "O HAT Crush", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 121
        { "DriveMode5", "O HAT Drive Character", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &driveModes, "", 3 }, // 122
        { "DJFilter6", "L TOM Filter", linear, -1.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 123
        { "Resonance6", "L TOM Resonance", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 124
        { "Crush6", "L TOM Crush", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 125
        { "DriveMode6", "L TOM Drive Character", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &driveModes, "", 3 }, // 126
        { "DJFilter7", "M TOM Filter", linear, -1.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 127
        { "Resonance7", "M TOM Resonance", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 128
        { "Crush7", "M TOM Crush", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 129
        { "DriveMode7", "M TOM Drive Character", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &driveModes, "", 3 }, // 130
        { "DJFilter8", "H TOM Filter", linear, -1.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 131
        { "Resonance8", "H TOM Resonance", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 132
        { "Crush8", "H TOM Crush", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 133
        { "DriveMode8", "H TOM Drive Character", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &driveModes, "", 3 }, // 134
        { "DJFilter9", "RIDE Filter", linear, -1.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 135
        { "Resonance9", "RIDE Resonance", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 136
        { "Crush9", "RIDE Crush", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 137
        { "DriveMode9", "RIDE Drive Character", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &driveModes, "", 3 }, // 138
        { "DJFilter10", "CRASH Filter", linear, -1.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 139
        { "Resonance10", "CRASH Resonance", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 140
        { "Crush10", "CRASH Crush", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 141
        { "DriveMode10", "CRASH Drive Character", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &driveModes, "", 3 }, // 142
        { "DJFilter11", "CABASA Filter", linear, -1.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 143
        { "Resonance11", "CABASA Resonance", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 144
        { "Crush11", "CABASA Crush", linear, 0.0f, 1.0f, 0.005f, 1.0f, 0.0f, nullptr, "", 3 }, // 145
        { "DriveMode11", "CABASA Drive Character", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &driveModes, "", 3 }, // 146
        { "Choke0", "KICK Choke", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &chokeGroups, "", 4 }, // 147
        { "Choke1", "RIM Choke", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &chokeGroups, "", 4 }, // 148
        { "Choke2", "SNARE Choke", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &chokeGroups, "", 4 }, // 149
        { "Choke3", "CLAP Choke", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &chokeGroups, "", 4 }, // 150
        { "Choke4", "HAT Choke", choice, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, &chokeGroups, "", 4 }, // 151
        { "Choke5", "O HAT Choke", choice, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, &chokeGroups, "", 4 }, // 152
        { "Choke6", "L TOM Choke", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &chokeGroups, "", 4 }, // 153
        { "Choke7", "M TOM Choke", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &chokeGroups, "", 4 }, // 154
        { "Choke8", "H TOM Choke", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &chokeGroups, "", 4 }, // 155
        { "Choke9", "RIDE Choke", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &chokeGroups, "", 4 }, // 156
        { "Choke10", "CRASH Choke", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &chokeGroups, "", 4 }, // 157
        { "Choke11", "CABASA Choke", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &chokeGroups, "", 4 }, // 158
        { "LfoShape1", "LFO 1 Shape", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &lfoShapes, "", 4 }, // 159
        { "LfoRate1", "LFO 1 Rate", choice, 0.0f, 0.0f, 0.0f, 1.0f, 4.0f, &lfoRates, "", 4 }, // 160
        { "LfoDepth1", "LFO 1 Depth", linear, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, nullptr, "", 4 }, // 161
        { "LfoTrack1", "LFO 1 Track", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &lfoTracks, "", 4 }, // 162
        { "LfoTarget1", "LFO 1 Target", choice, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, &lfoTargets, "", 4 }, // 163
        { "LfoShape2", "LFO 2 Shape", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &lfoShapes, "", 4 }, // 164
        { "LfoRate2", "LFO 2 Rate", choice, 0.0f, 0.0f, 0.0f, 1.0f, 4.0f, &lfoRates, "", 4 }, // 165
        { "LfoDepth2", "LFO 2 Depth", linear, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, nullptr, "", 4 }, // 166
        { "LfoTrack2", "LFO 2 Track", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &lfoTracks, "", 4 }, // 167
        { "LfoTarget2", "LFO 2 Target", choice, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, &lfoTargets, "", 4 }, // 168
        { "LfoShape3", "LFO 3 Shape", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &lfoShapes, "", 4 }, // 169
        { "LfoRate3", "LFO 3 Rate", choice, 0.0f, 0.0f, 0.0f, 1.0f, 4.0f, &lfoRates, "", 4 }, // 170
        { "LfoDepth3", "LFO 3 Depth", linear, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, nullptr, "", 4 }, // 171
        { "LfoTrack3", "LFO 3 Track", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &lfoTracks, "", 4 }, // 172
        { "LfoTarget3", "LFO 3 Target", choice, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, &lfoTargets, "", 4 }, // 173
        { "LfoShape4", "LFO 4 Shape", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &lfoShapes, "", 4 }, // 174
        { "LfoRate4", "LFO 4 Rate", choice, 0.0f, 0.0f, 0.0f, 1.0f, 4.0f, &lfoRates, "", 4 }, // 175
        { "LfoDepth4", "LFO 4 Depth", linear, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, nullptr, "", 4 }, // 176
        { "LfoTrack4", "LFO 4 Track", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &lfoTracks, "", 4 }, // 177
        { "LfoTarget4", "LFO 4 Target", choice, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, &lfoTargets, "", 4 }, // 178
        { "SendEffect1", "Send 1 Effect", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &sendEffects, "", 4 }, // 179
        { "SendA1", "Send 1 A", linear, 0.0f, 1.0f, 0.0f, 1.0f, 0.5882353f, nullptr, "", 4 }, // 180
        { "SendB1", "Send 1 B", linear, 0.0f, 1.0f, 0.0f, 1.0f, 0.7f, nullptr, "", 4 }, // 181
        { "SendEffect2", "Send 2 Effect", choice, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, &sendEffects, "", 4 }, // 182
        { "SendA2", "Send 2 A", linear, 0.0f, 1.0f, 0.0f, 1.0f, 0.877551f, nullptr, "", 4 }, // 183
        { "SendB2", "Send 2 B", linear, 0.0f, 1.0f, 0.0f, 1.0f, 0.830482f, nullptr, "", 4 }, // 184
        { "SendEffect3", "Send 3 Effect", choice, 0.0f, 0.0f, 0.0f, 1.0f, 2.0f, &sendEffects, "", 4 }, // 185
        { "SendA3", "Send 3 A", linear, 0.0f, 1.0f, 0.0f, 1.0f, 0.7894737f, nullptr, "", 4 }, // 186
        { "SendB3", "Send 3 B", linear, 0.0f, 1.0f, 0.0f, 1.0f, 0.6f, nullptr, "", 4 }, // 187
        { "Attack0", "KICK Attack", linear, 0.0f, 0.95f, 0.005f, 1.0f, 0.0f, nullptr, "", 5 }, // 188
        { "Attack1", "RIM Attack", linear, 0.0f, 0.95f, 0.005f, 1.0f, 0.0f, nullptr, "", 5 }, // 189
        { "Attack2", "SNARE Attack", linear, 0.0f, 0.95f, 0.005f, 1.0f, 0.0f, nullptr, "", 5 }, // 190
        { "Attack3", "CLAP Attack", linear, 0.0f, 0.95f, 0.005f, 1.0f, 0.0f, nullptr, "", 5 }, // 191
        { "Attack4", "HAT Attack", linear, 0.0f, 0.95f, 0.005f, 1.0f, 0.0f, nullptr, "", 5 }, // 192
        { "Attack5", "O HAT Attack", linear, 0.0f, 0.95f, 0.005f, 1.0f, 0.0f, nullptr, "", 5 }, // 193
        { "Attack6", "L TOM Attack", linear, 0.0f, 0.95f, 0.005f, 1.0f, 0.0f, nullptr, "", 5 }, // 194
        { "Attack7", "M TOM Attack", linear, 0.0f, 0.95f, 0.005f, 1.0f, 0.0f, nullptr, "", 5 }, // 195
        { "Attack8", "H TOM Attack", linear, 0.0f, 0.95f, 0.005f, 1.0f, 0.0f, nullptr, "", 5 }, // 196
        { "Attack9", "RIDE Attack", linear, 0.0f, 0.95f, 0.005f, 1.0f, 0.0f, nullptr, "", 5 }, // 197
        { "Attack10", "CRASH Attack", linear, 0.0f, 0.95f, 0.005f, 1.0f, 0.0f, nullptr, "", 5 }, // 198
        { "Attack11", "CABASA Attack", linear, 0.0f, 0.95f, 0.005f, 1.0f, 0.0f, nullptr, "", 5 }, // 199
        { "MasterLow", "MASTER LOW", linear, -9.0f, 9.0f, 0.1f, 1.0f, 0.0f, nullptr, "dB", 6 }, // 200
        { "MasterMid", "MASTER MID", linear, -9.0f, 9.0f, 0.1f, 1.0f, 0.0f, nullptr, "dB", 6 }, // 201
        { "MasterHigh", "MASTER HIGH", linear, -9.0f, 9.0f, 0.1f, 1.0f, 0.0f, nullptr, "dB", 6 }, // 202
        { "SendSlotEffect1", "Send 1 Effect 2", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &slotEffects, "", 7 }, // 203
        { "SendSlotA1", "Send 1 A 2", linear, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f, nullptr, "", 7 }, // 204
        { "SendSlotB1", "Send 1 B 2", linear, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f, nullptr, "", 7 }, // 205
        { "SendLowCut1", "Send 1 Low cut", linear, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, nullptr, "", 7 }, // 206
        { "SendHighCut1", "Send 1 High cut", linear, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, nullptr, "", 7 }, // 207
        { "SendSlotEffect2", "Send 2 Effect 2", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &slotEffects, "", 7 }, // 208
        { "SendSlotA2", "Send 2 A 2", linear, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f, nullptr, "", 7 }, // 209
        { "SendSlotB2", "Send 2 B 2", linear, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f, nullptr, "", 7 }, // 210
        { "SendLowCut2", "Send 2 Low cut", linear, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, nullptr, "", 7 }, // 211
        { "SendHighCut2", "Send 2 High cut", linear, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, nullptr, "", 7 }, // 212
        { "SendSlotEffect3", "Send 3 Effect 2", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &slotEffects, "", 7 }, // 213
        { "SendSlotA3", "Send 3 A 2", linear, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f, nullptr, "", 7 }, // 214
        { "SendSlotB3", "Send 3 B 2", linear, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f, nullptr, "", 7 }, // 215
        { "SendLowCut3", "Send 3 Low cut", linear, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, nullptr, "", 7 }, // 216
        { "SendHighCut3", "Send 3 High cut", linear, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, nullptr, "", 7 }, // 217
        { "LfoShape5", "LFO 5 Shape", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &lfoShapes, "", 8 }, // 218
        { "LfoRate5", "LFO 5 Rate", choice, 0.0f, 0.0f, 0.0f, 1.0f, 4.0f, &lfoRates, "", 8 }, // 219
        { "LfoDepth5", "LFO 5 Depth", linear, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, nullptr, "", 8 }, // 220
        { "LfoTrack5", "LFO 5 Track", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &lfoTracks, "", 8 }, // 221
        { "LfoTarget5", "LFO 5 Target", choice, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, &lfoTargets, "", 8 }, // 222
        { "LfoShape6", "LFO 6 Shape", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &lfoShapes, "", 8 }, // 223
        { "LfoRate6", "LFO 6 Rate", choice, 0.0f, 0.0f, 0.0f, 1.0f, 4.0f, &lfoRates, "", 8 }, // 224
        { "LfoDepth6", "LFO 6 Depth", linear, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, nullptr, "", 8 }, // 225
        { "LfoTrack6", "LFO 6 Track", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &lfoTracks, "", 8 }, // 226
        { "LfoTarget6", "LFO 6 Target", choice, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, &lfoTargets, "", 8 }, // 227
        { "LfoShape7", "LFO 7 Shape", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &lfoShapes, "", 8 }, // 228
        { "LfoRate7", "LFO 7 Rate", choice, 0.0f, 0.0f, 0.0f, 1.0f, 4.0f, &lfoRates, "", 8 }, // 229
        { "LfoDepth7", "LFO 7 Depth", linear, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, nullptr, "", 8 }, // 230
        { "LfoTrack7", "LFO 7 Track", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &lfoTracks, "", 8 }, // 231
        { "LfoTarget7", "LFO 7 Target", choice, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, &lfoTargets, "", 8 }, // 232
        { "LfoShape8", "LFO 8 Shape", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &lfoShapes, "", 8 }, // 233
        { "LfoRate8", "LFO 8 Rate", choice, 0.0f, 0.0f, 0.0f, 1.0f, 4.0f, &lfoRates, "", 8 }, // 234
        { "LfoDepth8", "LFO 8 Depth", linear, 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, nullptr, "", 8 }, // 235
        { "LfoTrack8", "LFO 8 Track", choice, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &lfoTracks, "", 8 }, // 236
        { "LfoTarget8", "LFO 8 Target", choice, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, &lfoTargets, "", 8 }, // 237
        { "SendVolume1", "Send 1 Volume", linear, -40.0f, 6.0f, 0.1f, 1.7563407f, 0.0f, nullptr, "", 8 }, // 238
        { "SendSlotVolume1", "Send 1 Volume 2", linear, -40.0f, 6.0f, 0.1f, 1.7563407f, 0.0f, nullptr, "", 8 }, // 239
        { "SendVolume2", "Send 2 Volume", linear, -40.0f, 6.0f, 0.1f, 1.7563407f, 0.0f, nullptr, "", 8 }, // 240
        { "SendSlotVolume2", "Send 2 Volume 2", linear, -40.0f, 6.0f, 0.1f, 1.7563407f, 0.0f, nullptr, "", 8 }, // 241
        { "SendVolume3", "Send 3 Volume", linear, -40.0f, 6.0f, 0.1f, 1.7563407f, 0.0f, nullptr, "", 8 }, // 242
        { "SendSlotVolume3", "Send 3 Volume 2", linear, -40.0f, 6.0f, 0.1f, 1.7563407f, 0.0f, nullptr, "", 8 }, // 243
        { "Pad", "Pad", integer, 1.0f, 16.0f, 1.0f, 1.0f, 1.0f, nullptr, "", 8 }, // 244
        { "BellFreq0", "KICK Bell Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 1000.0f, nullptr, "", 9 }, // 245
        { "BellGain0", "KICK Bell Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 9 }, // 246
        { "BellQ0", "KICK Bell Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 9 }, // 247
        { "BellFreq1", "RIM Bell Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 1000.0f, nullptr, "", 9 }, // 248
        { "BellGain1", "RIM Bell Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 9 }, // 249
        { "BellQ1", "RIM Bell Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 9 }, // 250
        { "BellFreq2", "SNARE Bell Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 1000.0f, nullptr, "", 9 }, // 251
        { "BellGain2", "SNARE Bell Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 9 }, // 252
        { "BellQ2", "SNARE Bell Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 9 }, // 253
        { "BellFreq3", "CLAP Bell Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 1000.0f, nullptr, "", 9 }, // 254
        { "BellGain3", "CLAP Bell Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 9 }, // 255
        { "BellQ3", "CLAP Bell Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 9 }, // 256
        { "BellFreq4", "HAT Bell Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 1000.0f, nullptr, "", 9 }, // 257
        { "BellGain4", "HAT Bell Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 9 }, // 258
        { "BellQ4", "HAT Bell Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 9 }, // 259
        { "BellFreq5", "O HAT Bell Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 1000.0f, nullptr, "", 9 }, // 260
        { "BellGain5", "O HAT Bell Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 9 }, // 261
        { "BellQ5", "O HAT Bell Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 9 }, // 262
        { "BellFreq6", "L TOM Bell Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 1000.0f, nullptr, "", 9 }, // 263
        { "BellGain6", "L TOM Bell Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 9 }, // 264
        { "BellQ6", "L TOM Bell Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 9 }, // 265
        { "BellFreq7", "M TOM Bell Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 1000.0f, nullptr, "", 9 }, // 266
        { "BellGain7", "M TOM Bell Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 9 }, // 267
        { "BellQ7", "M TOM Bell Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 9 }, // 268
        { "BellFreq8", "H TOM Bell Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 1000.0f, nullptr, "", 9 }, // 269
        { "BellGain8", "H TOM Bell Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 9 }, // 270
        { "BellQ8", "H TOM Bell Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 9 }, // 271
        { "BellFreq9", "RIDE Bell Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 1000.0f, nullptr, "", 9 }, // 272
        { "BellGain9", "RIDE Bell Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 9 }, // 273
        { "BellQ9", "RIDE Bell Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 9 }, // 274
        { "BellFreq10", "CRASH Bell Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 1000.0f, nullptr, "", 9 }, // 275
        { "BellGain10", "CRASH Bell Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 9 }, // 276
        { "BellQ10", "CRASH Bell Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 9 }, // 277
        { "BellFreq11", "CABASA Bell Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 1000.0f, nullptr, "", 9 }, // 278
        { "BellGain11", "CABASA Bell Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 9 }, // 279
        { "BellQ11", "CABASA Bell Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 9 }, // 280
        { "EqxFreq0_0", "KICK Low shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 100.0f, nullptr, "",
          10 }, // 281
        { "EqxGain0_0", "KICK Low shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 282
        { "EqxQ0_0", "KICK Low shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 283
        { "EqxFreq0_1", "RIM Low shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 100.0f, nullptr, "",
          10 }, // 284
        { "EqxGain0_1", "RIM Low shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 285
        { "EqxQ0_1", "RIM Low shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 286
        { "EqxFreq0_2", "SNARE Low shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 100.0f, nullptr, "",
          10 }, // 287
        { "EqxGain0_2", "SNARE Low shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 288
        { "EqxQ0_2", "SNARE Low shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 289
        { "EqxFreq0_3", "CLAP Low shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 100.0f, nullptr, "",
          10 }, // 290
        { "EqxGain0_3", "CLAP Low shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 291
        { "EqxQ0_3", "CLAP Low shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 292
        { "EqxFreq0_4", "HAT Low shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 100.0f, nullptr, "",
          10 }, // 293
        { "EqxGain0_4", "HAT Low shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 294
        { "EqxQ0_4", "HAT Low shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 295
        { "EqxFreq0_5", "O HAT Low shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 100.0f, nullptr, "",
          10 }, // 296
        { "EqxGain0_5", "O HAT Low shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 297
        { "EqxQ0_5", "O HAT Low shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 298
        { "EqxFreq0_6", "L TOM Low shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 100.0f, nullptr, "",
          10 }, // 299
        { "EqxGain0_6", "L TOM Low shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 300
        { "EqxQ0_6", "L TOM Low shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 301
        { "EqxFreq0_7", "M TOM Low shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 100.0f, nullptr, "",
          10 }, // 302
        { "EqxGain0_7", "M TOM Low shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 303
        { "EqxQ0_7", "M TOM Low shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 304
        { "EqxFreq0_8", "H TOM Low shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 100.0f, nullptr, "",
          10 }, // 305
        { "EqxGain0_8", "H TOM Low shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 306
        { "EqxQ0_8", "H TOM Low shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 307
        { "EqxFreq0_9", "RIDE Low shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 100.0f, nullptr, "",
          10 }, // 308
        { "EqxGain0_9", "RIDE Low shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 309
        { "EqxQ0_9", "RIDE Low shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 310
        { "EqxFreq0_10", "CRASH Low shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 100.0f, nullptr, "",
          10 }, // 311
        { "EqxGain0_10", "CRASH Low shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 312
        { "EqxQ0_10", "CRASH Low shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 313
        { "EqxFreq0_11", "CABASA Low shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 100.0f, nullptr, "",
          10 }, // 314
        { "EqxGain0_11", "CABASA Low shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 315
        { "EqxQ0_11", "CABASA Low shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 316
        { "EqxFreq1_0", "KICK Bell 1 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 250.0f, nullptr, "", 10 }, // 317
        { "EqxGain1_0", "KICK Bell 1 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 318
        { "EqxQ1_0", "KICK Bell 1 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 319
        { "EqxFreq1_1", "RIM Bell 1 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 250.0f, nullptr, "", 10 }, // 320
        { "EqxGain1_1", "RIM Bell 1 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 321
        { "EqxQ1_1", "RIM Bell 1 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 322
        { "EqxFreq1_2", "SNARE Bell 1 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 250.0f, nullptr, "", 10 }, // 323
        { "EqxGain1_2", "SNARE Bell 1 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 324
        { "EqxQ1_2", "SNARE Bell 1 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 325
        { "EqxFreq1_3", "CLAP Bell 1 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 250.0f, nullptr, "", 10 }, // 326
        { "EqxGain1_3", "CLAP Bell 1 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 327
        { "EqxQ1_3", "CLAP Bell 1 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 328
        { "EqxFreq1_4", "HAT Bell 1 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 250.0f, nullptr, "", 10 }, // 329
        { "EqxGain1_4", "HAT Bell 1 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 330
        { "EqxQ1_4", "HAT Bell 1 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 331
        { "EqxFreq1_5", "O HAT Bell 1 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 250.0f, nullptr, "", 10 }, // 332
        { "EqxGain1_5", "O HAT Bell 1 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 333
        { "EqxQ1_5", "O HAT Bell 1 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 334
        { "EqxFreq1_6", "L TOM Bell 1 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 250.0f, nullptr, "", 10 }, // 335
        { "EqxGain1_6", "L TOM Bell 1 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 336
        { "EqxQ1_6", "L TOM Bell 1 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 337
        { "EqxFreq1_7", "M TOM Bell 1 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 250.0f, nullptr, "", 10 }, // 338
        { "EqxGain1_7", "M TOM Bell 1 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 339
        { "EqxQ1_7", "M TOM Bell 1 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 340
        { "EqxFreq1_8", "H TOM Bell 1 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 250.0f, nullptr, "", 10 }, // 341
        { "EqxGain1_8", "H TOM Bell 1 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 342
        { "EqxQ1_8", "H TOM Bell 1 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 343
        { "EqxFreq1_9", "RIDE Bell 1 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 250.0f, nullptr, "", 10 }, // 344
        { "EqxGain1_9", "RIDE Bell 1 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 345
        { "EqxQ1_9", "RIDE Bell 1 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 346
        { "EqxFreq1_10", "CRASH Bell 1 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 250.0f, nullptr, "",
          10 }, // 347
        { "EqxGain1_10", "CRASH Bell 1 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 348
        { "EqxQ1_10", "CRASH Bell 1 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 349
        { "EqxFreq1_11", "CABASA Bell 1 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 250.0f, nullptr, "",
          10 }, // 350
        { "EqxGain1_11", "CABASA Bell 1 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 351
        { "EqxQ1_11", "CABASA Bell 1 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 352
        { "EqxFreq2_0", "KICK High shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 8000.0f, nullptr, "",
          10 }, // 353
        { "EqxGain2_0", "KICK High shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 354
        { "EqxQ2_0", "KICK High shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 355
        { "EqxFreq2_1", "RIM High shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 8000.0f, nullptr, "",
          10 }, // 356
        { "EqxGain2_1", "RIM High shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 357
        { "EqxQ2_1", "RIM High shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 358
        { "EqxFreq2_2", "SNARE High shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 8000.0f, nullptr, "",
          10 }, // 359
        { "EqxGain2_2", "SNARE High shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 360
        { "EqxQ2_2", "SNARE High shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 361
        { "EqxFreq2_3", "CLAP High shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 8000.0f, nullptr, "",
          10 }, // 362
        { "EqxGain2_3", "CLAP High shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 363
        { "EqxQ2_3", "CLAP High shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 364
        { "EqxFreq2_4", "HAT High shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 8000.0f, nullptr, "",
          10 }, // 365
        { "EqxGain2_4", "HAT High shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 366
        { "EqxQ2_4", "HAT High shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 367
        { "EqxFreq2_5", "O HAT High shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 8000.0f, nullptr, "",
          10 }, // 368
        { "EqxGain2_5", "O HAT High shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 369
        { "EqxQ2_5", "O HAT High shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 370
        { "EqxFreq2_6", "L TOM High shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 8000.0f, nullptr, "",
          10 }, // 371
        { "EqxGain2_6", "L TOM High shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 372
        { "EqxQ2_6", "L TOM High shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 373
        { "EqxFreq2_7", "M TOM High shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 8000.0f, nullptr, "",
          10 }, // 374
        { "EqxGain2_7", "M TOM High shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 375
        { "EqxQ2_7", "M TOM High shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 376
        { "EqxFreq2_8", "H TOM High shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 8000.0f, nullptr, "",
          10 }, // 377
        { "EqxGain2_8", "H TOM High shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 378
        { "EqxQ2_8", "H TOM High shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 379
        { "EqxFreq2_9", "RIDE High shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 8000.0f, nullptr, "",
          10 }, // 380
        { "EqxGain2_9", "RIDE High shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 381
        { "EqxQ2_9", "RIDE High shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 382
        { "EqxFreq2_10", "CRASH High shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 8000.0f, nullptr, "",
          10 }, // 383
        { "EqxGain2_10", "CRASH High shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 384
        { "EqxQ2_10", "CRASH High shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 385
        { "EqxFreq2_11", "CABASA High shelf Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 8000.0f, nullptr, "",
          10 }, // 386
        { "EqxGain2_11", "CABASA High shelf Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 387
        { "EqxQ2_11", "CABASA High shelf Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 0.71f, nullptr, "", 10 }, // 388
        { "EqxFreq3_0", "KICK Bell 3 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 3500.0f, nullptr, "", 10 }, // 389
        { "EqxGain3_0", "KICK Bell 3 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 390
        { "EqxQ3_0", "KICK Bell 3 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 391
        { "EqxFreq3_1", "RIM Bell 3 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 3500.0f, nullptr, "", 10 }, // 392
        { "EqxGain3_1", "RIM Bell 3 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 393
        { "EqxQ3_1", "RIM Bell 3 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 394
        { "EqxFreq3_2", "SNARE Bell 3 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 3500.0f, nullptr, "",
          10 }, // 395
        { "EqxGain3_2", "SNARE Bell 3 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 396
        { "EqxQ3_2", "SNARE Bell 3 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 397
        { "EqxFreq3_3", "CLAP Bell 3 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 3500.0f, nullptr, "", 10 }, // 398
        { "EqxGain3_3", "CLAP Bell 3 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 399
        { "EqxQ3_3", "CLAP Bell 3 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 400
        { "EqxFreq3_4", "HAT Bell 3 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 3500.0f, nullptr, "", 10 }, // 401
        { "EqxGain3_4", "HAT Bell 3 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 402
        { "EqxQ3_4", "HAT Bell 3 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 403
        { "EqxFreq3_5", "O HAT Bell 3 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 3500.0f, nullptr, "",
          10 }, // 404
        { "EqxGain3_5", "O HAT Bell 3 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 405
        { "EqxQ3_5", "O HAT Bell 3 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 406
        { "EqxFreq3_6", "L TOM Bell 3 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 3500.0f, nullptr, "",
          10 }, // 407
        { "EqxGain3_6", "L TOM Bell 3 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 408
        { "EqxQ3_6", "L TOM Bell 3 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 409
        { "EqxFreq3_7", "M TOM Bell 3 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 3500.0f, nullptr, "",
          10 }, // 410
        { "EqxGain3_7", "M TOM Bell 3 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 411
        { "EqxQ3_7", "M TOM Bell 3 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 412
        { "EqxFreq3_8", "H TOM Bell 3 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 3500.0f, nullptr, "",
          10 }, // 413
        { "EqxGain3_8", "H TOM Bell 3 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 414
        { "EqxQ3_8", "H TOM Bell 3 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 415
        { "EqxFreq3_9", "RIDE Bell 3 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 3500.0f, nullptr, "", 10 }, // 416
        { "EqxGain3_9", "RIDE Bell 3 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 417
        { "EqxQ3_9", "RIDE Bell 3 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 418
        { "EqxFreq3_10", "CRASH Bell 3 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 3500.0f, nullptr, "",
          10 }, // 419
        { "EqxGain3_10", "CRASH Bell 3 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 420
        { "EqxQ3_10", "CRASH Bell 3 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 421
        { "EqxFreq3_11", "CABASA Bell 3 Freq", logarithmic, 40.0f, 16000.0f, 0.0f, 1.0f, 3500.0f, nullptr, "",
          10 }, // 422
        { "EqxGain3_11", "CABASA Bell 3 Gain", linear, -12.0f, 12.0f, 0.1f, 1.0f, 0.0f, nullptr, "", 10 }, // 423
        { "EqxQ3_11", "CABASA Bell 3 Q", logarithmic, 0.5f, 8.0f, 0.0f, 1.0f, 2.0f, nullptr, "", 10 }, // 424
    };

    // The table and the host's list have to be equally long before they are compared by index.
    // Without this, a missing row would leave parameters unchecked, and an extra row would make
    // atIndex read past the end.
    ASSERT_EQ(processor.getParameters().size(), (int) std::size(rows));
    for (int i = 0; i < (int) std::size(rows); ++i)
    {
        const auto& row = rows[i];
        // Adds the row number and id to any failure in this pass of the loop. The checks below can
        // then go without messages of their own; one wrong insertion shows as a run of failures
        // that begins at the first shifted row.
        SCOPED_TRACE(juce::String(i) + " " + row.id);
        auto& p = atIndex(i);
        // The id is checked first because it shows whether row and parameter belong together. If
        // it fails, the failures that follow for the same row are usually a result of the shift.
        EXPECT_EQ(p.getParameterID(), row.id);
        EXPECT_EQ(p.getName(100), row.name);
        EXPECT_EQ(p.getLabel(), row.label);
        EXPECT_EQ(p.getVersionHint(), row.version);
        // Works for all kinds, because convertFrom0to1 gives dB, Hz or a plain amount for floats,
        // the index for choices and the number for the pad. For example, the default of LfoRate1
        // comes back as 4. The tolerance is relative with a small fixed part, so that a default of
        // 0 can be compared too.
        EXPECT_NEAR(p.convertFrom0to1(p.getDefaultValue()), row.defaultValue,
                    std::abs(row.defaultValue) * 1e-5f + 1e-6f);

        const auto& range = p.getNormalisableRange();
        // The kind decides which checks make sense: a float range, a curve checked at three
        // points, a list of names or a pair of whole numbers.
        switch (row.kind)
        {
            case linear:
                // The type is checked as well as the numbers, because choice and integer
                // parameters also have a range from JUCE and could match on start and end alone.
                EXPECT_NE(dynamic_cast<juce::AudioParameterFloat*>(&p), nullptr);
                EXPECT_FLOAT_EQ(range.start, row.start);
                EXPECT_FLOAT_EQ(range.end, row.end);
                // An interval of 0 means that the value moves without steps, as for the master
                // volume and the send knobs. For the others it is the size of the step, for
                // example 0.01 for pan or 0.1 dB for gains.
                EXPECT_FLOAT_EQ(range.interval, row.interval);
                // A skew of 1 is a straight line. For the send volumes it follows from the wish
                // for -9 dB at the middle: log(0.5) / log(31 / 46) is about 1.7563, where 31 is
                // the distance from -40 to -9 and 46 the whole range.
                EXPECT_FLOAT_EQ(range.skew, row.skew);
                // A symmetric skew would bend the scale from the centre outwards in both
                // directions, so the same skew number would give a different curve.
                EXPECT_FALSE(range.symmetricSkew);
                break;
            // Both kinds share the block below because both have a mapping that start, end and
            // skew do not describe. They differ only in the value expected at the middle.
            case silence:
            case logarithmic:
            {
                EXPECT_NE(dynamic_cast<juce::AudioParameterFloat*>(&p), nullptr);
                EXPECT_FLOAT_EQ(range.start, row.start);
                EXPECT_FLOAT_EQ(range.end, row.end);
                // The middle of the silence range is halfway between -24 and 6 dB, which is -9,
                // and not halfway from -120. A logarithmic range has its geometric mean there:
                // sqrt(40 * 16000) = 800 Hz for a frequency and sqrt(0.5 * 8) = 2 for a Q.
                const float middle = row.kind == silence ? -9.0f : std::sqrt(row.start * row.end);
                // The bottom has to be exact. For a track volume, position 0 is silence at -120 dB
                // and not the -24 dB where the straight part of the scale begins.
                EXPECT_FLOAT_EQ(range.convertFrom0to1(0.0f), row.start);
                // Allows a relative error of 0.00001, about 0.008 Hz at 800 Hz, because the
                // logarithmic curve goes through floating-point functions that do not hit the mean
                // exactly.
                EXPECT_NEAR(range.convertFrom0to1(0.5f), middle, std::abs(middle) * 1e-5f);
                EXPECT_FLOAT_EQ(range.convertFrom0to1(1.0f), row.end);
                break;
            }
            case choice:
            {
                const auto* c = dynamic_cast<juce::AudioParameterChoice*>(&p);
                // The pointer is used on the next line, so the test ends here if the parameter has
                // another type. The rows after this one are then not checked.
                ASSERT_NE(c, nullptr);
                // Compares the complete list, both names and order, so a renamed or moved entry
                // fails even when the number of entries stays the same.
                EXPECT_EQ(c->choices, *row.choices);
                break;
            }
            case integer:
            {
                const auto* n = dynamic_cast<juce::AudioParameterInt*>(&p);
                ASSERT_NE(n, nullptr);
                // The row stores floats for all kinds, so the limits are cast back to whole
                // numbers for the integer range. 1 and 16 are exact as floats, so the cast loses
                // nothing.
                EXPECT_EQ(n->getRange().getStart(), (int) row.start);
                EXPECT_EQ(n->getRange().getEnd(), (int) row.end);
                break;
            }
        }
    }
}

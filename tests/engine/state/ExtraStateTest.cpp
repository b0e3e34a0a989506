/*
 * Checks how the settings stored beside the main state tree are read from XML into the host
 * parameters, written back, and brought over from older forms. Most tests go through a table of
 * XML texts, read each one into a fresh ParameterSet and compare the parameters with the expected
 * values. The reading functions have to cope with absent, out-of-range and unreadable attributes,
 * so many tests first move a parameter off its default; that tells a value which was reset from
 * one which was left alone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/samples/MissingFactorySample.h"
#include "engine/state/ExtraState.h"

namespace quillon::test
{
namespace
{
// The host parameters without a processor: the layout owns them.
struct ParameterSet
{
    // Must stay above p: members are built in the order of their declaration, and p is built from
    // the layout. They are destroyed the other way round, so p never outlives the parameters that
    // the layout owns.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    Parameters p { layout };
};

// Text that does not parse fails the test and is printed, so that the broken table row can be
// found.
std::unique_ptr<juce::XmlElement> parse(const juce::String& text)
{
    auto element = juce::parseXML(text);
    EXPECT_NE(element, nullptr) << text;
    return element;
}

using namespace extrastate;
} // namespace

TEST(ExtraState, LegacyAndAbsentSendSettings)
{
    struct Case
    {
        const char* globalFX; // empty: no element
        std::array<int, 3> effects;
        std::array<float, 3> a, b;
    };
    // The older revSize, longDecay and delayFb each set one A value, and delayDiv sets the third
    // B: 3 becomes 0.6 and 9 ends at 1. Values outside the old ranges stop at 0 or 1, such as
    // revSize 2 at 1.0 and longDecay -3 at 0.0. In the last case revSize 2 and delayDiv 0 have no
    // effect, because send1A and send3B are there.
    const Case cases[] = {
        { "", { 0, 1, 2 }, { 0.5882353f, 0.8775510f, 0.7894737f }, { 0.7f, 0.830482f, 0.6f } },
        { "<GlobalFX revSize=\"2\" longDecay=\"0.745\" delayFb=\"0.475\" delayDiv=\"3\"/>",
          { 0, 1, 2 },
          { 1.0f, 0.5f, 0.5f },
          { 0.7f, 0.830482f, 0.6f } },
        { "<GlobalFX revSize=\"0.1\" longDecay=\"-3\" delayFb=\"9\" delayDiv=\"9\"/>",
          { 0, 1, 2 },
          { 0.0f, 0.0f, 1.0f },
          { 0.7f, 0.830482f, 1.0f } },
        // Present A and B win over the older settings.
        { "<GlobalFX revSize=\"2\" send1A=\"0.25\" send1B=\"0.125\" send3B=\"0.75\" delayDiv=\"0\" send2Effect=\"99\""
          " send3Effect=\"-5\"/>",
          { 0, 0, 0 },
          { 0.25f, 0.8775510f, 0.7894737f },
          { 0.125f, 0.830482f, 0.75f } },
    };
    for (const auto& c : cases)
    {
        ParameterSet set;
        // Moves the slots off their default, so the later check for 0.5 shows that absent
        // attributes, or an absent element, reset them.
        for (auto* a : set.p.sendSlotA)
            a->setValueNotifyingHost(0.9f);
        // A null element stands for a project stored without any GlobalFX, which must still give
        // every send its default.
        auto element = juce::String(c.globalFX).isEmpty() ? nullptr : parse(c.globalFX);
        readGlobalFX(element.get(), set.p);

        // The effect index beyond the list is clamped to its last choice.
        const auto expectedEffect = [&](int bus) {
            // Takes the last choice from the parameter itself, so the test holds when effects are
            // added to the list.
            return juce::String(c.globalFX).contains("send2Effect") && bus == 1
                       ? set.p.sendEffect[1]->choices.size() - 1
                       : c.effects[(size_t) bus];
        };
        for (int bus = 0; bus < 3; ++bus)
        {
            const auto n = (size_t) bus;
            EXPECT_EQ(set.p.sendEffect[n]->getIndex(), expectedEffect(bus)) << c.globalFX << " bus " << bus;
            EXPECT_NEAR(set.p.sendA[n]->get(), c.a[n], 1e-6f) << c.globalFX << " bus " << bus;
            EXPECT_NEAR(set.p.sendB[n]->get(), c.b[n], 1e-6f) << c.globalFX << " bus " << bus;
            EXPECT_EQ(set.p.sendSlotEffect[n]->getIndex(), 0);
            EXPECT_EQ(set.p.sendSlotA[n]->get(), 0.5f);
            EXPECT_EQ(set.p.sendSlotB[n]->get(), 0.5f);
            EXPECT_EQ(set.p.sendLowCut[n]->get(), 0.0f);
            EXPECT_EQ(set.p.sendHighCut[n]->get(), 1.0f);
            EXPECT_EQ(set.p.sendVolume[n]->get(), 0.0f);
            EXPECT_EQ(set.p.sendSlotVolume[n]->get(), 0.0f);
        }
    }
}

TEST(ExtraState, LegacyEqGainsAndTheUpperBell)
{
    struct Case
    {
        const char* instrument;
        int band;
        float freq, gain, q;
        float upperBellFreq;
    };
    // An old gain moves its band to the old frequency and stops at 12 either way: eqLow 20 gives
    // 12 at 250 Hz, eqMid -30 gives -12 at 800 Hz. A gain as small as 0.04 counts as none and
    // leaves the band at 100 Hz. A newer lsGain wins over eqLow, "nan" is ignored, and a stored
    // phFreq is kept as it is.
    const Case cases[] = {
        { "<Instrument eqLow=\"20\"/>", 0, 250.0f, 12.0f, 0.71f, 3500.0f },
        { "<Instrument eqLow=\"0.04\" phFreq=\"5000\"/>", 0, 100.0f, 0.0f, 0.71f, 5000.0f },
        { "<Instrument eqLow=\"5\" lsGain=\"1\" phFreq=\"3500\"/>", 0, 100.0f, 1.0f, 0.71f, 3500.0f },
        { "<Instrument eqMid=\"-30\" phFreq=\"3500\"/>", 1, 800.0f, -12.0f, 0.5f, 3500.0f },
        // The high shelf moves to 2500 Hz, so the upper bell at its default 3500 Hz goes to 1600.
        { "<Instrument eqHigh=\"3\"/>", 2, 2500.0f, 3.0f, 0.71f, 1600.0f },
        { "<Instrument eqHigh=\"nan\"/>", 2, 8000.0f, 0.0f, 0.71f, 3500.0f },
    };
    for (const auto& c : cases)
    {
        ParameterSet set;
        readInstrumentSnapshot(*parse(c.instrument), set.p, 7);
        const auto& band = set.p.eqBands[(size_t) c.band];
        // The tolerance grows with the frequency, 0.025 Hz at 250 Hz and 0.25 Hz at 2500 Hz.
        EXPECT_NEAR(band.freq[7]->get(), c.freq, c.freq * 1e-4f) << c.instrument;
        EXPECT_NEAR(band.gain[7]->get(), c.gain, 1e-4f) << c.instrument;
        EXPECT_NEAR(band.q[7]->get(), c.q, 1e-4f) << c.instrument;
        EXPECT_NEAR(set.p.eqBands[3].freq[7]->get(), c.upperBellFreq, 0.1f) << c.instrument;
    }
}

TEST(ExtraState, AbsentInstrumentAttributesTakeTheirDefaults)
{
    ParameterSet set;
    // Sets every track to a value that is not the default, so the checks can tell listed tracks,
    // which are reset, from unlisted ones, which are not.
    for (auto* p : set.p.volume)
        p->setValueNotifyingHost(0.3f);
    for (auto* p : set.p.decay)
        p->setValueNotifyingHost(0.3f);

    // Children count by their index and not by their tag, so X sets the choke of track 5. Index 12
    // is one past the last track and is skipped, not moved to 11, and the child without an index
    // is not taken for track 0.
    auto snapshots = parse("<S><InstrumentSnapshots selectedInstrument=\"7\"><Instrument index=\"0\"/><Instrument "
                           "index=\"4\"/><X index=\"5\" choke=\"3\"/><Instrument index=\"12\" choke=\"2\"/>"
                           "<Instrument choke=\"2\"/></InstrumentSnapshots></S>");
    ASSERT_TRUE(readInstrumentSnapshots(*snapshots, set.p));

    // A missing choke gives the two hats group 1; others none. Unlisted tracks keep their values.
    EXPECT_EQ(set.p.choke[0]->getIndex(), 0);
    EXPECT_EQ(set.p.choke[4]->getIndex(), 1);
    EXPECT_EQ(set.p.choke[5]->getIndex(), 3);
    EXPECT_NEAR(set.p.volume[0]->get(), 0.0f, 1e-4f);
    EXPECT_NEAR(set.p.decay[0]->get(), 1.0f, 1e-6f);
    // Track 1 is not listed and so keeps the volume set above.
    EXPECT_NE(set.p.volume[1]->get(), 0.0f);
    EXPECT_EQ(set.p.choke[11]->getIndex(), 0);

    auto without = parse("<S/>");
    // The return value tells the caller that no snapshots were stored at all.
    EXPECT_FALSE(readInstrumentSnapshots(*without, set.p));
}

TEST(ExtraState, RootValuesSwingAndMidiPlayback)
{
    struct Case
    {
        const char* root;
        float masterVolume, swing, masterLow;
        bool midiPlayback;
    };
    // With nothing stored, masterVolume comes out at the -10 set below, while swing and masterLow
    // go from 0.7 and 1 to 0. Numbers outside the range stop at its ends (100 becomes 6, swing -1
    // becomes 0) and "x" reads as 0. For midiPlayback the leading digits count, so "7abc" is on.
    const Case cases[] = {
        { "<ProjectState/>", -10.0f, 0.0f, 0.0f, false },
        { "<ProjectState masterVolume=\"-3.5\" swing=\"0.4\" masterLow=\"2\" midiPlayback=\"1\"/>", -3.5f, 0.4f, 2.0f,
          true },
        { "<ProjectState masterVolume=\"100\" swing=\"-1\" masterLow=\"x\" midiPlayback=\"0\"/>", 6.0f, 0.0f, 0.0f,
          false },
        { "<ProjectState midiPlayback=\"7abc\"/>", -10.0f, 0.0f, 0.0f, true },
    };
    for (const auto& c : cases)
    {
        ParameterSet set;
        *set.p.masterVolume = -10.0f;
        *set.p.swing = 0.7f;
        *set.p.masterLow = 1.0f;
        const auto root = parse(c.root);
        readRootValues(*root, set.p);
        EXPECT_NEAR(set.p.masterVolume->get(), c.masterVolume, 1e-4f) << c.root;
        EXPECT_NEAR(set.p.swing->get(), c.swing, 1e-4f) << c.root;
        EXPECT_NEAR(set.p.masterLow->get(), c.masterLow, 1e-4f) << c.root;
        EXPECT_EQ(readMidiPlayback(*root), c.midiPlayback) << c.root;
    }
}

TEST(ExtraState, LfoValuesAreClampedAndDefaulted)
{
    struct Case
    {
        const char* lfos;
        int shape, rate, track, target;
        float depth;
    };
    // The stored track counts from -1, the parameter's choices from 0, so 3 is read as choice 4,
    // 11 as 12, and -1 or an absent track as 0. Values too large or small stop at the ends: track
    // 40 at 12, rate 99 at 7, shape -4 at 0, depth 3 at 1. An absent rate is 4 and an absent
    // target 1.
    const Case cases[] = {
        { "<P/>", 0, 4, 0, 1, 0.5f },
        { "<P><LFOs lfo1Track=\"-1\" lfo1Shape=\"3\" lfo1Rate=\"7\" lfo1Target=\"10\" lfo1Depth=\"0.2\"/></P>", 3, 7, 0,
          10, 0.2f },
        { "<P><LFOs lfo1Track=\"11\"/></P>", 0, 4, 12, 1, 0.5f },
        { "<P><LFOs lfo1Track=\"40\" lfo1Shape=\"-4\" lfo1Rate=\"99\" lfo1Depth=\"3\"/></P>", 0, 7, 12, 1, 1.0f },
        // The last LFOs child counts.
        { "<P><LFOs lfo1Track=\"3\"/><lfos lfo1Track=\"5\"/></P>", 0, 4, 6, 1, 0.5f },
    };
    for (const auto& c : cases)
    {
        ParameterSet set;
        *set.p.lfoShape[0] = 2;
        readLfos(*parse(c.lfos), set.p);
        // The shape was set to 2 above, so a 0 here shows that an absent attribute resets it.
        EXPECT_EQ(set.p.lfoShape[0]->getIndex(), c.shape) << c.lfos;
        EXPECT_EQ(set.p.lfoRate[0]->getIndex(), c.rate) << c.lfos;
        EXPECT_EQ(set.p.lfoTrack[0]->getIndex(), c.track) << c.lfos;
        EXPECT_EQ(set.p.lfoTarget[0]->getIndex(), c.target) << c.lfos;
        EXPECT_NEAR(set.p.lfoDepth[0]->get(), c.depth, 1e-6f) << c.lfos;
    }
}

TEST(ExtraState, KitFolderSettings)
{
    struct Case
    {
        const char* root;
        juce::String path;
        juce::String locks; // "1"/"0" per track
        bool factory, external, onePack;
    };
    // A short lock string is filled up with unlocked tracks and a long one is cut to 12. Factory
    // and external cannot both be off: with both stored as 0 the factory sounds stay on, while
    // factory 0 alone is kept because external is on by default. "yes" counts as true for onePack.
    const Case cases[] = {
        { "<P/>", "", "000000000000", true, true, false },
        { "<P><KitFolder path=\"/s\" locks=\"1010\" factory=\"0\" external=\"0\"/></P>", "/s", "101000000000", true,
          false, false },
        { "<P><KitFolder locks=\"1111111111111111\" factory=\"0\" onePack=\"yes\"/></P>", "", "111111111111", false,
          true, true },
    };
    for (const auto& c : cases)
    {
        const auto settings = readKitFolder(*parse(c.root));
        juce::String locks;
        for (const bool locked : settings.trackLocked)
            locks << (locked ? "1" : "0");
        EXPECT_EQ(settings.path, c.path) << c.root;
        EXPECT_EQ(locks, c.locks) << c.root;
        EXPECT_EQ(settings.useFactory, c.factory) << c.root;
        EXPECT_EQ(settings.useExternal, c.external) << c.root;
        EXPECT_EQ(settings.onePack, c.onePack) << c.root;
    }
}

TEST(ExtraState, LegacySampleRegionsAreRewritten)
{
    struct Case
    {
        const char* stored;
        const char* after; // nullptr: removed
    };
    // A fifth number other than 0 marks the old form, which is rewritten with four. In the first
    // case the end lies before the start and becomes start + 0.005, so 0.205. The second is the
    // whole sample with both flags off, which needs no entry, so it is removed. Limits outside 0
    // to 1 are brought inside, and there the last flag is set, so the entry stays. Four numbers, a
    // fifth of 0 and plain words are left exactly as stored.
    const Case cases[] = {
        { "0.2 0.1 1 0 30", "0.200000 0.205000 1 0" },
        { "0 1 0 0 10", nullptr },
        { "0.2 0.8 1 0", "0.2 0.8 1 0" },
        { "0.2 0.8 1 0 0", "0.2 0.8 1 0 0" },
        { "-1 7 0 1 2", "0.000000 1.000000 0 1" },
        { "words", "words" },
    };
    for (const auto& c : cases)
    {
        auto root = parse("<P><SampleRegions/><SampleRegions Region3=\"0.2 0.1 1 0 30\"/></P>");
        // Each case replaces the text in the first child; the second keeps an old-form text, so a
        // rewrite there would show.
        root->getChildElement(0)->setAttribute("Region3", c.stored);
        migrateLegacyRegions(*root);
        const auto* regions = root->getChildElement(0);
        if (c.after == nullptr)
            EXPECT_FALSE(regions->hasAttribute("Region3")) << c.stored;
        else
            EXPECT_EQ(regions->getStringAttribute("Region3"), c.after) << c.stored;
        // Only the first SampleRegions child is the tree's.
        EXPECT_EQ(root->getChildElement(1)->getStringAttribute("Region3"), "0.2 0.1 1 0 30");
    }
}

TEST(ExtraState, CustomKitAndKitIdentity)
{
    CustomKit kit;
    // 5 marks the tracks that reading must leave alone.
    kit.option.fill(5);
    auto root = parse("<P><CustomKit><Track index=\"0\" selectedOption=\"0\"/><Track index=\"2\" path=\"/a.wav\"/>"
                      "<Track index=\"12\" selectedOption=\"3\"/><Track selectedOption=\"4\"/></CustomKit>"
                      "<KitInfo name=\"Mine\" user=\"1\"><KorvantaKit name=\"x\" order=\"2\" a=\"1\"><Track/>"
                      "</KorvantaKit></KitInfo><KitInfo name=\"Other\"/></P>");
    // A path without a selectedOption gives option 1, as for track 2. The entry with index 12 must
    // not land on track 11, nor the entry without an index on track 0, which would then hold 4
    // instead of 0.
    ASSERT_TRUE(readCustomKit(*root, kit));
    EXPECT_EQ(kit.option[0], 0);
    EXPECT_EQ(kit.path[0], "");
    EXPECT_EQ(kit.option[2], 1);
    EXPECT_EQ(kit.path[2], "/a.wav");
    EXPECT_EQ(kit.option[1], 5);
    EXPECT_EQ(kit.option[11], 5);

    // The first KitInfo counts, so the name is "Mine" and not "Other".
    const auto identity = readKitInfo(*root);
    EXPECT_EQ(identity.name, "Mine");
    EXPECT_TRUE(identity.isUser);
    EXPECT_EQ(identity.comparisonText, "<KorvantaKit a=\"1\"><Track/></KorvantaKit>");

    // Takes away CustomKit but leaves both KitInfo elements, which are removed by a call of their
    // own, all of them and not just the first.
    removeExtraChildren(*root);
    EXPECT_EQ(root->getNumChildElements(), 2);
    removeKitInfo(*root);
    EXPECT_EQ(root->getNumChildElements(), 0);

    const auto none = readKitInfo(*parse("<P/>"));
    EXPECT_EQ(none.name, "");
    EXPECT_FALSE(none.isUser);
    EXPECT_EQ(none.comparisonText, "");
}

// Options count from 1 along the list, with 0 for the track's own file. The stored name decides
// over the stored number: "C.wav" with option 1 becomes 3, its place in the list now. Without a
// name the number is all there is, and 0 or less is returned unchanged whatever the name.
TEST(ExtraState, FactoryOptionsFollowTheStoredFileName)
{
    const juce::File folder("/samples/KICK");
    const juce::Array<juce::File> list { folder.getChildFile("A.wav"), folder.getChildFile("B.wav"),
                                         folder.getChildFile("C.wav") };
    struct Case
    {
        const char* name;
        int stored, expected;
    };
    const Case cases[] = {
        { "C.wav", 1, 3 }, // moved by a file added before it
        { "A.wav", 3, 1 }, // moved by files removed before it
        { "", 2, 2 }, // saved without a name
        // Gone from the list: missing, never the sound that sits at the old position now. Names
        // match exactly, as the file system does.
        { "gone.wav", 2, kMissingFactoryOption },
        { "c.wav", 2, kMissingFactoryOption },
        { "B.wav", 0, 0 }, // the track's own file
        { "B.wav", -1, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(factoryOptionOf(list, c.name, c.stored), c.expected) << c.name << " " << c.stored;

    CustomKit kit;
    // The other ten tracks get 0. Just track 0 has a file name, so just its element may carry the
    // sampleFile attribute.
    kit.option = { 2, 0 };
    kit.sampleFile[0] = "B.wav";
    juce::XmlElement root("P");
    writeCustomKit(root, kit);
    const auto* tracks = root.getChildByName("CustomKit");
    EXPECT_EQ(tracks->getChildElement(0)->getStringAttribute("sampleFile"), "B.wav");
    EXPECT_FALSE(tracks->getChildElement(1)->hasAttribute("sampleFile"));

    CustomKit read;
    ASSERT_TRUE(readCustomKit(root, read));
    EXPECT_EQ(read.sampleFile[0], "B.wav");
    EXPECT_EQ(read.sampleFile[1], "");
}

// Writes parameters that were moved off their defaults into one root element, reads them into a
// second set and compares the two, so a value lost on the way in or out shows up.
TEST(ExtraState, WrittenPartsReadBackAndKitInfoNeedsAName)
{
    ParameterSet source;

    // Takes values from 0 to 1 and not plain units, so 1.0 for an LFO track means the last choice.
    const std::function<void(juce::RangedAudioParameter*, float)> set = [](auto* p, float v) {
        p->setValueNotifyingHost(v);
    };
    for (size_t t = 0; t < (size_t) kNumTracks; ++t)
    {
        set(source.p.volume[t], 0.1f + 0.05f * (float) t);
        set(source.p.choke[t], 0.5f);
        set(source.p.eqBands[3].freq[t], 0.2f);
    }
    set(source.p.sendSlotVolume[2], 0.3f);
    set(source.p.lfoTrack[7], 1.0f);

    juce::XmlElement root("ProjectState");
    writeInstrumentSnapshots(root, source.p, 3);
    writeGlobalFX(*root.createNewChildElement("GlobalFX"), source.p);
    writeLfos(root, source.p);
    // Without a name nothing is written, even though the other two fields are filled.
    writeKitInfo(root, { "", true, "<KorvantaKit/>" });
    EXPECT_EQ(firstChildNamed(root, "KitInfo"), nullptr);
    // A kit text that is not XML still leaves the KitInfo with its name, just without a child for
    // the kit.
    writeKitInfo(root, { "Kit", false, "not xml <" });
    ASSERT_NE(firstChildNamed(root, "KitInfo"), nullptr);
    EXPECT_EQ(firstChildNamed(root, "KitInfo")->getNumChildElements(), 0);
    EXPECT_EQ(firstChildNamed(root, "InstrumentSnapshots")->getIntAttribute("selectedInstrument"), 3);
    // The parameter holds choice 12, and the stored track is one less, the reverse of the step
    // made on reading. Array index 7 is LFO 8 in the attribute names.
    EXPECT_EQ(firstChildNamed(root, "LFOs")->getIntAttribute("lfo8Track"), 11);

    ParameterSet target;
    readInstrumentSnapshots(root, target.p);
    readGlobalFX(firstChildNamed(root, "GlobalFX"), target.p);
    readLfos(root, target.p);
    for (size_t t = 0; t < (size_t) kNumTracks; ++t)
    {
        EXPECT_NEAR(target.p.volume[t]->get(), source.p.volume[t]->get(), 1e-5f) << t;
        EXPECT_EQ(target.p.choke[t]->getIndex(), source.p.choke[t]->getIndex()) << t;
        EXPECT_NEAR(target.p.eqBands[3].freq[t]->get(), source.p.eqBands[3].freq[t]->get(), 1e-2f) << t;
    }
    EXPECT_NEAR(target.p.sendSlotVolume[2]->get(), source.p.sendSlotVolume[2]->get(), 1e-4f);
    // Makes sure the source really had left 0, as otherwise the comparison before it would pass
    // with nothing stored.
    EXPECT_NE(source.p.sendSlotVolume[2]->get(), 0.0f);
    EXPECT_EQ(target.p.lfoTrack[7]->getIndex(), 12);
}

// Two kits that differ just in name, order or line breaks give the same text and so compare as
// equal. The name and order are dropped from the outer element alone: a track's own name is part
// of the content and stays.
TEST(ExtraState, KitComparisonTextDropsNameAndOrderOnOneLine)
{
    auto kit = parse("<KorvantaKit name=\"A\" order=\"4\" version=\"2\">\n  <Track index=\"0\" name=\"kept\"/>\n"
                     "</KorvantaKit>");
    EXPECT_EQ(kitComparisonText(*kit), "<KorvantaKit version=\"2\"><Track index=\"0\" name=\"kept\"/></KorvantaKit>");
    // The text is made without changing the kit passed in, which still has its name afterwards.
    EXPECT_TRUE(kit->hasAttribute("name"));
}
} // namespace quillon::test

#include <gtest/gtest.h>

#include "kits/import/AbletonDrumRackReader.h"
#include "kits/import/AbletonXml.h"
#include "kits/import/ParseError.h"
#include "model/Paths.h"
#include "support/PresetFixtures.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

namespace quillon::test
{
namespace
{
using kitimport::ParseError;
using kitimport::Zone;

std::string value(const char* tag, const std::string& v) { return std::string("<") + tag + " Value=\"" + v + "\"/>"; }

std::string fileRef(const std::string& path, const std::string& dirs = {}, const std::string& name = {},
                    const std::string& pack = {})
{
    std::string relative = "<RelativePath>";
    for (const auto& dir : juce::StringArray::fromTokens(dirs, "/", ""))
        if (dir.isNotEmpty())
            relative += "<RelativePathElement Dir=\"" + dir.toStdString() + "\"/>";
    relative += "</RelativePath>";
    return "<FileRef>" + value("Path", path) + relative + value("Name", name) + value("LivePackName", pack)
           + "</FileRef>";
}

std::string pad(int receivingNote, const std::string& name, const std::string& body, double mixerGain = 1.0,
                int choke = 0)
{
    return "<DrumBranchPreset>" + value("Name", name) + "<ZoneSettings>"
           + value("ReceivingNote", std::to_string(receivingNote)) + value("ChokeGroup", std::to_string(choke))
           + "</ZoneSettings>" + body
           + "<MixerPreset><AbletonDevicePreset><Device><AudioBranchMixerDevice>"
             "<Volume><Manual Value=\""
           + std::to_string(mixerGain)
           + "\"/></Volume>"
             "</AudioBranchMixerDevice></Device></AbletonDevicePreset></MixerPreset></DrumBranchPreset>\n";
}

std::string drumCell(const std::string& ref, const std::string& settings)
{
    return "<DevicePresets><AbletonDevicePreset><Device><DrumCell>" + settings + "<SampleRef>" + ref
           + "</SampleRef></DrumCell></Device></AbletonDevicePreset></DevicePresets>";
}

std::string samplePart(const std::string& name, const std::string& ref, int velMin, int velMax,
                       const std::string& start, const std::string& end)
{
    return "<MultiSamplePart>" + value("Name", name) + "<SampleRef>" + ref + "</SampleRef><VelocityRange>"
           + value("Min", std::to_string(velMin)) + value("Max", std::to_string(velMax)) + "</VelocityRange>"
           + value("SampleStart", start) + value("SampleEnd", end) + "</MultiSamplePart>";
}

class AbletonDrumRackReaderTest : public ::testing::Test
{
protected:
    juce::File home() const { return paths::userHomeFolder(); }

    static bool writeSample(const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        return writeSineWav(file, 44100.0, 1, 100);
    }

    std::vector<Zone> read(const std::string& pads, const juce::File& preset)
    {
        EXPECT_TRUE(writeBytes(preset, gzipped(drumRackXml(pads))));
        kitimport::JobContext context;
        context.progress = [this](const juce::String& text) { progress.add(text); };
        return kitimport::parseAbletonDrumRack(preset, context);
    }

    std::vector<Zone> read(const std::string& pads) { return read(pads, presetFile()); }

    juce::File presetFile() const { return home().getChildFile("Music/Racks/Kit/rack.adg"); }

    std::string failure(const std::string& bytes)
    {
        writeBytes(presetFile(), bytes);
        kitimport::JobContext context;
        return parseFailure([&] { kitimport::parseAbletonDrumRack(presetFile(), context); });
    }

    TemporaryUserFolder folder;
    juce::StringArray progress;
};
} // namespace

TEST_F(AbletonDrumRackReaderTest, DrumSamplerPad)
{
    const auto sample = home().getChildFile("Music/Racks/Kit/Samples/Snare 808.wav");
    ASSERT_TRUE(writeSample(sample));
    const auto cell = drumCell(fileRef(sample.getFullPathName().toStdString()),
                               value("Volume", "-3") + value("Pan", "0.25") + value("Voice_Transpose", "-2")
                                   + value("Voice_Detune", "50") + value("Voice_PlaybackStart", "0.25")
                                   + value("Voice_PlaybackLength", "0.9"));
    const auto zones = read(pad(92, "", cell, 0.5, 3));
    ASSERT_EQ(zones.size(), 1u);
    const auto& z = zones[0];
    EXPECT_EQ(z.keyLow, 36);
    EXPECT_EQ(z.keyHigh, 36);
    EXPECT_EQ(z.rootKey, 36);
    EXPECT_DOUBLE_EQ(z.keyTrack, 0.0);
    EXPECT_EQ(z.name, "Snare 808") << "named from the file when the pad has no name";
    EXPECT_NEAR(z.volumeDb, -9.0206, 1e-3);
    EXPECT_DOUBLE_EQ(z.pan, 0.25);
    EXPECT_DOUBLE_EQ(z.pitchSemitones, -1.5);
    EXPECT_DOUBLE_EQ(z.startNorm, 0.25);
    EXPECT_DOUBLE_EQ(z.endNorm, 1.0);
    EXPECT_EQ(z.chokeGroup, 3);
    EXPECT_EQ(z.foundPath, sample.getFullPathName());
    EXPECT_EQ(z.absolutePath, "");
    EXPECT_EQ(progress, juce::StringArray("Finding the samples: pad 1 of 1"));
}

TEST_F(AbletonDrumRackReaderTest, DrumSamplerDefaultsSilentMixerAndHiddenNames)
{
    const auto cell = drumCell(fileRef("/nowhere/.hidden"), value("Volume", "-3"));
    const auto zones = read(pad(92, "", cell, 0.0) + pad(91, "Named", drumCell(fileRef("/nowhere/x.wav"), "")));
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_DOUBLE_EQ(zones[0].volumeDb, -63.0);
    EXPECT_EQ(zones[0].name, ".hidden");
    EXPECT_DOUBLE_EQ(zones[0].startNorm, -1.0) << "start 0 and length 1 leave the region unset";
    EXPECT_DOUBLE_EQ(zones[0].endNorm, -1.0);
    EXPECT_EQ(zones[0].foundPath, "");
    EXPECT_EQ(zones[1].name, "Named");
    EXPECT_EQ(zones[1].keyLow, 37);
}

TEST_F(AbletonDrumRackReaderTest, SamplePartsTakeTheDeviceSettings)
{
    const auto device = "<OriginalSimpler><VolumeAndPan>" + value("Volume", "-6") + value("Panorama", "-0.5")
                        + "</VolumeAndPan><Pitch>" + value("TransposeKey", "3") + value("TransposeFine", "-25")
                        + "</Pitch><Player>" + value("Reverse", "true") + "</Player></OriginalSimpler>";
    const auto parts = samplePart("Soft", fileRef("/none/a.wav"), 0, 63, "10", "44099")
                       + samplePart("Hard", fileRef("/none/b.wav"), 64, 127, "", "0");
    const auto zones =
        read(pad(90, "", device + parts, 0.5) + pad(89, "Bare", samplePart("", fileRef("/none/c.wav"), 0, 127, "0", ""))
             + pad(88, "Empty", ""));
    ASSERT_EQ(zones.size(), 4u);
    EXPECT_EQ(zones[0].name, "Soft");
    EXPECT_EQ(zones[0].velocityHigh, 63);
    EXPECT_EQ(zones[0].startFrame, 10);
    EXPECT_EQ(zones[0].endFrame, 44100);
    EXPECT_NEAR(zones[0].volumeDb, -6.0 - 6.0206, 1e-3);
    EXPECT_DOUBLE_EQ(zones[0].pan, -0.5);
    EXPECT_DOUBLE_EQ(zones[0].pitchSemitones, 2.75);
    EXPECT_TRUE(zones[0].reverse);
    EXPECT_EQ(zones[1].name, "Hard");
    EXPECT_EQ(zones[1].velocityLow, 64);
    EXPECT_EQ(zones[1].endFrame, -1);
    EXPECT_EQ(zones[2].name, "Bare");
    EXPECT_DOUBLE_EQ(zones[2].volumeDb, 0.0) << "without a device the mixer level is not applied";
    EXPECT_FALSE(zones[2].reverse);
    EXPECT_TRUE(zones[3].unplayable);
    EXPECT_EQ(zones[3].name, "Empty");
}

TEST_F(AbletonDrumRackReaderTest, NestedRacksLowerCaseTagsAndPadsWithoutNotes)
{
    const auto inner = pad(80, "Inner", drumCell(fileRef("/x/inner.wav"), ""));
    const auto outer = "<DrumBranchPreset>" + value("Name", "Outer") + "<ZoneSettings>" + value("ReceivingNote", "92")
                       + "</ZoneSettings><BranchPresets>" + inner + "</BranchPresets></DrumBranchPreset>";
    const auto lower =
        "<drumbranchpreset><name value=\"lower\"/><zonesettings><receivingnote Value=\"70\"/></zonesettings>"
        "<drumcell><sampleref><fileref><path Value=\"/x/l.wav\"/></fileref></sampleref></drumcell></drumbranchpreset>";
    const auto noNote = "<DrumBranchPreset>" + value("Name", "NoNote") + "</DrumBranchPreset>";
    const auto zones = read(outer + lower + noNote);
    ASSERT_EQ(zones.size(), 3u);
    EXPECT_EQ(zones[0].name, "Outer") << "the enclosing pad takes the first cell inside it";
    EXPECT_EQ(zones[0].fileName, "inner.wav");
    EXPECT_EQ(zones[1].name, "Inner");
    EXPECT_EQ(zones[1].keyLow, 48);
    EXPECT_EQ(zones[2].name, "l") << "an attribute spelt value is not Value, so the name comes from the file";
    EXPECT_EQ(zones[2].keyLow, 58);
    EXPECT_EQ(zones[2].fileName, "l.wav");
}

TEST_F(AbletonDrumRackReaderTest, RelativePathsAndTheSearchByName)
{
    const auto kick = home().getChildFile("Music/Racks/Samples/Drums/kick.WAV");
    ASSERT_TRUE(writeSample(kick));
    const auto packed = home().getChildFile("Music/Ableton/Factory Packs/Core Pack/Loops/hat.wav");
    ASSERT_TRUE(writeSample(packed));
    const auto byName = home().getChildFile("Music/Racks/Kit/deep/down/clap.wav");
    ASSERT_TRUE(writeSample(byName));

    const auto zones = read(pad(92, "A", drumCell(fileRef("/Users/x/kick.wav", "Samples/Drums", "kick.wav"), ""))
                            + pad(91, "B", drumCell(fileRef("", "Loops", "hat.wav", "Core Pack"), ""))
                            + pad(90, "C", drumCell(fileRef("", "Samples", ""), ""))
                            + pad(89, "D", drumCell(fileRef("/Users/other/clap.wav"), ""))
                            + pad(88, "E", drumCell(fileRef("", "Gone", "gone.wav"), "")));
    ASSERT_EQ(zones.size(), 5u);
    EXPECT_EQ(zones[0].samplePath, "/Users/x/kick.wav");
    EXPECT_EQ(zones[0].foundPath, kick.getFullPathName()) << "found under an ancestor in another letter case";
    EXPECT_EQ(zones[1].samplePath, "Loops/hat.wav");
    EXPECT_EQ(zones[1].foundPath, packed.getFullPathName());
    EXPECT_EQ(zones[2].samplePath, "");
    EXPECT_EQ(zones[2].foundPath, "") << "an empty name searches by an empty name, which finds nothing";
    EXPECT_EQ(zones[3].samplePath, "/Users/other/clap.wav");
    EXPECT_EQ(zones[3].foundPath, byName.getFullPathName());
    EXPECT_EQ(zones[4].foundPath, "") << "left for the job's search";
}

TEST_F(AbletonDrumRackReaderTest, Failures)
{
    EXPECT_EQ(failure(gzipped("<Ableton><GroupDevicePreset/></Ableton>")), "not a drum rack");
    EXPECT_EQ(failure(drumRackXml(pad(36, "plain", ""))), "not an Ableton preset") << "not gzip";
    EXPECT_EQ(failure(gzipped("")), "not an Ableton preset");
    EXPECT_EQ(failure(gzipped("just text")), "not an Ableton preset");
    const auto whole = gzipped(drumRackXml(pad(36, "p", "")));
    EXPECT_EQ(failure(whole.substr(0, whole.size() / 2)), "not an Ableton preset") << "truncated";
    // The parser never ended on these: the import thread spun on after Cancel until the host exited.
    EXPECT_EQ(failure(gzipped("<KorvantaKit><?a?>b</KorvantaKit>")), "has a processing instruction");
    EXPECT_EQ(failure(gzipped(drumRackXml(pad(36, "p", "<?a?>b")))), "has a processing instruction");

    kitimport::JobContext context;
    EXPECT_EQ(
        parseFailure([&] { kitimport::parseAbletonDrumRack(folder.root().getChildFile("missing.adg"), context); }),
        "could not be opened");
}

TEST(AbletonXml, ValuesAndDescendants)
{
    const auto xml = kitimport::parseOutsideXml("<Root><A Value=\"\"><Manual Value=\"m\"/></A><B><Manual "
                                                "Value=\"m\"/></B><C/><x><a Value=\"deep\"/></x></Root>");
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(kitimport::elementValue(kitimport::childOf(xml.get(), "A"), "d"), "d")
        << "an empty Value wins over Manual";
    EXPECT_EQ(kitimport::elementValue(kitimport::childOf(xml.get(), "B")), "m");
    EXPECT_EQ(kitimport::elementValue(kitimport::childOf(xml.get(), "C"), "d"), "d");
    EXPECT_EQ(kitimport::elementValue(nullptr, "d"), "d");
    EXPECT_EQ(kitimport::findAllDescendants(*xml, "a").size(), 2u);
    EXPECT_EQ(kitimport::findFirstDescendant(*xml, "MANUAL")->getStringAttribute("Value"), "m");
    EXPECT_EQ(kitimport::findFirstDescendant(*xml, "none"), nullptr);
}

TEST(AbletonXml, RefusesWhatTheParserShouldNotSee)
{
    struct Case
    {
        std::string text;
        const char* error;
    };
    std::string deep, wide = "<r>";
    for (int i = 0; i < 300; ++i)
        deep += "<d>";
    for (std::size_t i = 0; i <= kitimport::maxXmlElements; ++i)
        wide += "<e/>";
    const Case cases[] = {
        { "<!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]><r>&b;</r>", "has a DOCTYPE" },
        { "<?xml version=\"1.0\"?><!doctype r><r/>", "has a DOCTYPE" },
        { deep, "nested too deeply" },
        { wide + "</r>", "too many elements" },
        { "<KorvantaKit><?a?>b</KorvantaKit>", "has a processing instruction" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseFailure([&] { kitimport::parseOutsideXml(c.text); }), c.error);
    EXPECT_NE(kitimport::parseOutsideXml("<r a=\"x > y\"><!-- <d><d> --><![CDATA[<d>]]></r>"), nullptr);
}

TEST(AbletonXml, GunzipCapsTheOutput)
{
    const std::string zeros(1 << 20, '\0');
    const auto bomb = gzipped(zeros);
    EXPECT_EQ(kitimport::gunzip(bomb, 1 << 20), zeros);
    EXPECT_EQ(parseFailure([&] { kitimport::gunzip(bomb, (1 << 20) - 1); }), "larger than 64 MB when unpacked");
}
} // namespace quillon::test

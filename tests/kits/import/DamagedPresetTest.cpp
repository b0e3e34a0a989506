#include <chrono>
#include <filesystem>
#include <random>

#include <gtest/gtest.h>

#include "kits/import/AbletonDrumRackReader.h"
#include "kits/import/ExsReader.h"
#include "kits/import/ParseError.h"
#include "kits/import/PresetBytes.h"
#include "kits/import/SfzReader.h"
#include "model/Paths.h"
#include "support/PresetFixtures.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
namespace
{
using kitimport::ParseError;
using kitimport::Zone;

enum class Kind
{
    exs,
    sfz,
    adg
};

struct Outcome
{
    bool threw = false;
    std::string message;
};

// Reads one file with the reader of its kind; anything but a return or a ParseError fails the test.
Outcome readAs(Kind kind, const juce::File& file)
{
    Outcome outcome;
    try
    {
        std::vector<Zone> zones;
        kitimport::JobContext context;
        switch (kind)
        {
            case Kind::exs: kitimport::readExsZones(file, zones); break;
            case Kind::sfz: kitimport::readSfzZones(file, zones); break;
            case Kind::adg: zones = kitimport::parseAbletonDrumRack(file, context); break;
        }
    }
    catch (const ParseError& error)
    {
        outcome.threw = true;
        outcome.message = error.message;
    }
    catch (const std::exception& error)
    {
        ADD_FAILURE() << "a reader let through: " << error.what();
    }
    return outcome;
}

std::string damaged(std::string bytes, std::mt19937& random)
{
    auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(random); };
    const auto edits = 1 + pick(7);
    for (std::size_t e = 0; e < edits && ! bytes.empty(); ++e)
    {
        switch (pick(4))
        {
            case 0: bytes[pick(bytes.size() - 1)] = static_cast<char>(pick(255)); break;
            case 1: bytes.resize(pick(bytes.size())); break;
            case 2: bytes.insert(pick(bytes.size()), std::string(1 + pick(16), static_cast<char>(pick(255)))); break;
            case 3: bytes.erase(pick(bytes.size() - 1), 1 + pick(32)); break;
            default: bytes[pick(bytes.size() - 1)] ^= static_cast<char>(1 << pick(7)); break;
        }
    }
    return bytes;
}

std::string exsFixture()
{
    ExsWriter::ZoneChunk kick, snare;
    kick.lowKey = kick.highKey = 36;
    snare.lowKey = snare.highKey = 38;
    snare.sample = 1;
    snare.group = 0;
    snare.flags = 0x0e;
    return ExsWriter()
        .zone(kick)
        .zone(snare)
        .group(-3, 1)
        .sample("k.wav", "/S", "k.wav")
        .sample("s.wav", "S", "")
        .bytes();
}

std::string sfzFixture()
{
    return "// kit\n#define $DIR Drums\n<control> default_path=Samples/\n<global> volume=-3\n<group> lovel=0 hivel=100 "
           "off_by=1 group=2\n"
           "<region> sample=$DIR/kick 01.wav key=c1 end=999\n<region> sample=$DIR/snare.wav lokey=d1 hikey=e1 "
           "pitch_keycenter=d#1 "
           "tune=-20 pan=30 trigger=attack direction=reverse\n";
}

std::string rackXml()
{
    return drumRackXml(
        "<DrumBranchPreset><Name Value=\"Kick\"/><ZoneSettings><ReceivingNote Value=\"92\"/></ZoneSettings>"
        "<DrumCell><Volume Value=\"-3\"/><SampleRef><FileRef><Path Value=\"/x/k.wav\"/><RelativePath>"
        "<RelativePathElement Dir=\"S\"/></RelativePath><Name Value=\"k.wav\"/></FileRef></SampleRef></DrumCell>"
        "<MixerPreset><AudioBranchMixerDevice><Volume><Manual "
        "Value=\"0.5\"/></Volume></AudioBranchMixerDevice></MixerPreset>"
        "</DrumBranchPreset><DrumBranchPreset><ZoneSettings><ReceivingNote Value=\"91\"/></ZoneSettings>"
        "<OriginalSimpler><Player><Reverse Value=\"true\"/></Player></OriginalSimpler><MultiSamplePart><Name "
        "Value=\"s\"/>"
        "<SampleRef><FileRef><Path Value=\"/x/s.wav\"/></FileRef></SampleRef><SampleEnd "
        "Value=\"99\"/></MultiSamplePart>"
        "</DrumBranchPreset>");
}

class DamagedPresetTest : public ::testing::Test
{
protected:
    // Below the fake home, so a search by name never walks the machine's own folders.
    juce::File file(const char* name) const
    {
        return paths::userHomeFolder().getChildFile("presets/kit").getChildFile(name);
    }

    TemporaryUserFolder folder;
};
} // namespace

TEST_F(DamagedPresetTest, ThousandsOfDamagedFilesPerReaderNeverCrash)
{
    struct Case
    {
        Kind kind;
        const char* name;
        std::string fixture;
        bool compressText;
    };
    const Case cases[] = {
        { Kind::exs, "kit.exs", exsFixture(), false },
        { Kind::sfz, "kit.sfz", sfzFixture(), false },
        { Kind::adg, "kit.adg", gzipped(rackXml()), false },
        { Kind::adg, "text.adg", rackXml(), true }, // damage the XML itself, then compress it whole
    };
    std::mt19937 random(20261216);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto target = file(c.name);
        ASSERT_TRUE(
            writeBytes(target, c.fixture.empty() ? std::string() : (c.compressText ? gzipped(c.fixture) : c.fixture)));
        EXPECT_FALSE(readAs(c.kind, target).threw) << "the undamaged fixture reads";

        int threw = 0;
        for (int i = 0; i < 3000; ++i)
        {
            const auto bytes = damaged(c.fixture, random);
            ASSERT_TRUE(writeBytes(target, c.compressText ? gzipped(bytes) : bytes));
            const auto outcome = readAs(c.kind, target);
            if (outcome.threw)
            {
                ++threw;
                EXPECT_FALSE(outcome.message.empty());
                EXPECT_LT(outcome.message.size(), 40u) << "a short reason";
            }
        }
        RecordProperty(std::string("threw_") + c.name, threw);
    }
}

TEST_F(DamagedPresetTest, RandomBytesAndTruncationsGiveShortReasons)
{
    std::mt19937 random(7);
    for (auto kind : { Kind::exs, Kind::adg })
        for (int i = 0; i < 200; ++i)
        {
            std::string bytes(std::uniform_int_distribution<std::size_t>(0, 4000)(random), '\0');
            for (auto& b : bytes)
                b = static_cast<char>(random());
            const auto target = file(kind == Kind::exs ? "random.exs" : "random.adg");
            ASSERT_TRUE(writeBytes(target, bytes));
            const auto outcome = readAs(kind, target);
            EXPECT_TRUE(outcome.threw);
        }

    const auto exs = exsFixture();
    const auto target = file("cut.exs");
    for (std::size_t length = 0; length < 84; ++length)
    {
        ASSERT_TRUE(writeBytes(target, exs.substr(0, length)));
        EXPECT_EQ(readAs(Kind::exs, target).message, "too short");
    }
    for (std::size_t length = 84; length <= exs.size(); ++length)
    {
        ASSERT_TRUE(writeBytes(target, exs.substr(0, length)));
        EXPECT_FALSE(readAs(Kind::exs, target).threw) << "a truncated last chunk is read as far as it goes";
    }
}

TEST_F(DamagedPresetTest, FilesPastTheCapsAreRefusedQuickly)
{
    const auto started = std::chrono::steady_clock::now();
    for (const auto& [kind, name] :
         { std::pair { Kind::exs, "big.exs" }, { Kind::sfz, "big.sfz" }, { Kind::adg, "big.adg" } })
    {
        const auto sparse = file(name);
        ASSERT_TRUE(writeBytes(sparse, "TBOS"));
        std::filesystem::resize_file(sparse.getFullPathName().toStdString(), kitimport::maxPresetBytes + 1);
        EXPECT_EQ(readAs(kind, sparse).message, "larger than 64 MB") << name;
    }

    const auto bomb = file("bomb.adg");
    ASSERT_TRUE(writeBytes(bomb, gzipped(std::string(kitimport::maxPresetBytes + 1024, ' '))));
    EXPECT_EQ(readAs(Kind::adg, bomb).message, "larger than 64 MB when unpacked");

    // Each define doubles the text the next, shorter one expands.
    std::string defines;
    std::string name = "$" + std::string(40, 'a');
    const auto use = name;
    for (; name.size() > 2; name.pop_back())
        defines += "#define " + name + " " + name.substr(0, name.size() - 1) + name.substr(0, name.size() - 1) + "\n";
    defines += "#define $a xxxxxxxx\n<region> sample=" + use + ".wav\n";
    const auto defineBomb = file("bomb.sfz");
    ASSERT_TRUE(writeBytes(defineBomb, defines));
    EXPECT_EQ(readAs(Kind::sfz, defineBomb).message, "too large after its defines");

    std::string manyZones;
    for (std::size_t i = 0; i <= kitimport::maxZones; ++i)
        manyZones += "<region>sample=a.wav\n";
    const auto crowded = file("crowded.sfz");
    ASSERT_TRUE(writeBytes(crowded, manyZones));
    EXPECT_EQ(readAs(Kind::sfz, crowded).message, "too many zones");

    RecordProperty("seconds",
                   static_cast<int>(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()));
}
} // namespace quillon::test

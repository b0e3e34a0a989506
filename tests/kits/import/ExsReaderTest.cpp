#include <gtest/gtest.h>

#include "kits/import/ExsReader.h"
#include "kits/import/ParseError.h"
#include "support/PresetFixtures.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
namespace
{
using kitimport::ParseError;
using kitimport::Zone;

class ExsReaderTest : public ::testing::Test
{
protected:
    std::vector<Zone> read(const std::string& bytes)
    {
        const auto file = folder.root().getChildFile("preset.exs");
        EXPECT_TRUE(writeBytes(file, bytes));
        std::vector<Zone> zones;
        kitimport::readExsZones(file, zones);
        return zones;
    }

    std::string failure(const std::string& bytes)
    {
        return parseFailure([&] { read(bytes); });
    }

    TemporaryUserFolder folder;
};

ExsWriter::ZoneChunk fullZone()
{
    ExsWriter::ZoneChunk z;
    z.name = "Snare Hard";
    z.flags = 0x08 | 0x04 | 0x02;
    z.rootKey = 38;
    z.lowKey = 37;
    z.highKey = 39;
    z.lowVelocity = 64;
    z.highVelocity = 120;
    z.fineCents = -50;
    z.coarse = 2;
    z.pan = -30;
    z.levelDb = -6;
    z.start = 100;
    z.end = 40000;
    z.group = 0;
    z.sample = 0;
    return z;
}

std::string fullInstrument(bool bigEndian)
{
    return ExsWriter(bigEndian)
        .zone(fullZone())
        .group(-3, 2)
        .sample("Snare.wav", "/Samples/Drums", "Snare.wav")
        .bytes();
}
} // namespace

TEST_F(ExsReaderTest, ReadsEveryFieldOfAZoneWithItsGroupAndSample)
{
    const auto zones = read(fullInstrument(false));
    ASSERT_EQ(zones.size(), 1u);
    const auto& z = zones[0];
    EXPECT_EQ(z.name, "Snare Hard");
    EXPECT_EQ(z.rootKey, 38);
    EXPECT_EQ(z.keyLow, 37);
    EXPECT_EQ(z.keyHigh, 39);
    EXPECT_EQ(z.velocityLow, 64);
    EXPECT_EQ(z.velocityHigh, 120);
    EXPECT_DOUBLE_EQ(z.pitchSemitones, 1.5);
    EXPECT_DOUBLE_EQ(z.pan, -0.3);
    EXPECT_DOUBLE_EQ(z.volumeDb, -9.0);
    EXPECT_EQ(z.chokeGroup, 2);
    EXPECT_DOUBLE_EQ(z.keyTrack, 0.0);
    EXPECT_TRUE(z.reverse);
    EXPECT_EQ(z.startFrame, 100);
    EXPECT_EQ(z.endFrame, 40000);
    EXPECT_EQ(z.samplePath, "/Samples/Drums/Snare.wav");
    EXPECT_EQ(z.absolutePath, "/Samples/Drums/Snare.wav");
    EXPECT_EQ(z.fileName, "Snare.wav");
    EXPECT_FALSE(z.unplayable);
}

TEST_F(ExsReaderTest, BigEndianTwinGivesTheSameZones)
{
    for (const auto* magic : { "SOBT", "SOBJ" })
    {
        SCOPED_TRACE(magic);
        const auto little = read(fullInstrument(false));
        const auto bigBytes = ExsWriter(true, magic)
                                  .zone(fullZone())
                                  .group(-3, 2)
                                  .sample("Snare.wav", "/Samples/Drums", "Snare.wav")
                                  .bytes();
        const auto big = read(bigBytes);
        ASSERT_EQ(big.size(), little.size());
        EXPECT_EQ(big[0].samplePath, little[0].samplePath);
        EXPECT_EQ(big[0].startFrame, little[0].startFrame);
        EXPECT_EQ(big[0].endFrame, little[0].endFrame);
        EXPECT_EQ(big[0].chokeGroup, little[0].chokeGroup);
        EXPECT_DOUBLE_EQ(big[0].volumeDb, little[0].volumeDb);
    }
}

TEST_F(ExsReaderTest, FieldCases)
{
    struct Case
    {
        const char* name;
        ExsWriter::ZoneChunk zone;
        double pan, pitch;
        int velocityLow, velocityHigh;
        juce::int64 endFrame;
        double keyTrack;
    };
    auto with = [](auto change) {
        ExsWriter::ZoneChunk z;
        change(z);
        return z;
    };
    const Case cases[] = {
        { "pan 120 clamps", with([](auto& z) { z.pan = 120; }), 1.0, 0.0, 0, 127, -1, 1.0 },
        { "pan -30", with([](auto& z) { z.pan = -30; }), -0.3, 0.0, 0, 127, -1, 1.0 },
        { "coarse 2 fine -50", with([](auto& z) { z.coarse = 2, z.fineCents = -50; }), 0.0, 1.5, 0, 127, -1, 1.0 },
        { "velocity without its flag", with([](auto& z) { z.lowVelocity = 10, z.highVelocity = 20; }), 0.0, 0.0, 0, 127,
          -1, 1.0 },
        { "negative end", with([](auto& z) { z.end = -5; }), 0.0, 0.0, 0, 127, -1, 1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto zones = read(ExsWriter().zone(c.zone).sample("a.wav", "", "a.wav").bytes());
        ASSERT_EQ(zones.size(), 1u);
        EXPECT_DOUBLE_EQ(zones[0].pan, c.pan);
        EXPECT_DOUBLE_EQ(zones[0].pitchSemitones, c.pitch);
        EXPECT_EQ(zones[0].velocityLow, c.velocityLow);
        EXPECT_EQ(zones[0].velocityHigh, c.velocityHigh);
        EXPECT_EQ(zones[0].endFrame, c.endFrame);
        EXPECT_DOUBLE_EQ(zones[0].keyTrack, c.keyTrack);
        EXPECT_FALSE(zones[0].reverse);
    }
}

TEST_F(ExsReaderTest, SampleFolderFormsAndMissingReferences)
{
    ExsWriter::ZoneChunk first, second, third, fourth;
    second.sample = 1;
    third.sample = 5; // no such sample chunk
    fourth.sample = 2;
    fourth.group = 7; // no such group: the zone keeps its own level
    fourth.levelDb = -2;
    const auto zones = read(ExsWriter()
                                .zone(first)
                                .zone(second)
                                .zone(third)
                                .zone(fourth)
                                .sample("Kick.wav", "/Samples/Drums", "Kick.wav")
                                .sample("Kick.wav", "Drums", "Kick.wav")
                                .sample("FromName.wav", "", "")
                                .bytes());
    ASSERT_EQ(zones.size(), 4u);
    EXPECT_EQ(zones[0].samplePath, "/Samples/Drums/Kick.wav");
    EXPECT_EQ(zones[0].absolutePath, "/Samples/Drums/Kick.wav");
    EXPECT_EQ(zones[1].samplePath, "Drums/Kick.wav");
    EXPECT_EQ(zones[1].absolutePath, "");
    EXPECT_TRUE(zones[2].unplayable);
    EXPECT_EQ(zones[3].fileName, "FromName.wav") << "an empty file name falls back to the chunk's name";
    EXPECT_EQ(zones[3].samplePath, "FromName.wav");
    EXPECT_DOUBLE_EQ(zones[3].volumeDb, -2.0);
    EXPECT_EQ(zones[3].chokeGroup, 0);
}

TEST_F(ExsReaderTest, ChunkGrid)
{
    EXPECT_EQ(failure(std::string(83, 'x')), "too short");
    EXPECT_EQ(failure(std::string(200, 'x')), "not an EXS file");

    auto header = ExsWriter().chunk(7, 0, "").bytes();
    EXPECT_EQ(header.size(), 84u);
    EXPECT_TRUE(read(header).empty()) << "84 bytes with a valid magic hold no zones";

    const auto lost = ExsWriter().chunk(7, 0, "").bytes() + ExsWriter(false, "XXXX").chunk(1, 0, "").bytes();
    EXPECT_EQ(failure(lost), "lost the chunk grid");

    // Bit 7 of the kind clears bit 15 of the size: 32784 is read as 16 bytes, so the zone chunk
    // is too short and the next chunk starts right after those 16 bytes.
    ExsWriter::ZoneChunk after;
    after.name = "After";
    const auto masked =
        ExsWriter().chunk(0x81, 32784, std::string(16, '\0')).zone(after).sample("a.wav", "", "a.wav").bytes();
    const auto zones = read(masked);
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0].name, "After");

    // A size near 4 GB takes the data up to the end of the file and ends the walk, rather than
    // wrapping back into the file.
    const auto huge = read(ExsWriter().chunk(1, 0xffffffffu, std::string(96, '\0')).bytes());
    ASSERT_EQ(huge.size(), 1u);
    EXPECT_TRUE(huge[0].unplayable);

    EXPECT_EQ(failure(""), "too short");
}

TEST_F(ExsReaderTest, MissingFileAndFolderCannotBeOpened)
{
    std::vector<Zone> zones;
    for (const auto& file : { folder.root().getChildFile("none.exs"), folder.root() })
        EXPECT_EQ(parseFailure([&] { kitimport::readExsZones(file, zones); }), "could not be opened");
}

TEST(ExsResolvePath, Normalises)
{
    struct Case
    {
        const char* base;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        { "/a/b", "../c/./d.wav", "/a/c/d.wav" },
        { "/any", "/x//y/../z", "/x/z" },
        { "/a", "../../..", "" },
        { "", "", "" },
        { "rel", "k.wav", "/rel/k.wav" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(kitimport::resolvePath(c.base, c.path), c.expected) << c.base << " + " << c.path;
}
} // namespace quillon::test

/*
 * Checks how the text of an SFZ preset becomes a list of zones. Each text is written to the same
 * file in a temporary folder and read back through the real reader, so relative sample paths
 * resolve against a known kit folder. Opcodes gather under nested headers, and a region takes what
 * it doesn't set itself from the levels above. Bad numbers fall back to a default, while bad note
 * names and includes stop the read with an error. The small text helpers are also tested directly.
 */
#include <climits>

#include <gtest/gtest.h>

#include "kits/import/ParseError.h"
#include "kits/import/SfzReader.h"
#include "support/PresetFixtures.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
namespace
{
using kitimport::ParseError;
using kitimport::Zone;

class SfzReaderTest : public ::testing::Test
{
protected:
    // Overwrites the one kit file each time, so a test can read several texts in turn. The space
    // in the folder name runs through every absolute path built from it.
    juce::File write(const std::string& text)
    {
        const auto file = folder.root().getChildFile("kits/My Kit/kit.sfz");
        EXPECT_TRUE(writeBytes(file, text));
        return file;
    }

    std::vector<Zone> read(const std::string& text)
    {
        std::vector<Zone> zones;
        kitimport::readSfzZones(write(text), zones);
        return zones;
    }

    // Gives the message of the parse error, or "no error" when the text reads without one.
    std::string failure(const std::string& text)
    {
        return parseFailure([&] { read(text); });
    }

    juce::String base() const { return folder.root().getChildFile("kits/My Kit").getFullPathName(); }

    TemporaryUserFolder folder;
};
} // namespace

TEST_F(SfzReaderTest, RegionWithSpacesInTheFileName)
{
    // Values aren't quoted, so a sample name can't end at its first space. It runs until the next
    // opcode, here up to " lokey=".
    const auto zones = read("<region> sample=kick 01.wav lokey=36 hikey=36");
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0].fileName, "kick 01.wav");
    EXPECT_EQ(zones[0].samplePath, "kick 01.wav");
    EXPECT_EQ(zones[0].name, "kick 01");
    EXPECT_EQ(zones[0].absolutePath, base() + "/kick 01.wav");
    EXPECT_EQ(zones[0].keyLow, 36);
    EXPECT_EQ(zones[0].keyHigh, 36);
}

TEST_F(SfzReaderTest, LevelsInheritAndOverride)
{
    // The second region replaces hivel for itself but still gets lovel=0 from the group, and the
    // first region keeps the group's 100.
    auto zones = read("<group> lovel=0 hivel=100 <region> sample=a.wav <region> sample=b.wav hivel=127");
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0].velocityHigh, 100);
    EXPECT_EQ(zones[1].velocityLow, 0);
    EXPECT_EQ(zones[1].velocityHigh, 127);

    // The nearest level replaces the outer one. Adding them would give -9 here.
    zones = read("<global> volume=-6 <group> volume=-3 <region> sample=a.wav");
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_DOUBLE_EQ(zones[0].volumeDb, -3.0);

    // A new global header starts the hierarchy afresh, so the earlier group's volume is gone. Pan
    // is scaled from percent, 50 becoming 0.5.
    zones = read("<group> volume=-3 <global> pan=50 <region> sample=a.wav");
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_DOUBLE_EQ(zones[0].volumeDb, 0.0) << "a global header clears the group";
    EXPECT_DOUBLE_EQ(zones[0].pan, 0.5);

    // The default path goes into absolutePath only, while samplePath keeps what the region wrote.
    // Backslashes become forward slashes in both.
    zones = read("<control> default_path=Samples\\Drums\\ <region> sample=sub\\k.wav <region> volume=-1");
    ASSERT_EQ(zones.size(), 1u) << "a region without a sample gives no zone";
    EXPECT_EQ(zones[0].samplePath, "sub/k.wav");
    EXPECT_EQ(zones[0].absolutePath, base() + "/Samples/Drums/sub/k.wav");

    zones = read("<curve> sample=x.wav <region> sample=y.wav");
    ASSERT_EQ(zones.size(), 1u) << "opcodes under an unknown header are ignored";
    EXPECT_EQ(zones[0].fileName, "y.wav");
}

TEST_F(SfzReaderTest, CommentsDefinesAndIncludes)
{
    auto zones = read("#define $KIT drums\n<region> sample=$KIT/a.wav");
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0].samplePath, "drums/a.wav");

    // Replacing $K first would turn the name into "xIT.wav", so the order can't simply follow the
    // defines in the text.
    zones = read("#define $K x\n#define $KIT y\n<region> sample=$KIT.wav");
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0].samplePath, "y.wav") << "the longer name is replaced first";

    // A define whose name lacks the "$" is not applied, and the word stays as written.
    zones = read("#define NOPE z\n<region> sample=NOPE.wav");
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0].samplePath, "NOPE.wav");

    // A comment ends with its line, not with the region, so lokey on the next line still applies.
    // The blank before the comment is trimmed off the sample name.
    zones = read("<region> sample=a.wav // volume=-20\n lokey=30 // tail");
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0].samplePath, "a.wav");
    EXPECT_DOUBLE_EQ(zones[0].volumeDb, 0.0);
    EXPECT_EQ(zones[0].keyLow, 30);

    EXPECT_EQ(failure("<region> sample=a.wav\n#include \"other.sfz\""), "#include is not supported");
    // Comments have to be removed before includes are looked for, or this disabled line would
    // reject the whole preset.
    EXPECT_EQ(failure("// #include \"other.sfz\"\n<region> sample=a.wav"), "no error");
}

TEST_F(SfzReaderTest, OpcodeCases)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool unplayable;
        int keyLow, keyHigh, rootKey;
        juce::int64 endFrame;
        int chokeGroup;
    };
    // Generated sounds and release triggers still yield a zone, only marked unplayable. key sets
    // low, high and root together, and c4 is 60, so c#4 gives 61 for all three. Crossed bounds
    // such as db4 to c-1 stay 61 and 0 without being swapped. end names the last frame played, so
    // 999 is stored as 1000, while end=0 leaves -1, the same as no end at all. A group number
    // becomes a choke group only when off_by is present.
    const Case cases[] = {
        { "generated sound", "<region> sample=*sine", true, 0, 127, 60, -1, 0 },
        { "release trigger", "<region> sample=a.wav trigger=release", true, 0, 127, 60, -1, 0 },
        { "attack trigger", "<region> sample=a.wav trigger=Attack", false, 0, 127, 60, -1, 0 },
        { "c#4", "<region> sample=a.wav key=c#4", false, 61, 61, 61, -1, 0 },
        { "db4 and c-1", "<region> sample=a.wav lokey=db4 hikey=c-1", false, 61, 0, 60, -1, 0 },
        { "keycenter sample", "<region> sample=a.wav key=40 pitch_keycenter=SAMPLE", false, 40, 40, 40, -1, 0 },
        { "end 999", "<region> sample=a.wav end=999", false, 0, 127, 60, 1000, 0 },
        { "end 0", "<region> sample=a.wav end=0", false, 0, 127, 60, -1, 0 },
        { "off_by with group", "<region> sample=a.wav off_by=2 group=5", false, 0, 127, 60, -1, 5 },
        { "group alone", "<region> sample=a.wav group=5", false, 0, 127, 60, -1, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto zones = read(c.text);
        ASSERT_EQ(zones.size(), 1u);
        EXPECT_EQ(zones[0].unplayable, c.unplayable);
        EXPECT_EQ(zones[0].keyLow, c.keyLow);
        EXPECT_EQ(zones[0].keyHigh, c.keyHigh);
        EXPECT_EQ(zones[0].rootKey, c.rootKey);
        EXPECT_EQ(zones[0].endFrame, c.endFrame);
        EXPECT_EQ(zones[0].chokeGroup, c.chokeGroup);
    }

    // Transpose counts semitones and pitch counts cents, so 2 + 30 / 100 gives 2.3. Pan -250
    // scales to -2.5 and is held at -1, and the unreadable volume falls back to 0.
    const auto zones = read("<region> sample=a.wav transpose=2 pitch=30 pitch_keytrack=0 direction=reverse "
                            "offset=10 seq_position=2 pan=-250 volume=oops");
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_DOUBLE_EQ(zones[0].pitchSemitones, 2.3);
    EXPECT_DOUBLE_EQ(zones[0].keyTrack, 0.0);
    EXPECT_TRUE(zones[0].reverse);
    EXPECT_EQ(zones[0].startFrame, 10);
    EXPECT_EQ(zones[0].sequencePosition, 2);
    EXPECT_DOUBLE_EQ(zones[0].pan, -1.0);
    EXPECT_DOUBLE_EQ(zones[0].volumeDb, 0.0);

    // With both present only tune counts: -10 / 100 is -0.1, where a sum would have given 0.2.
    EXPECT_DOUBLE_EQ(read("<region> sample=a.wav tune=-10 pitch=30")[0].pitchSemitones, -0.1) << "tune wins over pitch";
}

TEST_F(SfzReaderTest, NoteNames)
{
    EXPECT_EQ(kitimport::parseNoteName("c#4"), 61);
    EXPECT_EQ(kitimport::parseNoteName(" C4 "), 60);
    EXPECT_EQ(kitimport::parseNoteName("36"), 36);
    // Text that starts like a number is read as one, so a lone sign gives 0 and not a note error.
    EXPECT_EQ(kitimport::parseNoteName("-"), 0);
    EXPECT_EQ(kitimport::parseNoteName("1e30"), INT_MAX) << "saturates";

    struct Case
    {
        const char* value;
        const char* error;
    };
    // A letter needs an octave and must be a real note. Blank text gets its own message, since
    // quoting it would show nothing.
    const Case failures[] = {
        { "h4", "note 'h4'" }, { "c", "note 'c'" }, { "", "an empty note" }, { "  ", "an empty note" }
    };
    for (const auto& c : failures)
        EXPECT_EQ(parseFailure([&] { kitimport::parseNoteName(c.value); }), c.error);
    // The same errors come out through the reader, so one bad note loses the whole preset, unlike
    // a bad volume.
    EXPECT_EQ(failure("<region> sample=a.wav key=h4"), "note 'h4'");
    EXPECT_EQ(failure("<region> sample=a.wav key="), "an empty note");
}

TEST_F(SfzReaderTest, WordsAndTrimming)
{
    std::size_t position = 0;
    const std::string text = "  $NAME\tvalue rest";
    EXPECT_EQ(kitimport::readWord(text, position), "$NAME");
    EXPECT_EQ(kitimport::readWord(text, position), "value");
    // The position stops just behind the word: two blanks, five characters, a tab and five more
    // make 13. The next call has to skip the separator itself.
    EXPECT_EQ(position, 13u);
    EXPECT_EQ(kitimport::trimmed(" \r\n a b \t"), "a b");
    // Leading blanks and a trailing unit are tolerated. Only a value with no number at its start,
    // or a missing key, yields the fallback.
    EXPECT_EQ(kitimport::readSfzNumber({ { "v", " 2.5dB" } }, "v", 9.0), 2.5);
    EXPECT_EQ(kitimport::readSfzNumber({ { "v", "x" } }, "v", 9.0), 9.0);
    EXPECT_EQ(kitimport::readSfzNumber({}, "v", 9.0), 9.0);
}

// An absent file is not an error here: nothing is thrown and the list stays empty.
TEST_F(SfzReaderTest, AMissingFileGivesNoZones)
{
    std::vector<Zone> zones;
    kitimport::readSfzZones(folder.root().getChildFile("missing.sfz"), zones);
    EXPECT_TRUE(zones.empty());
}
} // namespace quillon::test

/*
 * Checks the reader of saved motion files at two levels. parse takes text and gives a template or
 * nothing; read takes a file and also has to deal with size, encoding and the kind of file. Both
 * results are turned into one descriptive string, or "refused", so a table row can state the whole
 * expected template. The file tests work in a temporary user folder held by the fixture.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "patterns/MotionFileReader.h"
#include "patterns/MotionFixtures.h"
#include "support/ScopedNumericLocale.h"
#include "support/TemporaryUserFolder.h"

namespace quillon
{
using test::describeMotion;

namespace
{
// What parse makes of a text: the template described, or "refused".
std::string parsed(const std::string& text)
{
    const auto motion = motionfile::parse(text);
    return motion ? describeMotion(*motion) : "refused";
}

std::string readBack(const juce::File& file)
{
    const auto motion = motionfile::read(file);
    return motion ? describeMotion(*motion) : "refused";
}

// A curve line holds the parameter index, the relative flag, the hold flag and then x:y points,
// with x in steps. Here 4 is Pan, 0 absolute and 1 hold, which is what kWobble spells out.
const std::string kBody = "name Wobble\nbars 1\ncurve 4 0 1 0:-0.5 8:0.5\n";
const std::string kWobble = "Wobble|USER|1|Pan abs hold 0:-0.5 8:0.5";

struct ParseCase
{
    const char* what;
    std::string text;
    std::string expected;
};
} // namespace

TEST(MotionFileReader, ParsesTheLinesItKnowsAndRefusesBrokenFiles)
{
    // x may reach 16 steps per bar, inclusive: 8 bars allow 128 and refuse 128.5. Points need
    // rising x, so 0:0 0:1 is refused. One separator is removed after a keyword, so two spaces
    // before Slow leave one in the name. Text behind a number is dropped: 2st:-3dB becomes 2:-3.
    const ParseCase cases[] = {
        { "plain file", "KVMOTION 1\n" + kBody, kWobble },
        { "text after the header", "KVMOTION 1.7 made by hand\n" + kBody, kWobble },
        { "other version", "KVMOTION 2\n" + kBody, "refused" },
        { "space before the header", " KVMOTION 1\n" + kBody, "refused" },
        { "header cut short", "KVMOTION\n" + kBody, "refused" },
        { "lower-case header", "kvmotion 1\n" + kBody, "refused" },
        { "empty text", "", "refused" },
        { "header only", "KVMOTION 1\n", "refused" },
        { "CRLF lines", "KVMOTION 1\r\nname Wobble\r\nbars 1\r\ncurve 4 0 1 0:-0.5 8:0.5\r\n", kWobble },
        { "no final newline", "KVMOTION 1\nname Wobble\nbars 1\ncurve 4 0 1 0:-0.5 8:0.5", kWobble },
        { "group line", "KVMOTION 1\ngroup Fills\n" + kBody, "Wobble|Fills|1|Pan abs hold 0:-0.5 8:0.5" },
        { "group with spaces", "KVMOTION 1\ngroup My moves\n" + kBody, "Wobble|My moves|1|Pan abs hold 0:-0.5 8:0.5" },
        { "name keeps all but one separator", "KVMOTION 1\nname  Slow  sweep\nbars 1\ncurve 4 0 0 0:0\n",
          " Slow  sweep|USER|1|Pan abs lin 0:0" },
        { "last name and bars count", "KVMOTION 1\nname A\nbars 3\nname B\nbars 2\ncurve 4 0 0 0:0\n",
          "B|USER|2|Pan abs lin 0:0" },
        { "unknown and empty lines are ignored", "KVMOTION 1\n\n# a note\nauthor me\n" + kBody, kWobble },
        { "bars 3", "KVMOTION 1\nname A\nbars 3\ncurve 4 0 0 0:0\n", "refused" },
        { "no bars line", "KVMOTION 1\nname A\ncurve 4 0 0 0:0\n", "refused" },
        { "unreadable bars", "KVMOTION 1\nname A\nbars many\ncurve 4 0 0 0:0\n", "refused" },
        { "8 bars up to x 128", "KVMOTION 1\nname Long\nbars 8\ncurve 1 0 0 0:0 128:1\n",
          "Long|USER|8|Filter abs lin 0:0 128:1" },
        { "8 bars past x 128", "KVMOTION 1\nname Long\nbars 8\ncurve 1 0 0 0:0 128.5:1\n", "refused" },
        { "point before 0", "KVMOTION 1\nname A\nbars 1\ncurve 1 0 0 -1:0\n", "refused" },
        { "parameter 15", "KVMOTION 1\nname A\nbars 1\ncurve 15 0 0 0:0\n", "refused" },
        { "parameter -1", "KVMOTION 1\nname A\nbars 1\ncurve -1 0 0 0:0\n", "refused" },
        { "curve without points", "KVMOTION 1\nname Empty\nbars 2\ncurve 5 1 0\n", "Empty|USER|2|Volume rel lin" },
        { "curve missing its hold flag", "KVMOTION 1\nname A\nbars 1\ncurve 5 1\n", "refused" },
        { "nonzero flags are true", "KVMOTION 1\nname A\nbars 1\ncurve 0 2 -1 0:1\n", "A|USER|1|Pitch rel hold 0:1" },
        { "two points on one x", "KVMOTION 1\nname A\nbars 1\ncurve 4 0 0 0:0 0:1\n", "refused" },
        { "points going back", "KVMOTION 1\nname A\nbars 1\ncurve 4 0 0 4:0 2:1\n", "refused" },
        { "point without a value", "KVMOTION 1\nname A\nbars 1\ncurve 4 0 0 0:0.5 4:x 8:-0.5\n",
          "A|USER|1|Pan abs lin 0:0.5 4:nan 8:-0.5" },
        { "value that is not a number", "KVMOTION 1\nname A\nbars 1\ncurve 4 0 0 4:abc\n", "refused" },
        { "token without a colon", "KVMOTION 1\nname A\nbars 1\ncurve 4 0 0 4\n", "refused" },
        { "empty x", "KVMOTION 1\nname A\nbars 1\ncurve 4 0 0 :1\n", "refused" },
        { "text after a number is ignored", "KVMOTION 1\nname A\nbars 1\ncurve 5 1 0 2st:-3dB\n",
          "A|USER|1|Volume rel lin 2:-3" },
        { "tabs separate tokens", "KVMOTION 1\nname A\nbars 1\ncurve\t4 0 0\t0:0.25\n", "A|USER|1|Pan abs lin 0:0.25" },
        { "one bad curve refuses the file", "KVMOTION 1\nname A\nbars 1\ncurve 4 0 0 0:0\ncurve 4 0 0 x:1\n",
          "refused" },
        { "curves in file order", "KVMOTION 1\nname A\nbars 1\ncurve 5 1 0 0:-6\ncurve 0 1 1 0:2\n",
          "A|USER|1|Volume rel lin 0:-6 | Pitch rel hold 0:2" },
        { "no curve", "KVMOTION 1\nname A\nbars 1\n", "refused" },
        { "no name line", "KVMOTION 1\nbars 1\ncurve 4 0 0 0:0\n", "refused" },
        { "name alone", "KVMOTION 1\nname\nbars 1\ncurve 4 0 0 0:0\n", "refused" },
    };

    for (const auto& c : cases)
        EXPECT_EQ(parsed(c.text), c.expected) << c.what;
}

TEST(MotionFileReader, NumbersKeepTheirPointUnderACommaLocale)
{
    test::ScopedNumericLocale locale;
    // Without a comma locale in force the checks below would pass for a locale-bound parser too;
    // with it, such a parser would stop at the point and read 0.5 as 0.
    ASSERT_TRUE(locale.isActive()) << "the de_DE.UTF-8 locale is missing; scripts/setup generates it";
    const auto motion = motionfile::parse("KVMOTION 1\nname A\nbars 1\ncurve 4 0 0 0.5:0.25 2:-1.75\n");
    ASSERT_TRUE(motion.has_value());
    ASSERT_EQ(motion->curves.size(), 1u);
    ASSERT_EQ(motion->curves[0].points.size(), 2u);
    EXPECT_EQ(motion->curves[0].points[0].x, 0.5f);
    EXPECT_EQ(motion->curves[0].points[0].y, 0.25f);
    EXPECT_EQ(motion->curves[0].points[1].x, 2.0f);
    EXPECT_EQ(motion->curves[0].points[1].y, -1.75f);
}

// Gives a test its own temporary folder, since gtest builds a new fixture object per test, and two
// ways to put a file in it.
class MotionFileReading : public ::testing::Test
{
protected:
    test::TemporaryUserFolder userFolder;

    juce::File write(const juce::String& name, const juce::MemoryBlock& bytes)
    {
        const auto file = userFolder.root().getChildFile(name);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));
        return file;
    }

    juce::File write(const juce::String& name, const std::string& text)
    {
        // Passing the size keeps NUL bytes; the text is not read as a C string.
        return write(name, juce::MemoryBlock(text.data(), text.size()));
    }

    // A valid motion padded with ignored lines to exactly `size` bytes.
    static std::string paddedMotion(size_t size)
    {
        std::string text = "KVMOTION 1\n" + kBody;
        const std::string filler = "# padding padding padding padding padding padding padding padding padding\n";
        // The loop stops while at least one byte is still free, so size - text.size() - 1 cannot
        // wrap below zero. That last byte is the newline, and the rest is filled with # to hit the
        // size exactly. The requested size must be larger than header and body together.
        while (text.size() + filler.size() < size)
            text += filler;
        text += std::string(size - text.size() - 1, '#') + "\n";
        return text;
    }
};

TEST_F(MotionFileReading, AcceptsTextFilesAndRefusesEverythingElse)
{
    juce::MemoryBlock binary;
    for (int i = 0; i < 4096; ++i)
    {
        const auto byte = (unsigned char) i; // every byte value, NULs included
        binary.append(&byte, 1);
    }
    juce::MemoryBlock headedBinary;
    const std::string header = "KVMOTION 1\n" + kBody;
    headedBinary.append(header.data(), header.size());
    // The text before these bytes is a complete motion, so the refusal has to come from the bytes
    // themselves. 0xff and 0xfe never occur in UTF-8, and 0x80 here continues no character.
    const unsigned char junk[] = { 0x00, 0xff, 0xfe, 0x80, 0x81 };
    headedBinary.append(junk, sizeof junk);
    juce::MemoryBlock badUtf8;
    // 0xc3 opens a two-byte character, but a newline follows; the accepted UTF-8 row has 0xa9
    // there.
    const std::string invalid = "KVMOTION 1\nname Caf\xc3\nbars 1\ncurve 4 0 0 0:0\n";
    badUtf8.append(invalid.data(), invalid.size());

    juce::MemoryBlock withBom;
    // The header must stand at the very start of the text, so this mark has to be dropped before
    // the header is compared.
    const unsigned char bom[] = { 0xef, 0xbb, 0xbf };
    withBom.append(bom, sizeof bom);
    withBom.append(header.data(), header.size());

    juce::MemoryBlock utf16;
    const unsigned char utf16Mark[] = { 0xff, 0xfe };
    utf16.append(utf16Mark, sizeof utf16Mark);
    for (const char c : header)
    {
        // Little-endian order, as the mark says: the character first, then 0, which is enough
        // because the header is plain ASCII.
        const char unit[] = { c, 0 };
        utf16.append(unit, sizeof unit);
    }

    struct Case
    {
        const char* what;
        juce::File file;
        std::string expected;
    };
    // The write calls run while the table is built, so before any row is read. The folder row
    // holds only a path at this point.
    const Case cases[] = {
        { "plain", write("plain.kvmotion", header), kWobble },
        { "UTF-8 name", write("utf8.kvmotion", std::string("KVMOTION 1\nname Caf\xc3\xa9\nbars 1\ncurve 4 0 0 0:0\n")),
          "Caf\xc3\xa9|USER|1|Pan abs lin 0:0" },
        { "byte-order mark", write("bom.kvmotion", withBom), kWobble },
        { "UTF-16 with its mark", write("utf16.kvmotion", utf16), kWobble },
        { "binary", write("binary.kvmotion", binary), "refused" },
        { "binary after a valid header", write("headed.kvmotion", headedBinary), "refused" },
        { "invalid UTF-8", write("badutf8.kvmotion", badUtf8), "refused" },
        { "empty", write("empty.kvmotion", std::string()), "refused" },
        { "exactly at the size cap", write("cap.kvmotion", paddedMotion((size_t) motionfile::kMaxFileBytes)), kWobble },
        { "one byte over the cap", write("over.kvmotion", paddedMotion((size_t) motionfile::kMaxFileBytes + 1)),
          "refused" },
        { "10 MB", write("huge.kvmotion", paddedMotion(10u * 1024u * 1024u)), "refused" },
        { "missing file", userFolder.root().getChildFile("missing.kvmotion"), "refused" },
        { "a folder", userFolder.root().getChildFile("folder.kvmotion"), "refused" },
    };
    // Without the folder that row would only repeat the missing-file case.
    ASSERT_TRUE(userFolder.root().getChildFile("folder.kvmotion").createDirectory());

    for (const auto& c : cases)
        EXPECT_EQ(readBack(c.file), c.expected) << c.what;
}

TEST_F(MotionFileReading, APipeUnderAMotionNameIsRefusedWithoutWaitingForAWriter)
{
    const auto pipe = userFolder.root().getChildFile("pipe.kvmotion");
    // Opening a pipe for reading normally blocks until a writer opens it, so a reader that does
    // not look at the kind of file first would hang here rather than fail. The pipe must exist, or
    // the refusal would be that of a missing file.
    ASSERT_EQ(mkfifo(pipe.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ(readBack(pipe), "refused");
}
} // namespace quillon

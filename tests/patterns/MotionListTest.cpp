/*
 * Checks how the factory templates and the motion files in the user's folder become one list. Each
 * test writes files through the fixture into a temporary user folder, calls loadMotionList() and
 * compares the result with motion::factoryTemplates() and the expected user entries. The list
 * holds two parallel arrays, so templates[i] and files[i] must describe the same motion.
 */
#include <gtest/gtest.h>

#include "model/Paths.h"
#include "patterns/MotionFixtures.h"
#include "patterns/MotionList.h"
#include "support/TemporaryUserFolder.h"

namespace quillon
{
using test::describeMotion;

namespace
{
// extraLines go between the name and the bars and must end with a newline. Without a "group" line
// the motion is expected in group USER.
std::string motionText(const std::string& name, const std::string& extraLines = {})
{
    return "KVMOTION 1\nname " + name + "\n" + extraLines + "bars 1\ncurve 4 0 0 0:-1 15:1\n";
}

// An ASSERT in this helper returns only from the helper, not from the calling test. Here it keeps
// the loop from indexing past a list that is too short.
void expectFactoryPart(const MotionList& list)
{
    const auto& factory = motion::factoryTemplates();
    ASSERT_GE(list.templates.size(), factory.size());
    for (size_t i = 0; i < factory.size(); ++i)
    {
        EXPECT_EQ(describeMotion(list.templates[i]), describeMotion(factory[i])) << "template " << i;
        // A factory template has no file behind it, which the list marks with a default File.
        EXPECT_EQ(list.files[i], juce::File()) << "template " << i;
    }
}
} // namespace

class MotionListLoading : public ::testing::Test
{
protected:
    test::TemporaryUserFolder userFolder;

    // Uses EXPECT because gtest's ASSERT macros need a void function. The data is written byte for
    // byte, so line endings and zero bytes reach the reader unchanged.
    juce::File writeMotion(const juce::String& relativePath, const std::string& text)
    {
        const auto file = getUserMotionsFolder().getChildFile(relativePath);
        EXPECT_TRUE(file.getParentDirectory().createDirectory());
        EXPECT_TRUE(file.replaceWithData(text.data(), text.size()));
        return file;
    }
};

TEST_F(MotionListLoading, TheUserFolderIsTheMotionsFolderAndIsNotCreated)
{
    EXPECT_EQ(getUserMotionsFolder(), paths::motionsFolder());
    EXPECT_TRUE(getUserMotionsFolder().isAChildOf(userFolder.root()));

    const auto list = loadMotionList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->templates.size(), motion::factoryTemplates().size());
    EXPECT_EQ(list->files.size(), list->templates.size());
    expectFactoryPart(*list);
    // Checked after the load, so neither asking for the folder nor loading from it may create it.
    EXPECT_FALSE(getUserMotionsFolder().exists());
}

TEST_F(MotionListLoading, AppendsTheValidUserFilesSortedByPathAfterTheFactoryTemplates)
{
    const auto upperB = writeMotion("B.kvmotion", motionText("Upper B"));
    const auto lowerA = writeMotion("a.kvmotion", motionText("Lower a", "group Fills\n"));
    const auto shouted = writeMotion("c.KVMOTION", motionText("Shouted"));
    const auto crlf = writeMotion("d-crlf.kvmotion", "KVMOTION 1\r\nname Windows\r\nbars 2\r\ncurve 5 1 1 0:-6\r\n");
    writeMotion("e.txt", motionText("Wrong extension"));
    writeMotion("f.kvmotion.bak", motionText("Backup"));
    writeMotion("sub/g.kvmotion", motionText("In a subfolder"));
    // "KVMOTION 1\n" is 11 characters long, so this swaps just the header and leaves the rest
    // valid.
    writeMotion("h-bad-header.kvmotion", "KVMOTION 2\n" + motionText("Future").substr(11));
    writeMotion("i-empty.kvmotion", "");
    writeMotion("j-no-name.kvmotion", "KVMOTION 1\nbars 1\ncurve 4 0 0 0:0\n");
    std::string binary(2048, '\0');
    // The factor 7 is odd, so the bytes run through all 256 values, zero and line breaks included,
    // eight times over.
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = (char) (i * 7);
    writeMotion("k-binary.kvmotion", binary);
    writeMotion("l-huge.kvmotion", motionText("Huge") + std::string(10u * 1024u * 1024u, '#') + "\n");
    ASSERT_TRUE(getUserMotionsFolder().getChildFile("m-folder.kvmotion").createDirectory());

    const auto list = loadMotionList();
    ASSERT_NE(list, nullptr);
    expectFactoryPart(*list);

    const size_t first = motion::factoryTemplates().size();
    struct Case
    {
        std::string motion;
        juce::File file;
    };
    // "B" comes before "a" because upper-case letters sort first in a case-sensitive order. The
    // sort key is the path, not the motion's name.
    const Case expected[] = {
        { "Upper B|USER|1|Pan abs lin 0:-1 15:1", upperB },
        { "Lower a|Fills|1|Pan abs lin 0:-1 15:1", lowerA },
        { "Shouted|USER|1|Pan abs lin 0:-1 15:1", shouted },
        { "Windows|USER|2|Volume rel hold 0:-6", crlf },
    };
    ASSERT_EQ(list->templates.size(), first + std::size(expected));
    ASSERT_EQ(list->files.size(), list->templates.size());
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(describeMotion(list->templates[first + i]), expected[i].motion) << "user template " << i;
        EXPECT_EQ(list->files[first + i], expected[i].file) << "user template " << i;
    }
}

TEST_F(MotionListLoading, EachLoadIsAFreshSnapshot)
{
    const auto before = loadMotionList();
    writeMotion("new.kvmotion", motionText("New"));
    const auto after = loadMotionList();

    // The first list was taken before the file was written and must not grow afterwards.
    EXPECT_EQ(before->templates.size(), motion::factoryTemplates().size());
    ASSERT_EQ(after->templates.size(), motion::factoryTemplates().size() + 1);
    EXPECT_EQ(after->templates.back().name, "New");
}
} // namespace quillon

/*
 * Checks the exact text that stateblock::write produces and which texts stateblock::read accepts
 * as a project. The reading tests pass raw bytes, through readText or directly by pointer and
 * size, and then look at the two fields of the result. An accepted text gives a tree and an empty
 * error; a refused one gives no tree and one of two error constants.
 */
#include <gtest/gtest.h>

#include "model/StateBlock.h"

namespace quillon::test
{
namespace
{
// The expected version is fixed at 2, so a case picks its outcome through the ProjectVersion it
// writes. The length comes from the string and not from a terminator, which lets a case carry zero
// bytes.
stateblock::ParseResult readText(const std::string& text)
{
    return stateblock::read(text.data(), (int) text.size(), 2);
}

// Each element sits inside the one before it, so the deepest lies depth levels below the root:
// nested(2) opens two, one within the other, then closes both.
std::string nested(int depth)
{
    std::string text = "<ProjectState ProjectVersion=\"2\">";
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text + "</ProjectState>";
}
} // namespace

TEST(StateBlock, WritesTheDefaultDocumentText)
{
    juce::XmlElement root("ProjectState");
    root.setAttribute("ProjectVersion", 2);
    root.createNewChildElement("Beats")->setAttribute("n", "a & b");

    juce::MemoryBlock block;
    block.fillWith(0x55);
    block.setSize(4096);
    stateblock::write(root, block);

    // The whole text is compared, so the CRLF line ends, the blank line after the declaration, the
    // two-space indent and the escaped ampersand are all part of the format.
    EXPECT_EQ(block.toString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<ProjectState ProjectVersion=\"2\">\r\n"
              "  <Beats n=\"a &amp; b\"/>\r\n</ProjectState>\r\n");
    const auto back = stateblock::read(block.getData(), (int) block.getSize(), 2);
    ASSERT_NE(back.projectState, nullptr);
    // With false, the attributes must also come back in the same order.
    EXPECT_TRUE(back.projectState->isEquivalentTo(&root, false));
}

TEST(StateBlock, RefusesWhatIsNotAProjectOfThisVersion)
{
    struct Case
    {
        std::string text;
        const char* error; // nullptr: accepted
    };
    // A version attribute that is missing or spelt in another case makes the format unknown; one
    // that is present but not 2, even if empty, makes it incompatible. The word DOCTYPE refuses a
    // text even inside a comment, while ordinary tags in a comment or CDATA section do no harm.
    const Case cases[] = {
        { "<ProjectState ProjectVersion=\"2\"/>", nullptr },
        { "<PROJECTSTATE ProjectVersion=\"2\"/>", nullptr },
        { "\xef\xbb\xbf<ProjectState ProjectVersion=\"2\"/>", nullptr },
        { "<ProjectState ProjectVersion=\"2\"><!-- <a><a><a> --><![CDATA[<b>]]></ProjectState>", nullptr },
        { nested(200), nullptr },
        { "", stateblock::kUnknownFormat },
        { "<ProjectState ProjectVersion=\"2\">", stateblock::kUnknownFormat },
        { "<Other ProjectVersion=\"2\"/>", stateblock::kUnknownFormat },
        { "<ProjectState/>", stateblock::kUnknownFormat },
        { "<ProjectState projectversion=\"2\"/>", stateblock::kUnknownFormat },
        { "<ProjectState ProjectVersion=\"3\"/>", stateblock::kIncompatibleVersion },
        { "<ProjectState ProjectVersion=\"\"/>", stateblock::kIncompatibleVersion },
        { std::string("VC2!\x20\0\0\0", 8) + "<ProjectState ProjectVersion=\"2\"/>", stateblock::kUnknownFormat },
        { nested(stateblock::kMaxElementDepth + 5), stateblock::kUnknownFormat },
        { "<!DOCTYPE p [<!ENTITY a \"&a;&a;\">]><ProjectState ProjectVersion=\"2\" x=\"&a;\"/>",
          stateblock::kUnknownFormat },
        { "<ProjectState ProjectVersion=\"2\"><!-- <!DOCTYPE x> --></ProjectState>", stateblock::kUnknownFormat },
    };
    for (const auto& c : cases)
    {
        const auto result = readText(c.text);
        if (c.error == nullptr)
        {
            ASSERT_NE(result.projectState, nullptr) << c.text.substr(0, 80);
            // This also runs for the PROJECTSTATE case, so the reader must hand back the usual
            // spelling whatever the case of the input.
            EXPECT_EQ(result.projectState->getTagName(), "ProjectState");
            EXPECT_EQ(result.error, "");
        }
        else
        {
            EXPECT_EQ(result.projectState, nullptr) << c.text.substr(0, 80);
            EXPECT_EQ(result.error, c.error) << c.text.substr(0, 80);
        }
    }
}

TEST(StateBlock, RefusesNullAndOversizedBlocksWithoutReadingThem)
{
    EXPECT_EQ(stateblock::read(nullptr, 100, 2).error, stateblock::kUnknownFormat);
    const char text[] = "<ProjectState ProjectVersion=\"2\"/>";
    EXPECT_EQ(stateblock::read(text, -1, 2).error, stateblock::kUnknownFormat);
    // The size alone refuses it: the pointer's bytes beyond the text are never touched.
    EXPECT_EQ(stateblock::read(text, stateblock::kMaxBlockBytes + 1, 2).error, stateblock::kUnknownFormat);
    // sizeof counts the terminator, hence the minus one. The same text that was refused for its
    // size above is accepted at its true length.
    EXPECT_NE(stateblock::read(text, (int) sizeof(text) - 1, 2).projectState, nullptr);
}
} // namespace quillon::test

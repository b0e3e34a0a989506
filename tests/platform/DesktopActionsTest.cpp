/*
 * Checks the exact command that DesktopActions hands to its launcher for folders, files and web
 * addresses. The launcher here is a RecordingLauncher, and the tests compare its launched list
 * with the expected xdg-open line. Tests that loop over a table clear that list before each case,
 * so a launch left from one case cannot satisfy the next.
 */
#include <gtest/gtest.h>

#include "platform/DesktopActions.h"
#include "support/RecordingLauncher.h"

namespace quillon::platform
{
namespace
{
using test::RecordingLauncher;

// TemporaryFile supplies an unused path and SetUp makes a folder there. The launcher is declared
// before actions because actions is constructed with it.
struct DesktopActionsTest : ::testing::Test
{
    juce::TemporaryFile scratch;
    juce::File root = scratch.getFile();
    RecordingLauncher launcher;
    DesktopActions actions { launcher };

    void SetUp() override { ASSERT_TRUE(root.createDirectory()); }
    // TemporaryFile's own clean-up does not remove a folder that still has contents.
    void TearDown() override { root.deleteRecursively(); }

    juce::StringArray opener(const juce::File& target) const { return { "xdg-open", target.getFullPathName() }; }
};
} // namespace

TEST_F(DesktopActionsTest, FoldersOpenAtTheNearestExistingFolderAndNeverAsAFile)
{
    const auto folder = root.getChildFile("Kits");
    const auto file = folder.getChildFile("Kick.kvkit");
    ASSERT_TRUE(folder.createDirectory());
    ASSERT_TRUE(file.replaceWithText("x"));

    struct Case
    {
        const char* name;
        // What is asked for, and the folder that must be opened instead.
        juce::File target, opened;
    };
    // Neither gone nor deeper exists, so the search climbs two levels to Kits. An empty File has
    // no folder to start from and ends at the root.
    const Case cases[] = {
        { "an existing folder", folder, folder },
        { "a missing folder", folder.getChildFile("gone/deeper"), folder },
        { "a file opens its folder, not the file", file, folder },
        { "no path at all", juce::File(), juce::File("/") },
    };
    for (const auto& c : cases)
    {
        launcher.launched.clear();
        EXPECT_TRUE(actions.openFolder(c.target)) << c.name;
        ASSERT_EQ(launcher.launched.size(), 1u) << c.name;
        EXPECT_EQ(launcher.launched[0], opener(c.opened)) << c.name;
    }
}

TEST_F(DesktopActionsTest, RevealingAFileOpensTheFolderThatHoldsIt)
{
    const auto folder = root.getChildFile("Exports");
    ASSERT_TRUE(folder.createDirectory());
    const auto file = folder.getChildFile("take.wav");
    ASSERT_TRUE(file.replaceWithText("x"));

    EXPECT_TRUE(actions.revealFile(file));
    // The missing folder does not exist either, so the nearest existing one is Exports again and
    // both commands are equal.
    EXPECT_TRUE(actions.revealFile(folder.getChildFile("missing/take.wav")));

    ASSERT_EQ(launcher.launched.size(), 2u);
    EXPECT_EQ(launcher.launched[0], opener(folder));
    EXPECT_EQ(launcher.launched[1], opener(folder));
}

TEST_F(DesktopActionsTest, OnlyHttpsAddressesAreOpened)
{
    struct Case
    {
        juce::String address;
        bool opened;
    };
    // The scheme matches in either case, a host must follow it, and a space or newline anywhere
    // refuses the address.
    const Case cases[] = {
        { "https://ostrel.invalid/korvanta/manual", true },
        { "HTTPS://ostrel.invalid", true },
        { "http://ostrel.invalid/", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "ftp://ostrel.invalid", false },
        { "https://", false },
        { "https:///path", false },
        { " https://ostrel.invalid", false },
        { "https://ostrel.invalid/a b", false },
        { "https://ostrel.invalid/\n--help", false },
        { "", false },
    };
    for (const auto& c : cases)
    {
        launcher.launched.clear();
        EXPECT_EQ(actions.openWebLink(c.address), c.opened) << c.address;
        // The address must arrive as it was given: the upper-case HTTPS is not rewritten.
        if (c.opened)
            EXPECT_EQ(launcher.launched, std::vector<juce::StringArray>({ { "xdg-open", c.address } })) << c.address;
        else
            EXPECT_TRUE(launcher.launched.empty()) << c.address;
    }
}

TEST_F(DesktopActionsTest, ProductLinksWithoutAnAddressAreHiddenAndOpenNothing)
{
    // The three functions have to agree, or a link could be shown that opens nothing. Giving one
    // of these links an address means changing this test.
    for (auto link : { WebLink::manual, WebLink::support, WebLink::rating, WebLink::about })
    {
        EXPECT_TRUE(webLinkAddress(link).isEmpty());
        EXPECT_FALSE(isWebLinkShown(link));
        EXPECT_FALSE(actions.openWebLink(link));
    }
    EXPECT_TRUE(launcher.launched.empty());
}

TEST(DesktopActionsText, TheRevealItemNamesTheFileManager)
{
#if JUCE_MAC
    EXPECT_EQ(showInFileManagerText(), "Show in Finder");
#else
    EXPECT_EQ(showInFileManagerText(), "Show in file manager");
#endif
}
} // namespace quillon::platform

// The pinned folders as stored text, and the choice of the tree item a reveal walks into.
#include <gtest/gtest.h>

#include "ui/browsers/samplebrowser/FolderPins.h"

namespace quillon::test
{
TEST(SampleBrowserPins, BlankLinesAreNoPinsAndAPathPinnedTwiceGoesAtOnce)
{
    // Lines of spaces are dropped like empty ones, and both line endings are accepted. The space
    // inside "/b c" stays, and the repeated "/a" is kept here; only toggling removes it.
    EXPECT_EQ(samplebrowser::parsePins("/a\n   \n\n/b c\r\n/a"), juce::StringArray({ "/a", "/b c", "/a" }));
    EXPECT_TRUE(samplebrowser::parsePins("").isEmpty());

    // Takes the parsed list and returns the text to store, one path per line with no line break at
    // the end.
    EXPECT_EQ(samplebrowser::togglePin({ "/a", "/b" }, "/c"), "/a\n/b\n/c") << "added last";
    EXPECT_EQ(samplebrowser::togglePin({ "/a", "/b", "/a" }, "/a"), "/b") << "every line of it goes";
    EXPECT_EQ(samplebrowser::togglePin({ "/A" }, "/a"), "/A\n/a") << "paths compare exactly";
    EXPECT_EQ(samplebrowser::togglePin({ "/a" }, "/a"), "");
}

TEST(SampleBrowserPins, TheRevealWalkPrefersTheLongestFolderThatHoldsTheTarget)
{
    // The last one is a default File with no path, which must never count as holding a target.
    const juce::File home("/home/user"), music("/home/user/Music"), other("/srv/data"), empty;
    const juce::File target("/home/user/Music/Drums/Kicks");
    struct Case
    {
        juce::Array<juce::File> folders;
        juce::File target;
        int expected;
        const char* why;
    };
    const Case cases[] = {
        { { home, music, other }, target, 1, "a longer pin wins over Home" },
        { { music, home }, target, 0, "whatever the order" },
        { { home, juce::File("/home/user/"), music.getChildFile("x") }, target, 0, "equal lengths: the first" },
        { { home, other }, music, 0, "deeper than the item" },
        { { music }, music, 0, "the folder itself" },
        { { other, empty }, target, -1, "nothing holds it" },
        { { juce::File("/home/us") }, target, -1, "a name prefix is not a parent" },
    };
    // The result is an index into folders, or -1 when none holds the target. In the first case
    // both Home and Music hold it, and Music wins with the longer path, at index 1.
    for (const auto& c : cases)
        EXPECT_EQ(samplebrowser::findContainingFolder(c.folders, c.target), c.expected) << c.why;
}
} // namespace quillon::test

/*
 * Exercises the making and removal of a private conversion folder on a real file system. Files,
 * links and folders with the wrong mode or owner are planted at its name; creation must refuse
 * them and leave them unchanged. Removal deletes a real folder of this user with its contents, but
 * must neither follow a link nor touch what it points to.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/samples/ConversionFolder.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
namespace
{
// lstat describes a link itself and not its target. The result 0 stands for nothing there, since a
// real entry has file type bits set.
mode_t modeOf(const juce::File& file)
{
    struct stat info
    {};
    return ::lstat(file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_mode : 0;
}

bool isLink(const juce::File& file) { return S_ISLNK(modeOf(file)); }

// The target need not exist, which is how the dangling links are made.
bool makeLink(const juce::File& target, const juce::File& link)
{
    return ::symlink(target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()) == 0;
}
} // namespace

TEST(ConversionFolder, IsCreatedPrivateAndAcceptedAgainOnceItIsThere)
{
    TemporaryUserFolder root;
    const auto folder = root.root().getChildFile("QuillonMachine_conv_test");

    // Even a permissive umask must not open it up.
    const auto previous = ::umask(0);
    // The umask belongs to the whole process, so the result is stored and asserted only after the
    // old mask is back; a failed ASSERT here would return with it still 0.
    const bool made = conversionfolder::makePrivate(folder);
    ::umask(previous);

    ASSERT_TRUE(made);
    EXPECT_TRUE(S_ISDIR(modeOf(folder)));
    // The mask drops the file type but keeps the setuid, setgid and sticky bits, so those must be
    // clear too.
    EXPECT_EQ(modeOf(folder) & 07777, 0700u);
    EXPECT_TRUE(conversionfolder::makePrivate(folder));
    EXPECT_FALSE(conversionfolder::makePrivate(juce::File()));
}

TEST(ConversionFolder, AnythingElseAtItsNameIsRefusedAndOnlyThisUsersFolderIsRemoved)
{
    TemporaryUserFolder root;
    const auto outside = root.root().getChildFile("outside");
    ASSERT_TRUE(outside.createDirectory());
    ASSERT_TRUE(outside.getChildFile("keep.txt").replaceWithText("keep"));

    struct Case
    {
        const char* name;
        std::function<bool(const juce::File&)> plant;
        // Whether removal should delete the planted entry: true for a real folder of this user,
        // even if its mode is too open.
        bool ownToRemove;
    };
    std::vector<Case> cases = {
        { "a file", [](const juce::File& f) { return f.replaceWithText("foreign"); }, false },
        { "a link to a folder", [&](const juce::File& f) { return makeLink(outside, f); }, false },
        { "a dangling link", [&](const juce::File& f) { return makeLink(outside.getChildFile("none"), f); }, false },
        { "a folder others can read",
          [](const juce::File& f) {
              // The mode is set in a separate step because the umask could have narrowed it at
              // creation.
              return f.createDirectory() && ::chmod(f.getFullPathName().toRawUTF8(), 0755) == 0;
          },
          true },
    };
    // Only root can give a folder away.
    if (::geteuid() == 0)
        cases.push_back({ "someone else's folder",
                          [](const juce::File& f) {
                              // The mode is already 0700, so the owner is the one thing wrong with
                              // this folder.
                              return ::mkdir(f.getFullPathName().toRawUTF8(), 0700) == 0
                                     && ::chown(f.getFullPathName().toRawUTF8(), 65534, 65534) == 0;
                          },
                          false });

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Refused entries stay on disk after removal, so each case needs a name of its own.
        const auto folder = root.root().getChildFile("QuillonMachine_conv_" + juce::String(c.name).replace(" ", "_"));
        ASSERT_TRUE(c.plant(folder));
        const auto before = modeOf(folder);

        EXPECT_FALSE(conversionfolder::makePrivate(folder));
        // Refusing must not repair either: the 0755 folder keeps its mode and is not tightened to
        // 0700.
        EXPECT_EQ(modeOf(folder), before);

        // This user's own folder goes even though it could not serve; nothing else is touched.
        conversionfolder::remove(folder);
        EXPECT_EQ(modeOf(folder), c.ownToRemove ? 0u : before);
    }

    EXPECT_TRUE(outside.getChildFile("keep.txt").existsAsFile());
}

TEST(ConversionFolder, RemovalTakesLinksAwayWithoutFollowingThem)
{
    TemporaryUserFolder root;
    const auto outside = root.root().getChildFile("outside");
    // This also creates the parent folder, outside.
    ASSERT_TRUE(outside.getChildFile("inner").createDirectory());
    ASSERT_TRUE(outside.getChildFile("sample.wav").replaceWithText("precious"));
    ASSERT_TRUE(outside.getChildFile("inner/deep.wav").replaceWithText("precious"));

    const auto folder = root.root().getChildFile("QuillonMachine_conv_links");
    ASSERT_TRUE(conversionfolder::makePrivate(folder));
    ASSERT_TRUE(folder.getChildFile("t0_s1_kick_conv.wav").replaceWithText("converted"));
    ASSERT_TRUE(makeLink(outside.getChildFile("sample.wav"), folder.getChildFile("t0_s2_sample_src.wav")));
    ASSERT_TRUE(makeLink(outside, folder.getChildFile("folder_link")));
    ASSERT_TRUE(makeLink(outside.getChildFile("gone.wav"), folder.getChildFile("dangling")));
    ASSERT_TRUE(folder.getChildFile("sub").createDirectory());
    // A link one level down checks that the recursion into a real subfolder does not follow links
    // either.
    ASSERT_TRUE(makeLink(outside.getChildFile("inner"), folder.getChildFile("sub/inner_link")));

    conversionfolder::remove(folder);

    // A directory can be deleted only when empty, so the links, the dangling one included, must
    // have been unlinked first.
    EXPECT_EQ(modeOf(folder), 0u) << "the folder is gone";
    EXPECT_EQ(outside.getChildFile("sample.wav").loadFileAsString(), "precious");
    EXPECT_EQ(outside.getChildFile("inner/deep.wav").loadFileAsString(), "precious");
    EXPECT_TRUE(outside.getChildFile("inner").isDirectory());
    EXPECT_FALSE(isLink(folder));
}

TEST(ConversionFolder, ALinkPutInPlaceOfTheFolderIsNotFollowedOnRemoval)
{
    TemporaryUserFolder root;
    const auto outside = root.root().getChildFile("outside");
    ASSERT_TRUE(outside.createDirectory());
    // With mode 0700 and this user as owner, the target itself would pass for a private folder;
    // only the link at the name gives it away.
    ASSERT_TRUE(::chmod(outside.getFullPathName().toRawUTF8(), 0700) == 0);
    ASSERT_TRUE(outside.getChildFile("sample.wav").replaceWithText("precious"));

    const auto folder = root.root().getChildFile("QuillonMachine_conv_swapped");
    ASSERT_TRUE(makeLink(outside, folder));

    conversionfolder::remove(folder);

    // The link itself stays too, as removal acts only on a real folder at that name.
    EXPECT_TRUE(isLink(folder));
    EXPECT_EQ(outside.getChildFile("sample.wav").loadFileAsString(), "precious");
}
} // namespace quillon::test

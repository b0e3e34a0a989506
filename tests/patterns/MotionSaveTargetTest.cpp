/*
 * Checks how the path chosen in a save dialog becomes a motion name and a target file, or a
 * refusal. motionSaveTarget() gets one chosen path per case, and the result is compared field by
 * field. Accepted names are tried against a folder with two existing motions, since a match there
 * changes both the name and the file returned.
 */
#include <gtest/gtest.h>

#include "patterns/MotionSaveTarget.h"
#include "support/TemporaryUserFolder.h"

namespace quillon
{
// The whole typed name is kept (only a trailing ".kvmotion" goes), and a name the menu would show
// like an existing motion's is that motion: asked about and kept under its own name.
TEST(MotionSaveTarget, KeepsTheTypedNameAndFindsTheMotionOfTheSameName)
{
    test::TemporaryUserFolder user;
    const auto folder = user.root().getChildFile("Motions");
    const auto elsewhere = user.root().getChildFile("Elsewhere");
    ASSERT_TRUE(folder.createDirectory() && elsewhere.createDirectory());
    // The two extensions differ in case, so a match has to keep the existing file's own spelling.
    for (const char* existing : { "Wobble v1.kvmotion", "Pulse.KVMOTION" })
        ASSERT_TRUE(folder.getChildFile(existing).replaceWithText("KVMOTION 1\r\n"));

    struct Case
    {
        juce::File chosen;
        juce::String name;
        juce::File file;
        // True when saving would replace a motion under a path other than the chosen one, which
        // the dialog therefore has not asked about.
        bool asks;
    };
    // Only ".kvmotion" is cut off, so the ".2" in "Wobble v1.2" and the ".txt" stay in the name.
    // "wobble V1 " differs from an existing motion by case and a trailing space and resolves to
    // it. "Pulse.kvmotion" still asks because the file found ends in ".KVMOTION".
    const Case cases[] {
        { folder.getChildFile("Wobble v1.2"), "Wobble v1.2", folder.getChildFile("Wobble v1.2.kvmotion"), false },
        { folder.getChildFile("Wobble v1.3.kvmotion"), "Wobble v1.3", folder.getChildFile("Wobble v1.3.kvmotion"),
          false },
        { folder.getChildFile("Notes.txt"), "Notes.txt", folder.getChildFile("Notes.txt.kvmotion"), false },
        { folder.getChildFile("Wobble v1"), "Wobble v1", folder.getChildFile("Wobble v1.kvmotion"), true },
        { folder.getChildFile("wobble V1 "), "Wobble v1", folder.getChildFile("Wobble v1.kvmotion"), true },
        // The dialog itself asked about this one.
        { folder.getChildFile("Wobble v1.kvmotion"), "Wobble v1", folder.getChildFile("Wobble v1.kvmotion"), false },
        { folder.getChildFile("pulse"), "Pulse", folder.getChildFile("Pulse.KVMOTION"), true },
        { folder.getChildFile("Pulse.kvmotion"), "Pulse", folder.getChildFile("Pulse.KVMOTION"), true },
        // Another folder holds no motion of that name.
        { elsewhere.getChildFile("Wobble v1"), "Wobble v1", elsewhere.getChildFile("Wobble v1.kvmotion"), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.chosen.getFullPathName());
        const auto target = motionSaveTarget(c.chosen);
        EXPECT_EQ(target.refusal, "");
        EXPECT_EQ(target.name, c.name);
        EXPECT_EQ(target.file, c.file);
        EXPECT_EQ(target.replacesUnasked, c.asks);
    }
}

TEST(MotionSaveTarget, NamesThatCouldLeaveTheFolderOrAreBlankAreRefused)
{
    const juce::File folder("/tmp/Motions");
    struct Case
    {
        const char* fileName;
        const char* refusal;
    };
    // "A\\B" holds a single backslash. " .kvmotion" is blank once the extension is gone, so it
    // gets the same message as a name of spaces, without a quoted name.
    const Case cases[] {
        { "Up..Down", "Could not save motion \"Up..Down\": a motion name cannot contain \"..\"" },
        { "A\\B", "Could not save motion \"A\\B\": a motion name cannot contain \"/\" or \"\\\"" },
        { " .kvmotion", "Could not save motion: type a name" },
        { "   ", "Could not save motion: type a name" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fileName);
        const auto target = motionSaveTarget(folder.getChildFile(c.fileName));
        EXPECT_EQ(target.refusal, c.refusal);
        // A refusal comes with a default File, so there is no path to write to by mistake.
        EXPECT_EQ(target.file, juce::File());
    }
}
} // namespace quillon

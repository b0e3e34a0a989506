/*
 * Starts real child processes to check that a folder name full of shell syntax reaches xdg-open as
 * one unchanged argument. FakeOpener puts its own xdg-open first on PATH, DesktopActions starts it
 * through ChildProcessLauncher, and the tests poll the record file because the child writes it in
 * its own time. PATH and the working folder belong to the whole process, so the fake puts both
 * back when it goes.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ChildProcessLauncher.h"
#include "platform/DesktopActions.h"

namespace quillon::platform
{
namespace
{
// A stand-in `xdg-open` first on PATH that appends its argument count and each argument,
// NUL-terminated, to a record file. The test runs in the scratch folder, so a name that a shell
// ran as a command would leave its file there.
class FakeOpener
{
public:
    FakeOpener()
        : previousFolder(juce::File::getCurrentWorkingDirectory()),
          previousPath(juce::SystemStats::getEnvironmentVariable("PATH", {}))
    {
        // The initialiser list has already read the old folder and PATH, so the destructor
        // restores the values from before these changes.
        root.createDirectory();
        const auto bin = root.getChildFile("bin");
        bin.createDirectory();
        const auto script = bin.getChildFile("xdg-open");
        // Started with the single argument /x, the script appends 1, NUL, /x, NUL. An argument
        // cannot contain NUL, so spaces and newlines survive the recording.
        script.replaceWithText("#!/bin/sh\n"
                               "printf '%s\\0' \"$#\" >> '"
                                   + record.getFullPathName()
                                   + "'\n"
                                     "for a in \"$@\"; do printf '%s\\0' \"$a\" >> '"
                                   + record.getFullPathName() + "'; done\n",
                               false, false, "\n");
        // Without the execute bit the PATH search would pass over this script and could find a
        // real xdg-open further on.
        script.setExecutePermission(true);
        ::setenv("PATH", (bin.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
        folders.createDirectory();
        folders.setAsCurrentWorkingDirectory();
    }

    ~FakeOpener()
    {
        // Leaves the scratch folder before it is deleted, so the process is not left in a folder
        // that no longer exists.
        previousFolder.setAsCurrentWorkingDirectory();
        ::setenv("PATH", previousPath.toRawUTF8(), 1);
        root.deleteRecursively();
    }

    // Every call so far, each as the list of arguments it received.
    std::vector<juce::StringArray> calls() const
    {
        juce::MemoryBlock bytes;
        // Before the first call there is no record file; the block then stays empty and so does
        // the result.
        record.loadFileAsData(bytes);
        std::vector<juce::String> fields;
        const auto* data = static_cast<const char*>(bytes.getData());
        // A field counts only once its NUL has arrived, so a half-written argument at the end is
        // left out.
        size_t start = 0;
        for (size_t i = 0; i < bytes.getSize(); ++i)
            if (data[i] == 0)
            {
                fields.push_back(juce::String::fromUTF8(data + start, (int) (i - start)));
                start = i + 1;
            }
        std::vector<juce::StringArray> result;
        for (size_t i = 0; i < fields.size();)
        {
            // The fields "1", "/a", "2", "/b" give one call with /a; the second call announces two
            // arguments but has one so far, so parsing stops there.
            const auto count = (size_t) fields[i++].getIntValue();
            // The opener appends its count and then each argument: a call still being written
            // is not a call yet.
            if (fields.size() - i < count)
                break;
            juce::StringArray arguments;
            for (size_t k = 0; k < count; ++k)
                arguments.add(fields[i++]);
            result.push_back(arguments);
        }
        return result;
    }

    // Reads the record again every 10 ms for about ten seconds at most. The last check after the
    // loop also counts a call that arrived during the final sleep.
    bool waitForCalls(size_t count) const
    {
        for (int i = 0; i < 1000 && calls().size() < count; ++i)
            juce::Thread::sleep(10);
        return calls().size() >= count;
    }

    // Looks for files only, at any depth, so the folders the tests create there do not count as
    // strays.
    juce::Array<juce::File> strayFiles() const { return folders.findChildFiles(juce::File::findFiles, true, "*"); }

    juce::File root = juce::File::getSpecialLocation(juce::File::tempDirectory)
                          .getChildFile("korvanta-opener-" + juce::Uuid().toString());
    juce::File record = root.getChildFile("record");
    juce::File folders = root.getChildFile("folders");

private:
    juce::File previousFolder;
    juce::String previousPath;
};

bool waitUntilAllExited(ChildProcessLauncher& launcher)
{
    // Polls until reapFinished() returns 0, for about ten seconds at most.
    for (int i = 0; i < 1000 && launcher.reapFinished() > 0; ++i)
        juce::Thread::sleep(10);
    return launcher.reapFinished() == 0;
}

// Legal Linux names without a slash, since getChildFile() would read a slash as a subfolder. They
// cover command substitution, a command separator, quotes, repeated and trailing spaces, a
// newline, a leading dash and an escaped variable.
const char* const hostileNames[] = {
    "$(touch pwned)", "`touch pwned`", "a; touch pwned", "it's \"quoted\"", "two  spaces ",
    "new\nline",      "-rf",           "\\$HOME",
};
} // namespace

TEST(ChildProcessLauncher, EveryNameReachesTheOpenerAsOneArgumentAndNothingElseRuns)
{
    FakeOpener opener;
    ChildProcessLauncher launcher;
    DesktopActions actions { launcher };

    // Each name causes two launches, so the eight names end at 16.
    size_t expected = 0;
    for (const auto* name : hostileNames)
    {
        const auto folder = opener.folders.getChildFile(name);
        ASSERT_TRUE(folder.createDirectory()) << name;
        ASSERT_TRUE(actions.openFolder(folder)) << name;
        // Without this wait, back() could still be the call before, or there could be none.
        ASSERT_TRUE(opener.waitForCalls(++expected)) << name;
        EXPECT_EQ(opener.calls().back(), juce::StringArray(folder.getFullPathName())) << name;

        const auto file = folder.getChildFile(juce::String(name) + ".wav");
        ASSERT_TRUE(file.replaceWithText("x")) << name;
        ASSERT_TRUE(actions.revealFile(file)) << name;
        ASSERT_TRUE(opener.waitForCalls(++expected)) << name;
        EXPECT_EQ(opener.calls().back(), juce::StringArray(folder.getFullPathName())) << name;
    }
    // Comes before the search for strays, so the started children have finished by then.
    EXPECT_TRUE(waitUntilAllExited(launcher));

    for (const auto& f : opener.strayFiles())
        EXPECT_TRUE(f.getFileName().endsWith(".wav")) << "something ran and made " << f.getFullPathName();
}

// The same check catches a shell: the framework's own document opener builds a /bin/sh -c line.
TEST(ChildProcessLauncher, TheRecordingOpenerCatchesAShellCommandLine)
{
    FakeOpener opener;
    const auto folder = opener.folders.getChildFile("$(touch pwned)");
    ASSERT_TRUE(folder.createDirectory());

    ASSERT_TRUE(juce::Process::openDocument(folder.getFullPathName(), {}));

    // The working folder is the fake's scratch folder, so the relative name in the touch command
    // ends up here.
    const auto pwned = opener.folders.getChildFile("pwned");
    for (int i = 0; i < 1000 && ! pwned.exists(); ++i)
        juce::Thread::sleep(10);
    EXPECT_TRUE(pwned.exists());
    // Keeps the fake alive until the opener has written its record, as the destructor deletes both
    // script and record.
    ASSERT_TRUE(opener.waitForCalls(1));
}

TEST(ChildProcessLauncher, RefusesWhatCannotBeStartedAsGiven)
{
    ChildProcessLauncher launcher;
    EXPECT_FALSE(launcher.launch({}));
    // The random part makes sure that no program of this name is on PATH; launch() itself must
    // report the failed start.
    EXPECT_FALSE(launcher.launch({ "korvanta-no-such-program-" + juce::Uuid().toString() }));
    EXPECT_FALSE(launcher.launch({ "/bin/true", "", "x" })) << "an empty argument would shift the others";
    // A bare name has to be found through PATH, unlike the full path above.
    EXPECT_TRUE(launcher.launch({ "true" }));
    EXPECT_TRUE(waitUntilAllExited(launcher));
}
} // namespace quillon::platform

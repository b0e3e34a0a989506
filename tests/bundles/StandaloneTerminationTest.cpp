#include <gtest/gtest.h>

#include <csignal>

#include <juce_core/juce_core.h>

// The built standalone program, started as a desktop session starts it, ended as a logout or a
// shutdown ends it: with SIGTERM.
namespace
{
// A home of the program's own, so its settings and data go nowhere else.
struct TemporaryHome
{
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getChildFile("korvanta-standalone-" + juce::Uuid().toString());
    TemporaryHome() { folder.createDirectory(); }
    ~TemporaryHome() { folder.deleteRecursively(); }
};

// The plug-in state the standalone's own settings file holds, or empty text.
juce::String savedSession(const juce::File& home)
{
    const auto xml = juce::parseXML(home.getChildFile(".config/Korvanta.settings"));
    if (xml == nullptr)
        return {};
    for (auto* value : xml->getChildWithTagNameIterator("VALUE"))
        if (value->getStringAttribute("name") == "filterState")
        {
            juce::MemoryBlock block;
            if (block.fromBase64Encoding(value->getStringAttribute("val")))
                return block.toString();
        }
    return {};
}
} // namespace

TEST(StandaloneProgram, SigtermSavesTheSessionAsClosingTheWindowDoes)
{
    TemporaryHome home;
    const auto log = home.folder.getChildFile("output.txt");
    juce::ChildProcess program;
    // The shell says its process id and becomes the program, which keeps that id; the program's
    // output goes to a file, so no pipe fills while the test waits.
    const juce::StringArray command {
        "/bin/sh", "-c",
        "echo $$; exec env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME=\"$0\" \"$1\" >\"$0/output.txt\" 2>&1",
        home.folder.getFullPathName(), KORVANTA_STANDALONE
    };
    ASSERT_TRUE(program.start(command, juce::ChildProcess::wantStdOut));
    const auto pid = program.readAllProcessOutput().trim().getIntValue();
    ASSERT_GT(pid, 0);

    // Its processor says so once it stands; from then on SIGTERM is the program's to handle.
    for (int waited = 0;
         waited < 120000 && program.isRunning() && ! log.loadFileAsString().contains("Starting Quillon"); waited += 50)
        juce::Thread::sleep(50);
    ASSERT_TRUE(log.loadFileAsString().contains("Starting Quillon")) << log.loadFileAsString();
    EXPECT_EQ(savedSession(home.folder), "") << "nothing is saved before the session ends";

    ASSERT_EQ(::kill((pid_t) pid, SIGTERM), 0);
    const bool ended = program.waitForProcessToFinish(120000);
    if (! ended)
        program.kill();
    ASSERT_TRUE(ended);
    EXPECT_EQ(program.getExitCode(), 0u);

    const auto session = savedSession(home.folder);
    EXPECT_TRUE(session.contains("<ProjectState ")) << session.substring(0, 200);
}

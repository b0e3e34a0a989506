#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include "ui/editor/EditorSizing.h"

// The built standalone program, started as a desktop session starts it, ended as a logout or a
// shutdown ends it (SIGTERM) or as a crash or a power cut ends it (SIGKILL), and clicked through
// the X server as a user clicks it.
namespace
{
constexpr int kWaitMs = 120000;

// A home of the program's own, so its settings and data go nowhere else.
struct TemporaryHome
{
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getChildFile("korvanta-standalone-" + juce::Uuid().toString());
    TemporaryHome() { folder.createDirectory(); }
    ~TemporaryHome() { folder.deleteRecursively(); }

    juce::File sessionFolder() const { return folder.getChildFile(".config/Ostrel/Korvanta"); }
    // The framework's settings file, where the window keeps the audio device and its place, and
    // where versions before the session file kept the project.
    juce::File frameworkSettings() const { return folder.getChildFile(".config/Korvanta.settings"); }
    juce::PropertiesFile::Options frameworkSettingsOptions() const
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Korvanta";
        options.filenameSuffix = ".settings";
        options.folderName = folder.getChildFile(".config").getFullPathName();
        return options;
    }
    juce::File session(int number = 1) const
    {
        return sessionFolder().getChildFile("Standalone Session" + (number > 1 ? " " + juce::String(number) : "")
                                            + ".kvtsession");
    }
};

// The notes of every track of every pad in a saved session: "0." for a track without notes.
juce::StringArray beatOf(const juce::File& session)
{
    juce::StringArray tracks;
    const auto text = session.loadFileAsString();
    for (int at = text.indexOf("TrackEventsV3=\""); at >= 0; at = text.indexOf(at + 1, "TrackEventsV3=\""))
        tracks.add(text.substring(at + 15, text.indexOfChar(at + 15, '"')));
    return tracks;
}

bool holdsNotes(const juce::StringArray& beat)
{
    for (const auto& track : beat)
        if (track != "0.")
            return true;
    return false;
}

bool waitFor(const std::function<bool()>& done, int timeoutMs = kWaitMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 50)
    {
        if (done())
            return true;
        juce::Thread::sleep(50);
    }
    return done();
}

// The top-level window whose title is `title`, or 0.
Window findWindow(Display* display, Window parent, const juce::String& title)
{
    XTextProperty name {};
    if (XGetWMName(display, parent, &name) != 0 && name.value != nullptr)
    {
        const bool found = juce::String::fromUTF8((const char*) name.value) == title;
        XFree(name.value);
        if (found)
            return parent;
    }
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i)
        found = findWindow(display, children[i], title);
    if (children != nullptr)
        XFree(children);
    return found;
}

// One run of the program in `home`; its output goes to a file of the run through a process of its
// own, so it is kept whatever limit the program runs under and no pipe fills while the test waits.
class ProgramRun
{
public:
    ProgramRun(const TemporaryHome& home, const juce::String& logName) : log(home.folder.getChildFile(logName))
    {
        // The shell says its process id and becomes the program, which keeps that id.
        const juce::StringArray command { "/bin/bash",
                                          "-c",
                                          "echo $$; exec env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME=\"$0\" \"$1\" "
                                          "> >(exec cat >\"$2\") 2>&1",
                                          home.folder.getFullPathName(),
                                          KORVANTA_STANDALONE,
                                          log.getFullPathName() };
        started = program.start(command, juce::ChildProcess::wantStdOut);
        if (started)
            pid = (pid_t) program.readAllProcessOutput().trim().getIntValue();
        // Its processor says so once it stands; from then on signals are the program's to handle.
        if (pid > 0)
            waitFor([this] { return ! program.isRunning() || output().contains("Starting Quillon"); });
    }

    ~ProgramRun()
    {
        if (program.isRunning())
            ::kill(pid, SIGKILL);
    }

    bool isUp() { return pid > 0 && program.isRunning() && output().contains("Starting Quillon"); }
    juce::String output() const { return log.loadFileAsString(); }

    // Ends the program with `signal`; true when it ended within the wait.
    bool end(int signal)
    {
        if (::kill(pid, signal) != 0)
            return false;
        return program.waitForProcessToFinish(kWaitMs);
    }
    juce::uint32 exitCode() { return program.getExitCode(); }

    juce::ChildProcess program;
    pid_t pid = 0;
    bool started = false;
    juce::File log;
};

// The X server the program shows its window on, for the test's clicks.
struct XScreenClicks
{
    // Windows of other programs on the display can go while the tree is walked; Xlib's default
    // handler would end the test on that.
    XScreenClicks()
    {
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    Display* display = XOpenDisplay(nullptr);
    ~XScreenClicks()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }

    Window waitForWindow(const juce::String& title)
    {
        Window window = 0;
        waitFor([&] { return (window = findWindow(display, DefaultRootWindow(display), title)) != 0; });
        return window;
    }

    // Generate as a user does it: a click on the Generate button of the program's window, where the
    // editor at its first size puts it (the window frames the editor below its title bar), then its
    // key, G, with the window's keyboard, in case the click only brought the window the focus.
    void clickGenerate(Window window)
    {
        // A window just shown may not take clicks yet.
        juce::Thread::sleep(1000);
        XWindowAttributes attributes {};
        XGetWindowAttributes(display, window, &attributes);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        const int border = (attributes.width - quillon::editorsizing::kBaseWidth) / 2;
        const int editorTop = attributes.height - border - quillon::editorsizing::kBaseHeight;
        XTestFakeMotionEvent(display, -1, x + border + quillon::editorsizing::kBaseWidth / 2, y + editorTop + 496, 0);
        XSync(display, False);
        juce::Thread::sleep(100);
        XTestFakeButtonEvent(display, 1, True, 0);
        XSync(display, False);
        juce::Thread::sleep(50);
        XTestFakeButtonEvent(display, 1, False, 0);
        XSync(display, False);
        juce::Thread::sleep(100);
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
        juce::Thread::sleep(200);
        const auto key = XKeysymToKeycode(display, XK_g);
        XTestFakeKeyEvent(display, key, True, 0);
        XSync(display, False);
        juce::Thread::sleep(50);
        XTestFakeKeyEvent(display, key, False, 0);
        XSync(display, False);
    }
};
} // namespace

TEST(StandaloneProgram, SigtermSavesTheSessionAsClosingTheWindowDoes)
{
    TemporaryHome home;
    ProgramRun run(home, "output.txt");
    ASSERT_TRUE(run.isUp()) << run.output();
    EXPECT_FALSE(home.session().exists()) << "nothing is saved before anything changed";

    ASSERT_TRUE(run.end(SIGTERM));
    EXPECT_EQ(run.exitCode(), 0u);
    EXPECT_TRUE(home.session().loadFileAsString().contains("<ProjectState ")) << run.output();
    EXPECT_FALSE(home.folder.getChildFile(".config/Korvanta.settings").loadFileAsString().contains("filterState"))
        << "the framework's settings file keeps the audio device, not the project";
}

TEST(StandaloneProgram, KilledFiveSecondsAfterGenerateTheBeatIsThereAtTheNextStart)
{
    XScreenClicks screen;
    ASSERT_NE(screen.display, nullptr) << "the standalone needs a display";
    TemporaryHome home;
    juce::StringArray generated;
    {
        ProgramRun run(home, "first.txt");
        ASSERT_TRUE(run.isUp()) << run.output();
        const auto window = screen.waitForWindow("Korvanta");
        ASSERT_NE(window, 0u);
        screen.clickGenerate(window);
        juce::Thread::sleep(5000);
        ASSERT_TRUE(run.end(SIGKILL));
        generated = beatOf(home.session());
        ASSERT_TRUE(holdsNotes(generated)) << run.output();
    }
    ProgramRun next(home, "next.txt");
    ASSERT_TRUE(next.isUp()) << next.output();
    ASSERT_TRUE(next.end(SIGTERM));
    EXPECT_EQ(next.exitCode(), 0u);
    EXPECT_FALSE(next.output().contains("could not be read")) << next.output();
    EXPECT_EQ(beatOf(home.session()), generated) << "the restored beat, not a new project, is saved at quit";
}

TEST(StandaloneProgram, AFullDiskAtQuitKeepsThePreviousSessionAndSaysWhy)
{
    XScreenClicks screen;
    ASSERT_NE(screen.display, nullptr) << "the standalone needs a display";
    TemporaryHome home;
    // The program's writes past its file size limit fail as on a full disk, and do not end it.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ProgramRun run(home, "output.txt");
    std::signal(SIGXFSZ, previousHandler);
    ASSERT_TRUE(run.isUp()) << run.output();
    const auto window = screen.waitForWindow("Korvanta");
    ASSERT_NE(window, 0u);

    screen.clickGenerate(window);
    ASSERT_TRUE(waitFor([&] { return holdsNotes(beatOf(home.session())); })) << run.output();
    juce::MemoryBlock saved;
    ASSERT_TRUE(home.session().loadFileAsData(saved));

    const rlimit full { (rlim_t) saved.getSize() / 2, (rlim_t) saved.getSize() / 2 };
    ASSERT_EQ(::prlimit(run.pid, RLIMIT_FSIZE, &full, nullptr), 0);
    screen.clickGenerate(window);
    const auto said = "Couldn't save the session " + home.session().getFullPathName()
                      + ": the file is larger than the system allows.";
    EXPECT_TRUE(waitFor([&] { return run.output().contains(said); }, 30000)) << run.output();

    ASSERT_TRUE(run.end(SIGTERM));
    EXPECT_EQ(run.exitCode(), 0u);
    // Said by the automatic save and again by the save at quit.
    const auto lines = juce::StringArray::fromLines(run.output());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), said), 2) << run.output();
    juce::MemoryBlock after;
    ASSERT_TRUE(home.session().loadFileAsData(after));
    EXPECT_TRUE(after == saved) << "the previous session is left whole";
    EXPECT_TRUE(home.sessionFolder().findChildFiles(juce::File::findFiles, false, ".kvt-*").isEmpty());
}

TEST(StandaloneProgram, ASecondWindowNeverWritesOverTheFirstsWork)
{
    XScreenClicks screen;
    ASSERT_NE(screen.display, nullptr) << "the standalone needs a display";
    TemporaryHome home;
    juce::StringArray firstWork;
    {
        ProgramRun first(home, "first.txt");
        ASSERT_TRUE(first.isUp()) << first.output();
        const auto window = screen.waitForWindow("Korvanta");
        ASSERT_NE(window, 0u);
        screen.clickGenerate(window);
        ASSERT_TRUE(waitFor([&] { return holdsNotes(beatOf(home.session())); })) << first.output();
        firstWork = beatOf(home.session());

        ProgramRun second(home, "second.txt");
        ASSERT_TRUE(second.isUp()) << second.output();
        EXPECT_NE(screen.waitForWindow("Korvanta (session 2)"), 0u) << "the second window names its session";

        // The first quits, then the second, last, with its new project.
        ASSERT_TRUE(first.end(SIGTERM));
        ASSERT_TRUE(second.end(SIGTERM));
        EXPECT_EQ(second.exitCode(), 0u);
        EXPECT_EQ(beatOf(home.session()), firstWork);
        EXPECT_TRUE(home.session(2).existsAsFile());
        EXPECT_FALSE(holdsNotes(beatOf(home.session(2))));
    }
    // The next start is the first window's work again.
    ProgramRun again(home, "again.txt");
    ASSERT_TRUE(again.isUp()) << again.output();
    ASSERT_TRUE(again.end(SIGTERM));
    EXPECT_EQ(beatOf(home.session()), firstWork);
}

TEST(StandaloneProgram, TheProjectAnOlderVersionKeptInTheFrameworksSettingsIsRestoredAndTheDeviceSavedAsBefore)
{
    TemporaryHome home;
    juce::String project;
    {
        ProgramRun run(home, "first.txt");
        ASSERT_TRUE(run.isUp()) << run.output();
        ASSERT_TRUE(run.end(SIGTERM));
        project = home.session().loadFileAsString();
        ASSERT_TRUE(project.contains("presetName=\"Default\"")) << project.substring(0, 300);
        project = project.replace("presetName=\"Default\"", "presetName=\"Older Beat\"");
        ASSERT_TRUE(home.session().deleteFile());
        ASSERT_TRUE(home.frameworkSettings().deleteFile());
    }
    {
        // As the framework's window of an older version wrote it.
        juce::PropertiesFile older(home.frameworkSettingsOptions());
        older.setValue("filterState",
                       juce::MemoryBlock(project.toRawUTF8(), project.getNumBytesAsUTF8()).toBase64Encoding());
        older.setValue("windowX", 7);
        ASSERT_TRUE(older.save());
    }

    ProgramRun run(home, "second.txt");
    ASSERT_TRUE(run.isUp()) << run.output();
    ASSERT_TRUE(run.end(SIGTERM));
    EXPECT_EQ(run.exitCode(), 0u);
    EXPECT_TRUE(home.session().loadFileAsString().contains("presetName=\"Older Beat\"")) << run.output();

    // The framework's own loader reads what the window saved at quit, without the project.
    juce::PropertiesFile after(home.frameworkSettingsOptions());
    EXPECT_FALSE(after.containsKey("filterState"));
    EXPECT_TRUE(after.containsKey("shouldMuteInput")) << after.getAllProperties().getDescription();
    EXPECT_TRUE(after.containsKey("windowX")) << after.getAllProperties().getDescription();
}

// Files the framework's loader and base64 decoder took as they stood: they ended the program at its
// start (the first allocates the size its project declares, the second has text beside elements in
// a value).
TEST(StandaloneProgram, ADamagedFrameworksSettingsFileNeitherEndsTheStartNorIsLost)
{
    const juce::String header("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n  ");
    struct Case
    {
        const char* name;
        juce::String text;
        juce::String kept; // still in the file after the run
    };
    const Case cases[] = {
        { "a project of minus one bytes", header + "<VALUE name=\"filterState\" val=\"-1.ABCDEFGH\"/>\n</PROPERTIES>\n",
          "val=\"-1.ABCDEFGH\"" }, // not taken: left for a later version to try
        { "text beside elements", header + "<VALUE name=\"x\"><a>t<b><c/></b></a></VALUE>\n</PROPERTIES>\n", "<c/>" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TemporaryHome home;
        ASSERT_TRUE(home.frameworkSettings().getParentDirectory().createDirectory());
        ASSERT_TRUE(home.frameworkSettings().replaceWithText(c.text));

        ProgramRun run(home, "output.txt");
        ASSERT_TRUE(run.isUp()) << run.output();
        ASSERT_TRUE(run.end(SIGTERM));
        EXPECT_EQ(run.exitCode(), 0u);
        EXPECT_TRUE(home.session().loadFileAsString().contains("<ProjectState ")) << run.output();
        EXPECT_TRUE(home.frameworkSettings().loadFileAsString().contains(c.kept))
            << home.frameworkSettings().loadFileAsString();
    }
}

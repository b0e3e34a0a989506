#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/processor/StandaloneSession.h"
#include "model/Paths.h"
#include "support/CapturedOutput.h"
#include "support/FileSizeLimit.h"
#include "support/HostileFiles.h"
#include "support/MessageLoop.h"
#include "support/OutsideAudio.h"
#include "support/SaveFailures.h"
#include "support/TemporaryUserFolder.h"

// The standalone program's project between runs, as the program keeps it: a session file written
// a moment after each change and at quit, one per running window.
namespace quillon::test
{
namespace
{
// One standalone window as the program makes it: a processor and the session it restores.
struct Window
{
    std::unique_ptr<QuillonAudioProcessor> processor;
    std::unique_ptr<StandaloneSession> session;
    StandaloneSession::Restored restored;

    explicit Window(const juce::MemoryBlock& earlierState = {})
    {
        CapturedOutput quiet;
        processor = std::make_unique<QuillonAudioProcessor>();
        session = std::make_unique<StandaloneSession>(paths::standaloneSessionFolder(),
                                                      [this]() -> juce::AudioProcessor* { return processor.get(); });
        restored = session->restore(earlierState);
    }

    // The program ends without a word (kill -9, a crash, a power cut): nothing more is written.
    ~Window()
    {
        CapturedOutput quiet;
        session.reset();
        processor.reset();
    }

    juce::MemoryBlock state() const
    {
        juce::MemoryBlock block;
        processor->getStateInformation(block);
        return block;
    }

    void generate()
    {
        ASSERT_TRUE(processor->beatGeneration.requestGenerate());
        ASSERT_TRUE(runMessageLoopUntil([this] { return ! processor->beatGeneration.generator->isGenerationPending(); },
                                        10000));
    }

    BeatTracks beat() const
    {
        return processor->projectState->getBeatSlot(processor->projectState->getSelectedBeat()).tracks;
    }
};

bool holdsNotes(const BeatTracks& tracks)
{
    for (const auto& track : tracks)
        if (! track.empty())
            return true;
    return false;
}

// Waits for the automatic save of the window's project as it is now.
bool savedAsItIs(const Window& window, int timeoutMs = 10000)
{
    const auto state = window.state();
    return runMessageLoopUntil([&] { return fileBytes(window.session->file()) == state; }, timeoutMs);
}
} // namespace

TEST(StandaloneSession, AChangeIsSavedWithinMomentsAndSurvivesTheProgramBeingKilled)
{
    TemporaryUserFolder user;
    BeatTracks generated;
    {
        Window first;
        EXPECT_TRUE(first.restored.notice.isEmpty()) << first.restored.notice;
        EXPECT_EQ(first.session->number(), 1);
        first.generate();
        generated = first.beat();
        ASSERT_TRUE(holdsNotes(generated));
        // A few seconds after Generate, with no quit, the session file holds the beat.
        EXPECT_TRUE(savedAsItIs(first));
        EXPECT_TRUE(temporaryFilesIn(first.session->file().getParentDirectory()).isEmpty());
    }
    Window next;
    EXPECT_TRUE(next.restored.notice.isEmpty()) << next.restored.notice;
    EXPECT_EQ(next.beat(), generated);
}

TEST(StandaloneSession, AFailedSaveAtQuitKeepsThePreviousSessionAndSaysWhy)
{
    TemporaryUserFolder user;
    BeatTracks saved;
    juce::MemoryBlock savedBytes;
    {
        Window first;
        first.generate();
        ASSERT_TRUE(savedAsItIs(first));
        saved = first.beat();
        savedBytes = fileBytes(first.session->file());

        // The next change meets a full disk at quit.
        first.generate();
        ASSERT_NE(first.beat(), saved);
        juce::Result atQuit = juce::Result::ok();
        {
            const FileSizeLimit full((rlim_t) savedBytes.getSize() / 2);
            CapturedOutput quiet;
            atQuit = first.session->saveNow();
        }
        ASSERT_TRUE(atQuit.failed());
        EXPECT_EQ(StandaloneSession::failureText(first.session->file(), atQuit),
                  "Couldn't save the session " + first.session->file().getFullPathName()
                      + ": the file is larger than the system allows.");
        EXPECT_EQ(fileBytes(first.session->file()), savedBytes);
        EXPECT_TRUE(temporaryFilesIn(first.session->file().getParentDirectory()).isEmpty());
    }
    Window next;
    EXPECT_TRUE(next.restored.notice.isEmpty()) << next.restored.notice;
    EXPECT_EQ(next.beat(), saved);
}

TEST(StandaloneSession, AnAutomaticSaveThatFailsIsSaidAndTriedAgain)
{
    TemporaryUserFolder user;
    Window window;
    juce::StringArray problems;
    window.session->onAutosaveProblem = [&](const juce::String& text) { problems.add(text); };
    window.generate();
    ASSERT_TRUE(savedAsItIs(window));
    const auto before = fileBytes(window.session->file());
    {
        const FileSizeLimit full((rlim_t) before.getSize() / 2);
        CapturedOutput quiet;
        window.generate();
        ASSERT_TRUE(runMessageLoopUntil([&] { return ! problems.isEmpty(); }, 10000));
        EXPECT_EQ(fileBytes(window.session->file()), before);
    }
    EXPECT_TRUE(problems[0].startsWith("Couldn't save the session ")) << problems[0];
    EXPECT_TRUE(problems[0].endsWith(": the file is larger than the system allows.")) << problems[0];
    // Room again: the change is saved without another edit, and the window hears it is fine.
    EXPECT_TRUE(savedAsItIs(window));
    EXPECT_TRUE(runMessageLoopUntil([&] { return problems.size() == 2; }, 5000));
    EXPECT_EQ(problems[problems.size() - 1], "");
}

TEST(StandaloneSession, ASecondWindowKeepsASessionOfItsOwnAndNeverWritesOverTheFirst)
{
    TemporaryUserFolder user;
    BeatTracks firstBeat;
    juce::File firstFile;
    {
        Window first;
        first.generate();
        ASSERT_TRUE(savedAsItIs(first));
        firstBeat = first.beat();
        firstFile = first.session->file();
        const auto firstBytes = fileBytes(firstFile);

        {
            Window second;
            EXPECT_EQ(second.session->number(), 2);
            EXPECT_NE(second.session->file(), firstFile);
            EXPECT_FALSE(holdsNotes(second.beat())) << "the second window does not take the first's project";
            second.generate();
            EXPECT_TRUE(second.session->saveNow().wasOk());
            EXPECT_TRUE(savedAsItIs(second));
            // The second window quits last: the first's work is untouched.
        }
        EXPECT_EQ(fileBytes(firstFile), firstBytes);
    }
    // The next start is the first window again.
    Window next;
    EXPECT_EQ(next.session->file(), firstFile);
    EXPECT_EQ(next.beat(), firstBeat);
}

TEST(StandaloneSession, WhenEverySessionIsHeldTheWindowSaysSoAndSavesNothing)
{
    TemporaryUserFolder user;
    // Other windows hold every session (their processors play no part in the claim).
    std::vector<std::unique_ptr<StandaloneSession>> open;
    for (int i = 0; i < StandaloneSession::kMaxSessions; ++i)
        open.push_back(std::make_unique<StandaloneSession>(paths::standaloneSessionFolder(), nullptr));
    EXPECT_EQ(open.back()->number(), StandaloneSession::kMaxSessions);
    const auto filesBefore = paths::standaloneSessionFolder().findChildFiles(juce::File::findFiles, false, "*");

    Window extra;
    EXPECT_EQ(extra.session->file(), juce::File());
    EXPECT_EQ(extra.session->number(), 0);
    EXPECT_TRUE(extra.restored.notice.contains("not kept")) << extra.restored.notice;
    extra.generate();
    EXPECT_TRUE(extra.session->saveNow().wasOk());
    EXPECT_EQ(paths::standaloneSessionFolder().findChildFiles(juce::File::findFiles, false, "*").size(),
              filesBefore.size());
}

TEST(StandaloneSession, AnUnreadableSessionIsKeptAsideSaidAndNeverWrittenOver)
{
    TemporaryUserFolder user;
    juce::MemoryBlock good;
    {
        Window maker;
        maker.generate();
        good = maker.state();
    }
    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
    };
    const std::vector<Case> cases {
        { "cut off by a full disk", juce::MemoryBlock(good.getData(), good.getSize() / 2) },
        { "empty", juce::MemoryBlock() },
        { "another document", juce::MemoryBlock("<Kit name=\"x\"/>", 15) },
        { "not text", juce::MemoryBlock("\x01\x02\xff\xfe", 4) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto file = paths::standaloneSessionFolder().getChildFile("Standalone Session.kvtsession");
        ASSERT_TRUE(paths::standaloneSessionFolder().createDirectory());
        file.deleteFile();
        ASSERT_TRUE(file.create()); // an empty file stays one (replaceWithData would remove it)
        ASSERT_TRUE(c.bytes.isEmpty() || file.replaceWithData(c.bytes.getData(), c.bytes.getSize()));

        Window window;
        const auto kept = file.getSiblingFile(file.getFileName() + ".bad");
        EXPECT_TRUE(window.restored.notice.contains("could not be read")) << window.restored.notice;
        EXPECT_TRUE(window.restored.notice.contains(kept.getFullPathName())) << window.restored.notice;
        EXPECT_EQ(fileBytes(kept), c.bytes);
        EXPECT_FALSE(holdsNotes(window.beat()));

        // The new project's first save goes where the unreadable file was; the copy stays.
        window.generate();
        EXPECT_TRUE(window.session->saveNow().wasOk());
        EXPECT_EQ(fileBytes(file), window.state());
        EXPECT_EQ(fileBytes(kept), c.bytes);
        kept.deleteFile();
        file.deleteFile();
    }
}

// A FIFO never gets a writer and /dev/zero never ends: read, either would hold the window's start
// for good. Neither is a session file to read, to copy or to write over.
TEST(StandaloneSession, WhatIsNoRegularFileNeitherHoldsTheStartNorIsReplaced)
{
    struct Case
    {
        const char* name;
        HostileKind kind;
        bool atCopy; // at "<name>.bad", beside an empty session file, rather than at the session file
    };
    const Case cases[] = {
        { "a FIFO as the session", HostileKind::fifo, false },
        { "a link to /dev/zero as the session", HostileKind::linkToDevZero, false },
        { "a FIFO where the copy goes", HostileKind::fifo, true },
        { "a link to /dev/zero where the copy goes", HostileKind::linkToDevZero, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TemporaryUserFolder user;
        const auto folder = paths::standaloneSessionFolder();
        ASSERT_TRUE(folder.createDirectory());
        const auto file = folder.getChildFile("Standalone Session.kvtsession");
        const auto copy = file.getSiblingFile(file.getFileName() + ".bad");
        const auto hostile = c.atCopy ? copy : file;
        ASSERT_TRUE(makeHostileFile(c.kind, hostile));
        if (c.atCopy)
            ASSERT_TRUE(file.create());

        std::unique_ptr<Window> window;
        ASSERT_TRUE(returnsWithin(10000, [&] { window = std::make_unique<Window>(); }, { hostile }))
            << "the start waited on it";
        EXPECT_TRUE(window->restored.notice.contains("could not be read")) << window->restored.notice;
        EXPECT_FALSE(hostile.existsAsFile() && sample::isRegularFile(hostile)) << "it was written over";
        if (c.atCopy)
        {
            // The empty session is kept beside what is there, and the new project saved in its place.
            EXPECT_NE(window->session->file(), juce::File());
            const auto kept = folder.findChildFiles(juce::File::findFiles, false, "*.bad");
            ASSERT_EQ(kept.size(), 2) << window->restored.notice;
            for (const auto& k : kept)
                if (k != copy)
                    EXPECT_TRUE(window->restored.notice.contains(k.getFullPathName())) << window->restored.notice;
            window->generate();
            EXPECT_TRUE(window->session->saveNow().wasOk());
            EXPECT_EQ(fileBytes(file), window->state());
        }
        else
        {
            EXPECT_TRUE(window->restored.notice.contains("left as it is")) << window->restored.notice;
            EXPECT_EQ(window->session->file(), juce::File());
        }
        window.reset();
    }
}

TEST(StandaloneSession, TheProjectAnOlderVersionKeptMovesIntoTheFirstSession)
{
    TemporaryUserFolder user;
    juce::MemoryBlock earlier;
    BeatTracks earlierBeat;
    {
        Window maker;
        maker.generate();
        earlier = maker.state();
        earlierBeat = maker.beat();
        maker.session->file().deleteFile();
    }
    {
        Window first(earlier);
        EXPECT_TRUE(first.restored.tookEarlierState);
        EXPECT_EQ(first.beat(), earlierBeat);
        EXPECT_EQ(fileBytes(first.session->file()), first.state());

        // A second window has a session of its own and leaves the older project alone.
        Window second(earlier);
        EXPECT_FALSE(second.restored.tookEarlierState);
        EXPECT_FALSE(holdsNotes(second.beat()));
    }
    // Once the session has a file, that file wins over what the older version kept.
    Window again(juce::MemoryBlock("<ProjectState/>", 15));
    EXPECT_FALSE(again.restored.tookEarlierState);
    EXPECT_EQ(again.beat(), earlierBeat);
}
} // namespace quillon::test

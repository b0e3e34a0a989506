/*
 * Exercises the preset service against real files: how it names, lists, saves, loads and refuses
 * presets. The first two tests look at the link between the preset name and the project tree; the
 * later ones share PresetRig, which puts a project service in its own user folder and routes
 * status messages into temporary state. A typical load test makes one named undo step, puts a file
 * in the presets folder, calls loadPreset, and compares the project XML, undo description and
 * status text. The capture hook matters to these checks, because without it a load leaves neither
 * an undo step nor a message.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model/Keys.h"
#include "model/Paths.h"
#include "model/PresetService.h"
#include "model/ProjectStateService.h"
#include "support/RecordingProjectListener.h"
#include "support/TemporaryUserFolder.h"

namespace quillon
{
TEST(PresetService, PresetNameFollowsTheCurrentProject)
{
    ProjectStateService service(nullptr);
    auto& presets = *service.presetService;
    // The project service hands over its own address and those of its tree and undo manager. Both
    // sides must work on the same objects, since a copy would let the name and the project drift
    // apart.
    EXPECT_EQ(presets.listener, &service);
    EXPECT_EQ(presets.stateTree, &service.stateTree);
    EXPECT_EQ(presets.undoManager, &service.undoManager);
    EXPECT_FALSE(presets.presetLoaded);

    test::RecordingProjectListener recorder(service);
    // Assigning to the juce::Value writes straight through to the property on the ProjectState
    // node. It notifies once and bypasses the undo manager, so a rename is not something the user
    // can undo.
    presets.presetName = "Night Drive";
    EXPECT_EQ(service.getProjectState()["presetName"].toString(), "Night Drive");
    EXPECT_EQ(recorder.calls, juce::StringArray("onDidChangePresetName()"));
    EXPECT_FALSE(service.undoManager.canUndo());

    // Swapping the ProjectState child is what a project load looks like to the preset service. The
    // value has to be bound again to the new node, or it would go on reading "Night Drive" from
    // the detached one.
    auto loaded = service.getProjectState().createCopy();
    loaded.setProperty("presetName", "Loaded One", nullptr);
    service.stateTree.removeAllChildren(nullptr);
    service.stateTree.appendChild(loaded, nullptr);
    EXPECT_EQ(presets.presetName.getValue().toString(), "Loaded One");

    // The binding must work for writes as well. ValueTree copies share one node, so the local
    // variable sees what was written into the attached project.
    presets.presetName = "Renamed";
    EXPECT_EQ(loaded["presetName"].toString(), "Renamed");
}

TEST(PresetService, StopsFollowingTheProjectWhenDestroyed)
{
    // The tree is declared outside the inner scope so that it outlives the service. A listener
    // still registered on it afterwards would be called on a destroyed object.
    juce::ValueTree state("State");
    state.appendChild(juce::ValueTree("ProjectState").setProperty("presetName", "A", nullptr), nullptr);
    juce::UndoManager undo;

    // The constructor needs a listener, but this test neither saves nor loads, so empty answers
    // are enough.
    struct Saver : PresetServiceListener
    {
        void onDidLoadPreset(const juce::String&, bool) override {}
        std::unique_ptr<juce::XmlElement> createSavedProjectXml() override { return nullptr; }
    } saver;

    // Shares the value source of presetName and outlives the service, which leaves something to
    // read once the service is gone.
    juce::Value observed;
    {
        PresetService presets(saver, state, undo);
        EXPECT_EQ(presets.presetName.getValue().toString(), "A");
        observed.referTo(presets.presetName);
    }
    // Attaching a project after the service is gone must not touch it.
    state.removeAllChildren(nullptr);
    state.appendChild(juce::ValueTree("ProjectState").setProperty("presetName", "B", nullptr), nullptr);
    EXPECT_EQ(observed.getValue().toString(), "A");
}
} // namespace quillon

namespace quillon
{
namespace
{
// A project service in its own user folder, whose status texts land in the project as the
// processor's hook puts them there.
struct PresetRig
{
    PresetRig()
    {
        // The hook captures the rig's address, so a rig has to stay where it was built and must
        // not be copied or moved.
        presets.postMessage = [this](const juce::String& text) { service.setMessageLabel(text); };
    }

    juce::File folder() const { return presets.presetsFolder; }
    // Messages live outside the project state, so a refusal can show a text while projectText()
    // stays the same.
    juce::String statusText() const { return service.superTemporaryState[keys::MessageLabel].toString(); }
    juce::String projectText() const { return service.getProjectState().toXmlString(); }

    // One named undo step the tests expect to survive a refused load.
    void renamePad(int pad, const juce::String& name)
    {
        // The transaction is opened before the node is created. One undo then takes back both the
        // name and, on the first rename, the PadNames node itself.
        service.undoManager.beginNewTransaction("Rename pad");
        auto padNames = service.getProjectState().getChildWithName(keys::PadNames);
        if (! padNames.isValid())
        {
            padNames = juce::ValueTree(keys::PadNames);
            service.getProjectState().appendChild(padNames, &service.undoManager);
        }
        padNames.setProperty(padNameKey(pad), name, &service.undoManager);
    }

    juce::String padName(int pad) const
    {
        // A missing node or property reads as an empty string, which is how a test recognises an
        // undone first rename.
        return service.getProjectState().getChildWithName(keys::PadNames)[padNameKey(pad)].toString();
    }

    // Members are built in the order they are declared: the folder must exist before the service
    // starts to use it, and it is destroyed after the service.
    test::TemporaryUserFolder userFolder;
    ProjectStateService service { nullptr };
    PresetService& presets { *service.presetService };
};

// Spelled out here instead of being read from the service, so that a reordered or renamed table
// entry fails the test. The order matters because presets are loaded by index, with user files
// numbered from numFactoryPresets on.
const char* const factoryNames[] = { "Default",           "Hip-Hop Beats",  "Techno Beats",       "Drum'n'Bass Beats",
                                     "Hip-Hop Song 1",    "Hip-Hop Song 2", "Hip-Hop Song 3",     "Techno Song 1",
                                     "Techno Song 2",     "Techno Song 3",  "Drum'n'Bass Song 1", "Drum'n'Bass Song 2",
                                     "Drum'n'Bass Song 3" };
} // namespace

TEST(PresetService, ListsTheFactoryPresetsInTableOrderThenTheUserFilesSorted)
{
    PresetRig rig;
    EXPECT_EQ(rig.folder(), paths::presetsFolder());
    EXPECT_TRUE(rig.folder().isDirectory());
    EXPECT_EQ(rig.presets.getPresetNames(), juce::StringArray(factoryNames, (int) std::size(factoryNames)));
    for (const auto& preset : PresetService::factoryPresets())
        EXPECT_NE(preset.data, nullptr) << preset.displayName << " is not built into the program";

    // The names tell several sort orders apart. A plain byte order would give "A Beat", "Beat 10",
    // "Beat 2", "b groove"; the list must instead ignore case and compare digits as numbers, so 2
    // comes before 10. The extension matches in either case and has to come last, which rules out
    // the .bak file.
    for (const auto* file : { "b groove.kvtpreset", "Beat 10.kvtpreset", "A Beat.KVTPRESET", "Beat 2.kvtpreset",
                              "notes.txt", "Beat 2.kvtpreset.bak" })
        ASSERT_TRUE(rig.folder().getChildFile(file).replaceWithText("<ProjectState/>"));
    // Neither a directory bearing the extension nor a file one level down may be listed: the
    // search takes plain files of the top folder only.
    ASSERT_TRUE(rig.folder().getChildFile("Folder.kvtpreset").createDirectory());
    ASSERT_TRUE(rig.folder().getChildFile("Sub").getChildFile("Deep.kvtpreset").create());

    const juce::StringArray user { "A Beat", "b groove", "Beat 2", "Beat 10" };
    EXPECT_EQ(rig.presets.getUserPresetNames(), user);

    auto all = juce::StringArray(factoryNames, (int) std::size(factoryNames));
    all.addArray(user);
    EXPECT_EQ(rig.presets.getPresetNames(), all);
}

TEST(PresetService, AUserPresetNamedLikeAFactoryPresetIsListedTwiceAndCountsAsFactory)
{
    PresetRig rig;
    ASSERT_TRUE(rig.presets.savePreset("Default").wasOk());
    ASSERT_TRUE(rig.presets.savePreset("Mine").wasOk());

    // User files follow the factory block without any merging, so "Default" appears at index 0 and
    // again at index numFactoryPresets, and the total grows by two.
    const auto names = rig.presets.getPresetNames();
    EXPECT_EQ(names.size(), PresetService::numFactoryPresets + 2);
    EXPECT_EQ(names[0], "Default");
    EXPECT_EQ(names[PresetService::numFactoryPresets], "Default");

    struct Case
    {
        const char* name;
        bool isUser;
    };
    // A factory name wins even when a user file of that name exists, as for "Default". User names
    // are matched with their case, so "mine" does not find "Mine".
    for (const auto& c : { Case { "Default", false }, Case { "Techno Song 2", false }, Case { "Mine", true },
                           Case { "mine", false }, Case { "Nowhere", false } })
        EXPECT_EQ(rig.presets.isUserPreset(c.name), c.isUser) << c.name;
}

TEST(PresetService, SavedPresetLoadsBackUnderItsFileName)
{
    PresetRig rig;
    rig.renamePad(3, "Chorus");
    ASSERT_TRUE(rig.presets.savePreset("Night Set").wasOk());
    EXPECT_EQ(rig.presets.presetName.getValue().toString(), "Night Set");
    const auto file = rig.folder().getChildFile("Night Set.kvtpreset");
    ASSERT_TRUE(file.existsAsFile());
    // Written beside and moved into place: nothing else is left in the folder.
    EXPECT_EQ(rig.folder().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);

    // Renamed outside the program: the preset is called by its file name.
    ASSERT_TRUE(file.moveFileTo(rig.folder().getChildFile("Renamed.KVTPRESET")));
    // Overwrites the saved pad name in the live project, so that "Chorus" can only come back from
    // the file.
    rig.renamePad(3, "Verse");
    rig.presets.loadPreset(PresetService::numFactoryPresets, "Renamed");

    // Both renames were undoable until now. The empty history checked below therefore also shows
    // that a load without the hook drops earlier steps.
    EXPECT_TRUE(rig.presets.presetLoaded);
    EXPECT_EQ(rig.padName(3), "Chorus");
    EXPECT_EQ(rig.presets.presetName.getValue().toString(), "Renamed");
    EXPECT_EQ(rig.service.getProjectState()[keys::presetName].toString(), "Renamed");
    // Without the processor's capture hook there is nothing to go back to: no undo step, no text.
    EXPECT_FALSE(rig.service.undoManager.canUndo());
    EXPECT_EQ(rig.statusText(), "");
}

TEST(PresetService, RefusedNamesWriteNothing)
{
    PresetRig rig;
    // Blank names and both kinds of slash are refused, and so is ".." anywhere: "Beat..2" fails
    // although it could not leave the folder.
    for (const auto* name : { "", "   ", "../Escape", "a/b", "a\\b", "..", "Beat..2" })
    {
        const auto result = rig.presets.savePreset(name);
        EXPECT_TRUE(result.failed()) << name;
        EXPECT_TRUE(result.getErrorMessage().contains("not a valid preset name")) << name;
        EXPECT_EQ(rig.presets.presetName.getValue().toString(), "Default") << name;
    }
    // "../Escape" would land beside the presets folder, not in it, so counting the folder's
    // children is not enough to notice it.
    EXPECT_EQ(rig.folder().getParentDirectory().getChildFile("Escape.kvtpreset").exists(), false);
    EXPECT_EQ(rig.folder().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 0);
}

// The temporary file of a save never makes the name longer: every name whose file name fits is
// saved, and a longer one is refused for what it is.
TEST(PresetService, ANameIsCappedByTheBytesOfItsOwnFileName)
{
    PresetRig rig;
    // Separates a limit in bytes from one in characters. With the ten-byte extension, 82 of these
    // are only 92 characters, yet 82 * 3 + 10 = 256 bytes, one more than the longest accepted
    // name.
    const auto wide = juce::String::fromUTF8("\xe6\x97\xa5"); // three bytes of UTF-8
    struct Case
    {
        juce::String name;
        bool saved;
    };
    const Case cases[] = {
        { juce::String::repeatedString("k", 245), true }, // 255 bytes with ".kvtpreset"
        { juce::String::repeatedString(wide, 81), true }, // 253 bytes
        { juce::String::repeatedString("k", 246), false }, // 256 bytes
        { juce::String::repeatedString(wide, 82), false }, // 256 bytes
    };
    for (const auto& c : cases)
    {
        const auto result = rig.presets.savePreset(c.name);
        EXPECT_EQ(result.wasOk(), c.saved) << c.name.length() << " " << result.getErrorMessage();
        if (! c.saved)
            EXPECT_TRUE(result.getErrorMessage().contains("too long for a file name")) << result.getErrorMessage();
        // The outcome is checked in the listing too, so a refused name may not leave a file
        // behind.
        EXPECT_EQ(rig.presets.getUserPresetNames().contains(c.name), c.saved) << c.name.length();
    }
    EXPECT_EQ(rig.folder().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 2);
}

// A save killed midway (here by the file size signal, in a child process) leaves its temporary
// file behind: it is hidden and never listed as a preset, and the old preset is whole.
TEST(PresetService, ASaveKilledMidwayLeavesNoListedPresetBehind)
{
    PresetRig rig;
    // Larger than a write buffer or two, so that the writing goes on past the limit and is killed.
    rig.service.getProjectState().setProperty("padding", juce::String::repeatedString("x", 100000), nullptr);
    // This whole file is what the killed save must not damage, so its text is kept for comparison.
    ASSERT_TRUE(rig.presets.savePreset("Keep").wasOk());
    const auto old = rig.folder().getChildFile("Keep.kvtpreset").loadFileAsString();
    ASSERT_GT(old.getNumBytesAsUTF8(), 100000u);

    // The signal ends the process that receives it, so the save runs in a forked copy while the
    // parent survives to inspect the folder.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Only this thread lives on in the child; should it ever wait on a lock another thread
        // held at the fork, the alarm ends it (and the test says so) instead of hanging.
        ::alarm(30);
        // An inherited handler or an ignored signal would turn the oversized write into an
        // ordinary error. The default action kills the process in the middle of it.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered. At 4096 bytes it lies far below the padding of 100000,
        // so it is reached while the preset is being written.
        limit.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Normally the save does not return. If it does, _exit reports a normal end, which the
        // parent rejects, and skips the destructors, so the child cannot clear away the folder the
        // parent still uses.
        rig.presets.savePreset("Keep");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Insisting on this one signal tells the intended kill from the alarm's SIGALRM and from a
    // save that simply finished.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;

    EXPECT_EQ(rig.presets.getUserPresetNames().joinIntoString(", "), "Keep");
    EXPECT_EQ(rig.folder().getChildFile("Keep.kvtpreset").loadFileAsString(), old);
    // This search includes hidden files, unlike the preset listing, so it sees the leftover. A
    // leading dot is what marks a file as hidden on POSIX systems.
    for (const auto& file : rig.folder().findChildFiles(juce::File::findFiles, false, "*"))
        if (file.getFileName() != "Keep.kvtpreset")
            EXPECT_TRUE(file.getFileName().startsWithChar('.')) << file.getFileName();
}

TEST(PresetService, AUserPresetDeletedAfterListingChangesNothing)
{
    PresetRig rig;
    ASSERT_TRUE(rig.presets.savePreset("Gone").wasOk());
    // With the capture hook set, a load could record an undo step or show a text, which gives the
    // checks for their absence a meaning.
    rig.presets.captureProjectState = [] { return juce::MemoryBlock("state", 5); };
    rig.presets.restoreProjectState = [](const juce::MemoryBlock&, const juce::ValueTree&) {};
    // The names are read before the file is deleted, as in a browser whose list has gone stale.
    const auto names = rig.presets.getPresetNames();
    ASSERT_EQ(names[PresetService::numFactoryPresets], "Gone");

    rig.renamePad(0, "Kept");
    const auto before = rig.projectText();
    ASSERT_TRUE(rig.folder().getChildFile("Gone.kvtpreset").deleteFile());
    rig.presets.loadPreset(PresetService::numFactoryPresets, "Gone");

    EXPECT_FALSE(rig.presets.presetLoaded);
    EXPECT_EQ(rig.projectText(), before);
    EXPECT_EQ(rig.service.undoManager.getUndoDescription(), "Rename pad");
    // A vanished file is passed over in silence, unlike an unreadable one, which gets a message.
    EXPECT_EQ(rig.statusText(), "");
}

TEST(PresetService, BadPresetFilesAreRefusedWithAReasonAndChangeNothing)
{
    struct Case
    {
        const char* label;
        juce::String name; // the name the browser hands over
        juce::String relativePath; // where the file sits, from the Presets folder
        juce::String content; // written as text when not oversized
        bool oversized;
        const char* reason;
    };
    // Loadable on its own and marked "Evil" throughout. Cases using it must be refused for their
    // name or size, and any trace of its content would show up in the project text.
    const juce::String valid =
        "<ProjectState ProjectVersion=\"2\" presetName=\"Evil\"><PadNames Name0=\"Evil\"/></ProjectState>";
    // The files for the path cases really are created at those places, so they are refused because
    // of the name and not because nothing was found. On POSIX a backslash is an ordinary
    // character, so that file sits directly in the presets folder.
    const Case cases[] = {
        { "not XML", "Broken", "Broken.kvtpreset", "this is not a preset {", false, "not a preset file" },
        { "empty file", "Empty", "Empty.kvtpreset", "", false, "not a preset file" },
        { "wrong root", "Kit", "Kit.kvtpreset", "<Kit Name=\"x\"><ProjectState/></Kit>", false, "not a preset file" },
        { "document type", "Entities", "Entities.kvtpreset",
          "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaa\">]><ProjectState presetName=\"&a;\"/>", false,
          "not a preset file" },
        // A size that cannot be allocated, and a parse that never ends.
        { "base64 size below zero", "Negative", "Negative.kvtpreset",
          "<ProjectState ProjectVersion=\"2\" base64:a=\"-1.\"/>", false, "not a preset file" },
        { "base64 size of 1.5 GB", "Greedy", "Greedy.kvtpreset",
          "<ProjectState ProjectVersion=\"2\" base64:a=\"1500000000.\"/>", false, "not a preset file" },
        { "instruction and text", "Endless", "Endless.kvtpreset",
          "<ProjectState ProjectVersion=\"2\"><KitInfo name=\"k\"><KorvantaKit><?a?>b</KorvantaKit></KitInfo>"
          "</ProjectState>",
          false, "not a preset file" },
        { "path out of the folder", "../Escape", "../Escape.kvtpreset", valid, false, "not a valid preset name" },
        { "path into a subfolder", "Sub/Inner", "Sub/Inner.kvtpreset", valid, false, "not a valid preset name" },
        { "backslash", "Sub\\Inner", "Sub\\Inner.kvtpreset", valid, false, "not a valid preset name" },
        { "oversized", "Huge", "Huge.kvtpreset", valid, true, "the file is too large" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        PresetRig rig;
        bool restored = false;
        rig.presets.captureProjectState = [] { return juce::MemoryBlock("state", 5); };
        // Records whether a snapshot was ever put back. It must stay false even after the undo at
        // the end, which proves that the step undone was the rename and not one added by the
        // refused load.
        rig.presets.restoreProjectState = [&restored](const juce::MemoryBlock&, const juce::ValueTree&) {
            restored = true;
        };
        int extraStateReads = 0;
        // Counts how often a load gets as far as the extra state. A refusal has to come before
        // that, or part of the file would already have taken effect.
        rig.presets.readExtraState = [&extraStateReads](juce::XmlElement&) { ++extraStateReads; };

        const auto file = rig.folder().getChildFile(c.relativePath);
        ASSERT_TRUE(file.getParentDirectory().createDirectory());
        ASSERT_TRUE(file.replaceWithText(c.content));
        if (c.oversized)
        {
            // The stream keeps the valid text already written. Seeking to maxPresetFileBytes and
            // adding one byte makes the file exactly one byte larger than the limit.
            juce::FileOutputStream out(file);
            ASSERT_TRUE(out.openedOk());
            ASSERT_TRUE(out.setPosition(PresetService::maxPresetFileBytes));
            out.writeByte(' ');
        }

        rig.renamePad(0, "Mine");
        const auto before = rig.projectText();
        rig.presets.loadPreset(PresetService::numFactoryPresets, c.name);

        EXPECT_FALSE(rig.presets.presetLoaded);
        // The message quotes the name as it was passed in, for example "Cannot load ../Escape: not
        // a valid preset name".
        EXPECT_EQ(rig.statusText(), "Cannot load " + c.name + ": " + c.reason);
        EXPECT_EQ(rig.projectText(), before);
        EXPECT_EQ(extraStateReads, 0);
        EXPECT_EQ(rig.presets.presetName.getValue().toString(), "Default");
        // The earlier edit is still the step to undo, and undoing it still works.
        EXPECT_EQ(rig.service.undoManager.getUndoDescription(), "Rename pad");
        // A single undo must reach the rename, so the pad name goes from "Mine" back to empty.
        ASSERT_TRUE(rig.service.undoManager.undo());
        EXPECT_EQ(rig.padName(0), "");
        EXPECT_FALSE(restored);
    }
}
} // namespace quillon

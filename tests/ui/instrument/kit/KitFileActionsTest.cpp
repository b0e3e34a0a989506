/*
 * Exercises saving, renaming and deleting user kits through the kitfiles functions, on real files
 * in the fixture's Kits folder and trash. A test makes a kit current with saveAs, loadKit or
 * setKitIdentity, calls a kitfiles function with a list of entries, then checks the returned
 * Outcome, the identity held in kitActions and the files on disk. The list is an argument, so a
 * test can pass a fresh one from entries() or an older one that no longer matches the folder. A
 * kit counts as edited while kitActions.kitComparisonText differs from snapshotText().
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "kits/KitFiles.h"
#include "kits/KitList.h"
#include "model/Paths.h"
#include "platform/Trash.h"
#include "support/FileSizeLimit.h"
#include "support/KitProcessorFixture.h"
#include "ui/instrument/kit/KitFileActions.h"

namespace quillon::test
{
namespace
{
// entries() builds a new list on each call, and userEntry() gives an index into such a list. An
// index therefore holds only while the folder is unchanged; adding, renaming or deleting a kit can
// shift it.
struct KitFileActionsTest : KitProcessorFixture
{
    std::vector<KitListEntry> entries() { return kitlist::allKitEntries(getKitsFolder()); }

    // The false asks for a user kit, not a factory one. The lookup ignores letter case, so
    // "current" finds Current. Tests cast the result straight to size_t, so ask only for a name
    // that is listed.
    int userEntry(const juce::String& name) { return kitlist::findEntry(entries(), false, name); }

    // Saves the current kit as a user kit and makes it current.
    void saveAs(const juce::String& name)
    {
        const auto outcome = kitfiles::saveKitAs(processor().kitActions, entries(), name);
        // A failed ASSERT leaves only this helper, not the test that called it. The test then runs
        // on with the earlier kit still current, so read this failure first when several are
        // reported.
        ASSERT_TRUE(outcome.done) << outcome.message;
    }

    // The trash has two folders side by side: files takes the moved file itself, info takes a
    // small text record of where it came from.
    juce::File trashFiles() const { return paths::trashFolder().getChildFile("files"); }
    juce::File trashInfo() const { return paths::trashFolder().getChildFile("info"); }
};
} // namespace

TEST_F(KitFileActionsTest, SaveAsStoresATrimmedNameAndRefusesTakenNames)
{
    auto& p = processor();
    // Changes the kit before the save, so the comparison text checked below has to come from the
    // state at the time of saving.
    p.selectKitSample(0, 2);

    auto outcome = kitfiles::saveKitAs(p.kitActions, entries(), "  Night Room  ");
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.message, "Saved Night Room.");
    EXPECT_FALSE(outcome.isWarning);
    EXPECT_EQ(p.kitActions.kitName, "Night Room");
    EXPECT_TRUE(p.kitActions.kitIsUser);
    // Equal texts mean that the kit starts out unedited right after Save As.
    EXPECT_EQ(p.kitActions.kitComparisonText, snapshotText());
    const auto file = getKitsFolder().getChildFile("Night Room.kvkit");
    ASSERT_TRUE(file.existsAsFile());
    // The name is trimmed inside the file as well as in the file name. The entry passed here
    // carries just the file, so the XML is read from disk.
    EXPECT_EQ(loadKitXml({ {}, false, file, {} })->getStringAttribute("name"), "Night Room");

    const auto factoryName = factoryKitEntries().front().name;
    // Three refusals: a name that is blank once trimmed, the user kit just saved in other letter
    // case, and a factory kit's name in lower case. The messages repeat the name as it was typed,
    // not as the existing kit spells it.
    const struct
    {
        juce::String typed, message;
    } refused[] = {
        { "   ", "Type a name." },
        { "NIGHT ROOM", "There is already a kit called NIGHT ROOM." },
        { factoryName.toLowerCase(), "There is already a kit called " + factoryName.toLowerCase() + "." },
    };
    for (const auto& c : refused)
    {
        outcome = kitfiles::saveKitAs(p.kitActions, entries(), c.typed);
        EXPECT_FALSE(outcome.done) << c.typed;
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_TRUE(outcome.isWarning);
    }

    // Two names with one file name: the second is refused once the first exists.
    saveAs("Dark/Room");
    // A slash cannot stand in a file name and becomes a dash, so "Dark/Room" already occupies
    // Dark-Room.kvkit. Comparing kit names alone would let this one through and overwrite that
    // file.
    outcome = kitfiles::saveKitAs(p.kitActions, entries(), "Dark-Room");
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.message, "There is already a kit called Dark-Room.");
    // The name attribute keeps the slash that the file name lost. Finding it here also shows that
    // the refused save did not touch the file.
    EXPECT_EQ(
        loadKitXml({ {}, false, getKitsFolder().getChildFile("Dark-Room.kvkit"), {} })->getStringAttribute("name"),
        "Dark/Room");
    EXPECT_EQ(p.kitActions.kitName, "Dark/Room");
}

TEST_F(KitFileActionsTest, SaveWritesTheEntrysOwnFileAndClearsTheEditedState)
{
    auto& p = processor();
    // A kit file named unlike its kit, as written by hand or renamed outside the program.
    ASSERT_TRUE(getKitsFolder().createDirectory());
    const auto own = getKitsFolder().getChildFile("handmade.kvkit");
    // A root element with a name and nothing else is enough for the kit to be listed and loaded.
    own.replaceWithText("<KorvantaKit name=\"Brass\"/>");
    ASSERT_TRUE(p.kitActions.loadKit(entries()[(size_t) userEntry("Brass")]));
    EXPECT_EQ(p.kitActions.kitName, "Brass");

    p.selectKitSample(1, 3);
    // Guards the check after the save: if the edit had changed nothing, equal texts there would
    // prove nothing.
    ASSERT_NE(p.kitActions.kitComparisonText, snapshotText());

    const auto outcome = kitfiles::saveCurrentKit(p.kitActions, entries());
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.message, "Saved Brass.");
    EXPECT_EQ(p.kitActions.kitComparisonText, snapshotText());
    // Building the file name from the kit name would have made Brass.kvkit and left handmade.kvkit
    // with the old contents.
    EXPECT_FALSE(getKitsFolder().getChildFile("Brass.kvkit").exists()) << "no second copy";
    const auto saved = loadKitXml({ {}, false, own, {} });
    ASSERT_NE(saved, nullptr);
    // Compares by comparison text, so the stored kit and the live state are measured by the same
    // rule rather than byte by byte.
    EXPECT_EQ(kitComparisonText(*saved), snapshotText());

    // A factory or untitled kit has no file to save to.
    p.kitActions.setKitIdentity({ factoryKitEntries().front().name, false, {} });
    // Both cases are turned down with an empty message, unlike a lost file, which gets a warning
    // and the offer to save under a new name.
    EXPECT_FALSE(kitfiles::saveCurrentKit(p.kitActions, entries()).done);
    EXPECT_TRUE(kitfiles::saveCurrentKit(p.kitActions, entries()).message.isEmpty());
    // An empty identity is an untitled kit: no name, not a user kit, no file.
    p.kitActions.setKitIdentity({});
    EXPECT_FALSE(kitfiles::saveCurrentKit(p.kitActions, entries()).done);
}

// A copy of a kit file (a backup, say) carries the kit's name, and sorts before it here.
TEST_F(KitFileActionsTest, SaveWritesTheFileTheKitCameFromNotACopyOfItsName)
{
    auto& p = processor();
    saveAs("Groove");
    const auto own = getKitsFolder().getChildFile("Groove.kvkit");
    const auto copy = getKitsFolder().getChildFile("Groove backup.kvkit");
    ASSERT_TRUE(own.copyFileTo(copy));
    ASSERT_EQ(kitlist::findEntry(entries(), false, "Groove"), userEntry("Groove"));
    // Sets the trap for this test: a lookup by name yields the backup, so a save that went by name
    // alone would write into the wrong file.
    ASSERT_EQ(entries()[(size_t) userEntry("Groove")].file, copy) << "the copy is listed first";
    juce::MemoryBlock copyBytes;
    // Taken as raw bytes, so that even a rewrite with the same kit contents but other formatting
    // would show up below.
    ASSERT_TRUE(copy.loadFileAsData(copyBytes));

    struct Case
    {
        const char* how;
        std::function<void()> makeCurrent;
    };
    const Case cases[] {
        { "loaded from its row",
          [&] {
              const auto list = entries();
              // Searches by file, because a search by name would return the backup's row.
              const auto row = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.file == own; });
              // Leaves only the lambda when it fails; the loop below still goes on to the save.
              ASSERT_NE(row, list.end());
              ASSERT_TRUE(p.kitActions.loadKit(*row));
          } },
        // A state read from the host names no file: the file named after the kit comes first.
        { "read from a state",
          [&] {
              // The identity is given without a file, so the save has to pick one among two
              // entries called Groove.
              p.kitActions.setKitIdentity({ "Groove", true, p.kitActions.kitComparisonText });
          } },
    };
    // Raised before use, so the rounds select options 3 and 4. With the same option twice, the
    // second round would have no edit to save and would pass even if nothing were written.
    int option = 2;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        c.makeCurrent();
        p.selectKitSample(1, ++option);
        const auto outcome = kitfiles::saveCurrentKit(p.kitActions, entries());
        EXPECT_TRUE(outcome.done) << outcome.message;
        const auto saved = loadKitXml({ {}, false, own, {} });
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(kitComparisonText(*saved), snapshotText());
        juce::MemoryBlock now;
        ASSERT_TRUE(copy.loadFileAsData(now));
        EXPECT_EQ(now, copyBytes) << "the copy stays as it was";
    }
}

// A state from the host names its kit but no file: the file of the kit before it is not that kit's.
TEST_F(KitFileActionsTest, AfterAStateOfAnotherKitSaveWritesThatKitsFile)
{
    auto& p = processor();
    saveAs("Other");
    juce::MemoryBlock otherState;
    // Captured while Other is current. Saving Mine afterwards moves kitFile on to Mine.kvkit,
    // which sets up the mismatch the test is after.
    p.getStateInformation(otherState);
    saveAs("Mine");
    const auto mine = getKitsFolder().getChildFile("Mine.kvkit");
    const auto mineText = mine.loadFileAsString();
    ASSERT_EQ(p.kitActions.kitFile, mine);

    // Until this call kitFile is Mine.kvkit. If loading the state left that path in place, the
    // save below would put Other's contents into Mine's file.
    p.setStateInformation(otherState.getData(), (int) otherState.getSize());
    ASSERT_EQ(p.kitActions.kitName, "Other");
    p.selectKitSample(1, 3);
    EXPECT_TRUE(kitfiles::saveCurrentKit(p.kitActions, entries()).done);
    // The text of Mine was read before the state came in, so this catches a write to the wrong
    // file even if Other.kvkit was written too.
    EXPECT_EQ(mine.loadFileAsString(), mineText);
    EXPECT_EQ(kitComparisonText(*loadKitXml({ {}, false, getKitsFolder().getChildFile("Other.kvkit"), {} })),
              snapshotText());

    // The same kit read back keeps its file.
    juce::MemoryBlock sameState;
    p.getStateInformation(sameState);
    p.setStateInformation(sameState.getData(), (int) sameState.getSize());
    // Dropping the file on every state load would satisfy the first half of the test; this half
    // requires it to survive when the state is of the kit already current.
    EXPECT_EQ(p.kitActions.kitFile, getKitsFolder().getChildFile("Other.kvkit"));
}

// The kit came from a copy of "Groove" that keeps the name; the session is closed and opened
// again, or a preset load undone, and the kit is saved.
TEST_F(KitFileActionsTest, SaveAfterTheStateCameBackWritesTheCopyTheKitCameFrom)
{
    saveAs("Groove");
    const auto own = getKitsFolder().getChildFile("Groove.kvkit");
    const auto copy = getKitsFolder().getChildFile("Groove copy.kvkit");
    ASSERT_TRUE(own.copyFileTo(copy));
    const auto ownText = own.loadFileAsString();
    // Loads through an entry made by hand that points at the copy. Its name is still Groove, so
    // name and file now lead to different files, and the saved state has to carry the difference.
    ASSERT_TRUE(processor().kitActions.loadKit({ "Groove", false, copy, {} }));
    juce::MemoryBlock state;
    processor().getStateInformation(state);

    struct Case
    {
        const char* how;
        std::function<void()> comeBack;
    };
    const Case cases[] {
        { "the session reopened",
          [&] {
              host.reset();
              // The old host is destroyed before the new one is made, so nothing in memory can
              // carry the file over; the state block is the sole source. This also makes any
              // earlier reference to the processor dangle, which is why this test calls
              // processor() each time instead of keeping one.
              host = std::make_unique<HeadlessHost>(44100.0, 256);
              processor().setStateInformation(state.getData(), (int) state.getSize());
          } },
        { "a preset load undone",
          [&] {
              // Starts again from the stored state, since the round before has saved an edit and
              // changed the current kit.
              processor().setStateInformation(state.getData(), (int) state.getSize());
              auto& presets = *processor().projectState->presetService;
              presets.loadPreset(2, "Techno Beats");
              // Without a loaded preset the undo below would have nothing of the preset to take
              // back.
              ASSERT_TRUE(presets.presetLoaded);
              ASSERT_TRUE(processor().projectState->undoManager.undo());
          } },
    };
    int option = 2;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        c.comeBack();
        ASSERT_EQ(processor().kitActions.kitName, "Groove");
        // Options 3 and 4 in turn, so the second round also has a real edit to write.
        processor().selectKitSample(1, ++option);
        const auto outcome = kitfiles::saveCurrentKit(processor().kitActions, entries());
        EXPECT_TRUE(outcome.done) << outcome.message;
        EXPECT_EQ(kitComparisonText(*loadKitXml({ {}, false, copy, {} })), snapshotText());
        EXPECT_EQ(own.loadFileAsString(), ownText) << "the other file of that name stays as it was";
    }
}

// Save writes nothing it cannot be sure of: it says why and offers Save as instead.
TEST_F(KitFileActionsTest, SaveWhenTheKitsFileIsGoneSaysSoAndOffersSaveAs)
{
    struct Case
    {
        const char* how;
        // Receives the kit's file after it has been saved and listed, and breaks the link between
        // the current kit and that file.
        std::function<void(const juce::File&)> loseIt;
    };
    const Case cases[] {
        { "deleted outside", [](const juce::File& file) { ASSERT_TRUE(file.deleteFile()); } },
        { "renamed outside",
          [](const juce::File& file) { ASSERT_TRUE(file.moveFileTo(file.getSiblingFile("Renamed.kvkit"))); } },
        { "named outside the Kits folder by a state",
          [this](const juce::File& file) {
              // Here Groove.kvkit stays where it is and the current kit is made to point
              // elsewhere. The file must not be used even though its name fits.
              juce::MemoryBlock state;
              processor().getStateInformation(state);
              const auto elsewhere = root.root().getChildFile("Elsewhere.kvkit").getFullPathName();
              // The path stands in the state as plain text, so replacing it is enough to name
              // another file. This depends on the state holding the path exactly as
              // getFullPathName() gives it; written in another form, nothing would be replaced and
              // the kit would keep its file.
              const auto text = state.toString().replace(file.getFullPathName(), elsewhere);
              processor().setStateInformation(text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        // Rounds leave files behind: after the second, Renamed.kvkit still carries the name
        // Groove, and saveAs would be refused as a taken name.
        getKitsFolder().deleteRecursively();
        saveAs("Groove");
        const auto file = getKitsFolder().getChildFile("Groove.kvkit");
        // Taken before the file is lost, so the list still shows the kit. The save has to look at
        // the disk and not trust the list.
        const auto listed = entries();
        c.loseIt(file);
        processor().selectKitSample(1, 4);
        // Taken after the loss, so the comparison below concerns just what the save itself does.
        const auto before = getKitsFolder().findChildFiles(juce::File::findFiles, false);

        const auto outcome = kitfiles::saveCurrentKit(processor().kitActions, listed);
        EXPECT_FALSE(outcome.done);
        EXPECT_TRUE(outcome.offerSaveAs);
        EXPECT_TRUE(outcome.isWarning);
        EXPECT_EQ(outcome.message, "The file of Groove was renamed or deleted outside. Save it as a new kit.");
        EXPECT_EQ(getKitsFolder().findChildFiles(juce::File::findFiles, false), before) << "nothing written";
        // The answer does not depend on the file being there, even with a fresh list. Otherwise
        // Save could not be reached to give its explanation.
        EXPECT_TRUE(kitfiles::canSaveCurrentKit(processor().kitActions, entries()));
    }
}

// The list is read when the panel opens; another instance or the file manager may add a kit
// after that, and a file that does not read as a kit is not listed at all.
TEST_F(KitFileActionsTest, SaveAsOverAFileTheListDidNotShowAsksFirst)
{
    auto& p = processor();
    saveAs("Current");
    // Kept through all three rounds and never refreshed, so none of the files made below is in it.
    const auto listed = entries();
    // Three kinds of unlisted file: XML that is cut off, text that is no XML at all under an
    // upper-case name, and a proper kit that simply came later.
    ASSERT_TRUE(getKitsFolder().getChildFile("Broken.kvkit").replaceWithText("<KorvantaKit name=\"Broken\""));
    ASSERT_TRUE(getKitsFolder().getChildFile("LOUD.KVKIT").replaceWithText("not a kit"));
    const auto late = getKitsFolder().getChildFile("Late.kvkit");
    ASSERT_TRUE(late.replaceWithText("<KorvantaKit name=\"Late\"/>"));

    struct Case
    {
        const char* typed;
        const char* fileName;
    };
    for (const auto& c :
         { Case { "Late", "Late.kvkit" }, Case { " Broken", "Broken.kvkit" }, Case { "loud", "LOUD.KVKIT" } })
    {
        SCOPED_TRACE(c.typed);
        const auto file = getKitsFolder().getChildFile(c.fileName);
        const auto before = file.loadFileAsString();
        // The whole identity, to show that being asked the question leaves the current kit as it
        // was.
        const auto current = p.kitActions.kitIdentity();
        auto outcome = kitfiles::saveKitAs(p.kitActions, listed, c.typed);
        EXPECT_FALSE(outcome.done);
        // The question names the file as it is on disk. For "loud" that is LOUD.KVKIT, so the
        // search for a file in the way ignores letter case, extension included.
        EXPECT_EQ(outcome.askToReplace, file);
        EXPECT_EQ(file.loadFileAsString(), before);
        EXPECT_EQ(p.kitActions.kitName, current.name);
        EXPECT_EQ(p.kitActions.kitFile, current.file);

        // Agreeing to another file is no answer to this one.
        outcome = kitfiles::saveKitAs(p.kitActions, listed, c.typed, getKitsFolder().getChildFile("Current.kvkit"));
        EXPECT_EQ(outcome.askToReplace, file);
        EXPECT_EQ(file.loadFileAsString(), before);

        outcome = kitfiles::saveKitAs(p.kitActions, listed, c.typed, file);
        EXPECT_TRUE(outcome.done) << outcome.message;
        EXPECT_EQ(p.kitActions.kitName, juce::String(c.typed).trim());
        // The existing file is written in place: saving "loud" keeps LOUD.KVKIT as the file while
        // the name stored inside becomes "loud".
        EXPECT_EQ(p.kitActions.kitFile, file);
        const auto saved = loadKitXml({ {}, false, file, {} });
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->getStringAttribute("name"), juce::String(c.typed).trim());
    }
    // Current, Broken, LOUD and Late make four. A loud.kvkit written beside LOUD.KVKIT would make
    // five.
    EXPECT_EQ(getKitsFolder().getNumberOfChildFiles(juce::File::findFiles), 4) << "no second file";
}

TEST_F(KitFileActionsTest, RenameMovesTheFileAndKeepsTheCurrentKitsEditedState)
{
    auto& p = processor();
    saveAs("Groove");
    p.selectKitSample(2, 3); // edited since the save
    // The text as of the save, which no longer matches the edited state. A rename must keep it,
    // since taking a new snapshot would make the unsaved edit look saved.
    const auto storedText = p.kitActions.kitComparisonText;
    ASSERT_NE(storedText, snapshotText());
    saveAs("Other");
    // Saving Other made that kit current. This puts Groove back with its older comparison text and
    // no file, so it is current and edited at once.
    p.kitActions.setKitIdentity({ "Groove", true, storedText });

    auto outcome = kitfiles::renameKit(p.kitActions, entries(), userEntry("Groove"), "  Late Groove ");
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.message, "Renamed to Late Groove.");
    EXPECT_EQ(p.kitActions.kitName, "Late Groove");
    EXPECT_TRUE(p.kitActions.kitIsUser);
    EXPECT_EQ(p.kitActions.kitComparisonText, storedText) << "the star stays";
    EXPECT_FALSE(getKitsFolder().getChildFile("Groove.kvkit").exists());
    EXPECT_TRUE(getKitsFolder().getChildFile("Late Groove.kvkit").existsAsFile());

    // A change of letter case only keeps the contents; the kit renamed is not the current one.
    const auto otherText = getKitsFolder().getChildFile("Other.kvkit").loadFileAsString();
    // The new name differs from the old one by case alone, so the kit's own entry and file must
    // not count as a taken name.
    outcome = kitfiles::renameKit(p.kitActions, entries(), userEntry("Other"), "OTHER");
    EXPECT_TRUE(outcome.done) << outcome.message;
    juce::Array<juce::File> files;
    getKitsFolder().findChildFiles(files, juce::File::findFiles, false, "*");
    juce::StringArray names;
    for (const auto& file : files)
        names.add(file.getFileName());
    // The order in which a folder lists its files is not fixed, so sort before comparing. The
    // comparison itself is case-sensitive and would fail on Other.kvkit.
    names.sort(true);
    EXPECT_EQ(names, juce::StringArray({ "Late Groove.kvkit", "OTHER.kvkit" }));
    // Only the name attribute may differ from the earlier text; the rest of the file is carried
    // over unchanged.
    EXPECT_EQ(getKitsFolder().getChildFile("OTHER.kvkit").loadFileAsString(),
              otherText.replace("name=\"Other\"", "name=\"OTHER\""));
    EXPECT_EQ(p.kitActions.kitName, "Late Groove");

    // Taken names and factory kits are refused; nothing moves.
    outcome = kitfiles::renameKit(p.kitActions, entries(), userEntry("OTHER"), "late groove");
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.message, "There is already a kit called late groove.");
    EXPECT_FALSE(kitfiles::renameKit(p.kitActions, entries(), 0, "Anything").done);
}

TEST_F(KitFileActionsTest, ARenameOntoAFileTheListLeftOutIsRefused)
{
    auto& p = processor();
    saveAs("Keeper");
    const auto listed = entries();
    const auto keeper = getKitsFolder().getChildFile("Keeper.kvkit");
    const auto keeperText = keeper.loadFileAsString();
    // Has no kit in it and differs in case from the target name, so neither the list nor an exact
    // file name would reveal it.
    ASSERT_TRUE(getKitsFolder().getChildFile("broken.KVKIT").replaceWithText("not a kit"));

    const auto outcome =
        kitfiles::renameKit(p.kitActions, listed, kitlist::findEntry(listed, false, "Keeper"), "Broken");
    EXPECT_FALSE(outcome.done);
    // Save As would ask whether to replace such a file; a rename has no such question and refuses
    // outright.
    EXPECT_EQ(outcome.message, "There is already a kit called Broken.");
    EXPECT_EQ(keeper.loadFileAsString(), keeperText);
    EXPECT_EQ(getKitsFolder().getChildFile("broken.KVKIT").loadFileAsString(), "not a kit");
    EXPECT_FALSE(getKitsFolder().getChildFile("Broken.kvkit").exists());
    EXPECT_EQ(p.kitActions.kitName, "Keeper");
}

// A save that fails says why; a kit file the user made read-only is theirs to keep, even after
// the replace question.
TEST_F(KitFileActionsTest, AFailedSaveSaysWhyAndAReadOnlyKitIsNeverReplaced)
{
    auto& p = processor();
    saveAs("Keeper");
    const auto own = getKitsFolder().getChildFile("Keeper.kvkit");
    // A file the list did not show yet: Save As asks before replacing it.
    const auto listed = entries();
    const auto other = getKitsFolder().getChildFile("Late.kvkit");
    ASSERT_TRUE(other.replaceWithText("<KorvantaKit name=\"Late\"/>"));
    // Leaves an unsaved edit, so a save that went through by mistake would change the file's text.
    p.selectKitSample(1, 3);

    struct Case
    {
        const char* name;
        juce::File file;
        bool readOnly;
        // Largest size in bytes that a file may grow to while the save runs; RLIM_INFINITY sets no
        // bound.
        rlim_t sizeLimit;
        std::function<kitfiles::Outcome()> save;
        const char* message;
    };
    // The full disk is imitated by a limit of 64 bytes, less than a kit needs, so the write starts
    // and then fails. The third case passes the agreed file, yet read-only still wins over the
    // agreement.
    const std::vector<Case> cases {
        { "save on a full disk", own, false, 64, [&] { return kitfiles::saveCurrentKit(p.kitActions, entries()); },
          "Couldn't save Keeper: the file is larger than the system allows." },
        { "save of a read-only kit", own, true, RLIM_INFINITY,
          [&] { return kitfiles::saveCurrentKit(p.kitActions, entries()); },
          "Couldn't save Keeper: the file is read-only." },
        { "save as over a read-only kit, agreed", other, true, RLIM_INFINITY,
          [&] { return kitfiles::saveKitAs(p.kitActions, listed, "Late", other); },
          "Couldn't save Late: the file is read-only." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // On POSIX systems, moving a new file over a read-only one needs write permission on the
        // folder, not on the file. The mode alone would not stop a save that replaces the file
        // that way.
        if (c.readOnly)
            ASSERT_EQ(::chmod(c.file.getFullPathName().toRawUTF8(), 0444), 0);
        const auto before = c.file.loadFileAsString();
        kitfiles::Outcome outcome;
        {
            // Lives in its own block so that the limit covers the save and nothing else; the
            // checks below run after it has gone.
            const FileSizeLimit limit(c.sizeLimit);
            outcome = c.save();
        }
        EXPECT_FALSE(outcome.done);
        EXPECT_TRUE(outcome.isWarning);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(c.file.loadFileAsString(), before);
        // Holds for the third case too: the failed Save As must not make Late the current kit.
        EXPECT_EQ(p.kitActions.kitName, "Keeper");
        ::chmod(c.file.getFullPathName().toRawUTF8(), 0644);
    }
}

TEST_F(KitFileActionsTest, ARenameWhoseWriteFailsLeavesTheOldFileWhole)
{
    auto& p = processor();
    saveAs("Keeper");
    const auto file = getKitsFolder().getChildFile("Keeper.kvkit");
    const auto before = file.loadFileAsString();
    // Used for both renames. That works because the first one fails and leaves the folder as it
    // was.
    const auto index = userEntry("Keeper");

    kitfiles::Outcome outcome;
    {
        const FileSizeLimit limit(64);
        outcome = kitfiles::renameKit(p.kitActions, entries(), index, "Renamed");
    }
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.message, "Couldn't rename the kit: the file is larger than the system allows.");
    EXPECT_TRUE(outcome.isWarning);
    EXPECT_EQ(file.loadFileAsString(), before);
    // Neither a partial new file nor a moved old one may be left after the write has failed.
    EXPECT_FALSE(getKitsFolder().getChildFile("Renamed.kvkit").exists());
    EXPECT_EQ(p.kitActions.kitName, "Keeper");

    // The same with a change of letter case, which first moves the file aside.
    {
        const FileSizeLimit limit(64);
        outcome = kitfiles::renameKit(p.kitActions, entries(), index, "KEEPER");
    }
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(file.loadFileAsString(), before);
    // One file means that the one moved aside is back under its old name and that no temporary
    // file remains.
    EXPECT_EQ(getKitsFolder().getNumberOfChildFiles(juce::File::findFiles), 1);
}

TEST_F(KitFileActionsTest, DeleteMovesTheFileToTheTrashAndLeavesAnUntitledKit)
{
    auto& p = processor();
    saveAs("Spare");
    saveAs("Current");
    broadcasts();

    // Another kit: the current kit stays.
    auto outcome = kitfiles::deleteKit(p.kitActions, entries()[(size_t) userEntry("Spare")]);
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.message, "Spare was moved to the Trash.");
    EXPECT_EQ(p.kitActions.kitName, "Current");
    EXPECT_TRUE(trashFiles().getChildFile("Spare.kvkit").existsAsFile());
    const auto info = trashInfo().getChildFile("Spare.kvkit.trashinfo").loadFileAsString();
    EXPECT_TRUE(info.startsWith("[Trash Info]"));
    // The record holds the place the file was deleted from, in the encoding that trashInfoPath
    // gives, so that a file manager can restore it.
    EXPECT_TRUE(info.contains("Path=" + platform::trashInfoPath(getKitsFolder().getChildFile("Spare.kvkit"))));

    // Now the current kit, looked up in lower case on purpose.
    outcome = kitfiles::deleteKit(p.kitActions, entries()[(size_t) userEntry("current")]);
    EXPECT_TRUE(outcome.done);
    // Name, user flag and comparison text are cleared together. The sounding kit would otherwise
    // keep the name of a file that is no longer there.
    EXPECT_EQ(p.kitActions.kitName, "");
    EXPECT_FALSE(p.kitActions.kitIsUser);
    EXPECT_EQ(p.kitActions.kitComparisonText, "");
    EXPECT_GE(broadcasts(), 1);
    EXPECT_FALSE(getKitsFolder().getChildFile("Current.kvkit").exists());
    EXPECT_TRUE(trashInfo().getChildFile("Current.kvkit.trashinfo").existsAsFile());
}

TEST_F(KitFileActionsTest, AVanishedFileCountsAsMovedAndARefusedTrashChangesNothing)
{
    auto& p = processor();
    saveAs("Gone");
    // A copy of the entry from before the file goes; a list read afterwards would no longer
    // contain it.
    const auto entry = entries()[(size_t) userEntry("Gone")];
    ASSERT_TRUE(entry.file.deleteFile());
    auto outcome = kitfiles::deleteKit(p.kitActions, entry);
    // The file is gone, which is what was asked for, so this is a success and the current kit
    // becomes untitled as after a normal delete.
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(p.kitActions.kitName, "");

    saveAs("Stays");
    ASSERT_TRUE(paths::trashFolder().getParentDirectory().createDirectory());
    // A plain file takes the place of the trash folder, so the folders inside it cannot be made
    // and the move must fail. This needs the trash folder not to exist yet.
    ASSERT_TRUE(paths::trashFolder().replaceWithText("a file where the trash should be"));
    outcome = kitfiles::deleteKit(p.kitActions, entries()[(size_t) userEntry("Stays")]);
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.message, "Couldn't move Stays to the Trash.");
    EXPECT_TRUE(outcome.isWarning);
    EXPECT_TRUE(getKitsFolder().getChildFile("Stays.kvkit").existsAsFile());
    // The identity may be cleared only after the move has succeeded; here the kit keeps both its
    // file and its name.
    EXPECT_EQ(p.kitActions.kitName, "Stays");
}
} // namespace quillon::test

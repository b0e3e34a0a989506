/*
 * Checks how settings reach the disk and come back: the delayed save, the write when a processor
 * goes, the merging of changes from several open instances, and the recovery of values from a
 * damaged file. The tests change values through a processor or directly through a SettingsFile,
 * then read them from the same object or, with storedValue, from the file itself. A
 * TemporaryUserFolder comes before any use of the settings path, because that path lies inside it,
 * and it must outlive the processors that write there. Where a test needs the write at the end of
 * a processor's life, the processor sits in an inner block and the file is read after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/processor/SettingsStore.h"
#include "model/Keys.h"
#include "model/Paths.h"
#include "support/CapturedOutput.h"
#include "support/FileSizeLimit.h"
#include "support/HostileFiles.h"
#include "support/MessageLoop.h"
#include "support/OutsideAudio.h"
#include "support/TemporaryUserFolder.h"
#include "support/UserSettingsFile.h"

namespace
{
// Gives the SettingsFile behind the processor's settings, for calls such as getFile and
// keptUnreadableFile. The reference is good only while the processor lives.
quillon::SettingsFile& userSettings(QuillonAudioProcessor& processor)
{
    return quillon::test::userSettingsFile(processor.settings);
}

// Reads the settings file as another program would, without the processor.
juce::String storedValue(const juce::String& key)
{
    // The result is null for a missing file as well as for a malformed one, so "<unreadable>"
    // stands for both.
    const auto xml = juce::parseXML(quillon::paths::settingsFile());
    if (xml == nullptr)
        return "<unreadable>";
    // The first entry of that name wins. A value held as child elements instead of in the val
    // attribute comes back as an empty string, not as "<absent>".
    for (auto* value : xml->getChildWithTagNameIterator("VALUE"))
        if (value->getStringAttribute("name") == key)
            return value->getStringAttribute("val");
    return "<absent>";
}
} // namespace

TEST(SettingsStore, OptionsPlaceTheFileInTheSettingsFolder)
{
    quillon::test::TemporaryUserFolder userFolder;
    const auto options = quillon::settingsStorageOptions();
    EXPECT_EQ(options.applicationName, "Korvanta");
    EXPECT_EQ(options.filenameSuffix, ".settings");
    EXPECT_EQ(options.osxLibrarySubFolder, "Application Support");
    EXPECT_EQ(options.storageFormat, juce::PropertiesFile::storeAsXML);
    // The next test waits for this delay to run out; its timeout of 10000 ms has to stay well
    // above these 3000.
    EXPECT_EQ(options.millisecondsBeforeSaving, 3000);
    EXPECT_FALSE(options.commonToAllUsers);
    EXPECT_FALSE(options.ignoreCaseOfKeyNames);
    EXPECT_EQ(options.getDefaultFile(), userFolder.root().getChildFile("config/Ostrel/Korvanta/Korvanta.settings"));

    QuillonAudioProcessor processor;
    // The other tests plant and read the file through paths::settingsFile(), which is of use only
    // if the processor opens that very file.
    EXPECT_EQ(userSettings(processor).getFile(), quillon::paths::settingsFile());
}

TEST(SettingsStore, AChangeIsSavedAfterADelayAndKeysKeepTheirCase)
{
    quillon::test::TemporaryUserFolder userFolder;
    QuillonAudioProcessor processor;
    processor.settings.withUserSettings([](quillon::SettingsFile& settings) {
        settings.setValue(quillon::settingskeys::uiTheme, "light");
        settings.setValue(quillon::settingskeys::sampleBrowserFolder, "/music/drums");
        // Saving waits: nothing is written in the same breath as the change.
        EXPECT_TRUE(settings.needsToBeSaved());
        EXPECT_FALSE(quillon::paths::settingsFile().exists());
        // The key was stored as "uiTheme". Key names are case sensitive, so this spelling finds
        // nothing and the fallback comes back.
        EXPECT_EQ(settings.getValue("UITHEME", "none"), "none");
    });

    // The delayed save needs a running message loop, so the test runs it until the file appears.
    ASSERT_TRUE(
        quillon::test::runMessageLoopUntil([] { return quillon::paths::settingsFile().existsAsFile(); }, 10000));
    EXPECT_EQ(storedValue("uiTheme"), "light");
    EXPECT_EQ(storedValue("sampleBrowserFolder"), "/music/drums");
}

TEST(SettingsStore, UnsavedChangesAreWrittenWhenTheProcessorGoes)
{
    quillon::test::TemporaryUserFolder userFolder;
    {
        QuillonAudioProcessor processor;
        // No message loop runs in this block, so the delayed save cannot happen. Only the end of
        // the processor can have written the value read below, where true is stored as "1".
        processor.settings.setValue(quillon::settingskeys::auditionTrackOnSelect, true);
    }
    EXPECT_EQ(storedValue("auditionTrackOnSelect"), "1");
}

// Settings are saved behind the user's back; a save that fails is told in the window's message
// line, with its reason, once.
TEST(SettingsStore, ASaveThatFailsIsToldInTheMessageLineWithItsReason)
{
    quillon::test::TemporaryUserFolder userFolder;
    QuillonAudioProcessor processor;
    // Leaves a change waiting, so that saveIfNeeded has something to write and can fail.
    processor.settings.setValue(quillon::settingskeys::uiTheme, "light");
    {
        // Sixteen bytes are fewer than the XML declaration alone, so no settings file fits. The
        // limit ends with this block, before the message is waited for.
        const quillon::test::FileSizeLimit full(16);
        quillon::test::CapturedOutput quiet;
        EXPECT_FALSE(processor.settings.saveIfNeeded());
    }
    const auto label = [&processor] {
        return processor.projectState->superTemporaryState.getProperty(quillon::keys::MessageLabel).toString();
    };
    // The text does not appear within the failed call itself: the message loop has to run before
    // the label shows it.
    EXPECT_TRUE(quillon::test::runMessageLoopUntil(
        [&] { return label() == "Couldn't save the settings: the file is larger than the system allows."; }, 5000))
        << label();
    // Showing the message has already taken the failure, so a second reader finds nothing and the
    // user is not told twice.
    EXPECT_EQ(processor.settings.takeSaveFailure(), "") << "told once";
}

TEST(SettingsStore, TwoInstancesShareOneFile)
{
    quillon::test::TemporaryUserFolder userFolder;
    {
        QuillonAudioProcessor first;
        // Written when first goes at the end of this block, before the other two open the file.
        first.settings.setValue(quillon::settingskeys::editorWidth, 1500);
    }
    QuillonAudioProcessor second;
    // Both are open at once, to show that a second instance gets the same file and not one of its
    // own.
    QuillonAudioProcessor third;
    EXPECT_EQ(userSettings(second).getIntValue(quillon::settingskeys::editorWidth), 1500);
    EXPECT_EQ(userSettings(second).getFile(), userSettings(third).getFile());
}

TEST(SettingsStore, InstancesOpenAtOnceKeepEachOthersChanges)
{
    quillon::test::TemporaryUserFolder userFolder;
    {
        QuillonAudioProcessor earlier;
        // Seeds the file with a folder that first will change and a width that second will remove.
        earlier.settings.withUserSettings([](quillon::SettingsFile& settings) {
            settings.setValue(quillon::settingskeys::sampleBrowserFolder, "/old");
            settings.setValue(quillon::settingskeys::editorWidth, 1500);
        });
    }

    // Two instances in one host, each changing its own keys; the one that saves last knew nothing
    // of the other's change.
    auto first = std::make_unique<QuillonAudioProcessor>();
    // Both are made before either saves, so each starts from "/old" and 1500 and holds values that
    // go stale once the other writes.
    auto second = std::make_unique<QuillonAudioProcessor>();
    first->settings.withUserSettings([](quillon::SettingsFile& settings) {
        settings.setValue(quillon::settingskeys::sampleBrowserFolder, "/first");
        settings.setValue(quillon::settingskeys::uiTheme, "light");
    });
    second->settings.withUserSettings([](quillon::SettingsFile& settings) {
        settings.setValue(quillon::settingskeys::sampleBrowserPins, "a;b");
        // A removal has to survive merging just as a new value does: first still knows the width
        // of 1500 and saves again later.
        settings.removeValue(quillon::settingskeys::editorWidth);
    });
    ASSERT_TRUE(userSettings(*first).saveIfNeeded());
    // Its end writes the file last. The folder it knows is still "/old", so writing all its values
    // instead of only its own changes would undo "/first".
    second.reset();

    first->settings.withUserSettings([](quillon::SettingsFile& settings) {
        settings.setValue(quillon::settingskeys::editorHeight, 700);
        // Inside a lambda ASSERT_TRUE leaves only the lambda; the test goes on after a failure
        // here.
        ASSERT_TRUE(settings.saveIfNeeded());
    });
    EXPECT_EQ(userSettings(*first).getValue(quillon::settingskeys::sampleBrowserPins), "a;b")
        << "a save also takes up what others saved";
    // Ends the last writer, so that third reads the final file.
    first.reset();

    QuillonAudioProcessor third;
    auto& settings = userSettings(third);
    EXPECT_EQ(settings.getValue(quillon::settingskeys::sampleBrowserFolder), "/first");
    EXPECT_EQ(settings.getValue(quillon::settingskeys::uiTheme), "light");
    EXPECT_EQ(settings.getValue(quillon::settingskeys::sampleBrowserPins), "a;b");
    EXPECT_FALSE(settings.containsKey(quillon::settingskeys::editorWidth));
    EXPECT_EQ(settings.getIntValue(quillon::settingskeys::editorHeight), 700);
}

// Each case plants a damaged file, opens a processor on it and checks three things: the values
// that can still be read are there, the original bytes lie beside the file under ".bad", and the
// next save makes the file readable again.
TEST(SettingsStore, AnUnreadableFileIsKeptAsideAndItsReadableValuesAreKept)
{
    const juce::String pins("<VALUE name=\"sampleBrowserPins\" val=\"/a;/b\"/>");
    const juce::String folder("<VALUE name=\"sampleBrowserFolder\" val=\"/music\"/>");
    const juce::String theme("<VALUE name=\"uiTheme\" val=\"light\"/>");
    const juce::String header("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n  ");

    struct Case
    {
        const char* name;
        juce::String content;
        // Keys that must be recovered; only their presence is checked, not their values.
        std::vector<const char*> kept;
    };
    // What is kept depends on where the damage lies. In the second case the text stops after 20
    // characters, right behind the name uiTheme and before any value, so that key is not expected.
    // In the third an extra quote ends the pins' value after "/a", so the pins are not listed
    // while the theme after them is. In the fourth the root has another name, yet the value inside
    // still counts.
    const Case cases[] = {
        { "a stray character",
          header + pins + "\n  <" + folder + "\n  " + theme + "\n</PROPERTIES>\n",
          { "sampleBrowserPins", "sampleBrowserFolder", "uiTheme" } },
        { "cut off in a value",
          header + pins + "\n  " + folder + "\n  " + theme.substring(0, 20),
          { "sampleBrowserPins", "sampleBrowserFolder" } },
        { "a damaged value",
          header + pins.replace("/a;", "/a\";") + "\n  " + theme + "\n</PROPERTIES>\n",
          { "uiTheme" } },
        { "another document", "<OTHER>" + theme + "</OTHER>", { "uiTheme" } },
        { "no XML at all", "this is not xml <<<", {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        quillon::test::TemporaryUserFolder userFolder;
        const auto file = quillon::paths::settingsFile();
        ASSERT_TRUE(file.getParentDirectory().createDirectory());
        ASSERT_TRUE(file.replaceWithData(c.content.toRawUTF8(), c.content.getNumBytesAsUTF8()));
        // Makes sure that the case tests recovery at all. The document with another root is well
        // formed and is refused here only for its tag.
        ASSERT_EQ(juce::parseXMLIfTagMatches(file, "PROPERTIES"), nullptr) << "the file is unreadable as it is";

        const auto bad = file.getSiblingFile("Korvanta.settings.bad");
        {
            quillon::test::CapturedOutput output;
            QuillonAudioProcessor processor;
            auto& settings = userSettings(processor);
            for (const auto* key : c.kept)
                EXPECT_TRUE(settings.containsKey(key)) << key;
            EXPECT_EQ(settings.keptUnreadableFile(), bad);
            EXPECT_NE(output.err().find(bad.getFullPathName().toStdString()), std::string::npos)
                << "the user can find the copy";
            // Gives the processor a change to write when it goes, which replaces the damaged file
            // with a readable one.
            processor.settings.setValue(quillon::settingskeys::editorHeight, 700);
        }

        // The copy must match the planted text in full, with the damage and whatever could not be
        // recovered.
        EXPECT_EQ(bad.loadFileAsString(), c.content);
        // The key constant editorHeight is stored under the name "editorHeightV2", so the file has
        // to be searched for that name.
        EXPECT_EQ(storedValue("editorHeightV2"), "700");
        for (const auto* key : c.kept)
            EXPECT_NE(storedValue(key), "<absent>") << key;

        // Readable again: a later save keeps nothing more aside.
        {
            QuillonAudioProcessor processor;
            processor.settings.setValue(quillon::settingskeys::editorHeight, 800);
        }
        EXPECT_EQ(storedValue("editorHeightV2"), "800");
        // Still one copy after the second run: the file was readable by then, so nothing was set
        // aside again.
        EXPECT_EQ(file.getParentDirectory().findChildFiles(juce::File::findFiles, false, "*.bad").size(), 1);
        EXPECT_EQ(bad.loadFileAsString(), c.content);
    }
}

TEST(SettingsStore, FilesThePlainParserMishandlesAreReadSafely)
{
    std::string deep;
    // Three characters, 300,000 times over: 900,000 bytes of opening tags, none of them closed.
    for (int i = 0; i < 300000; ++i)
        deep += "<a>";
    const std::string theme("<VALUE name=\"uiTheme\" val=\"light\"/>");
    // The letter t stands beside an element inside the value. The expected result is the same
    // nesting without that letter.
    const std::string mixed("<VALUE name=\"x\"><a>t<b><c/></b></a></VALUE>");
    struct Case
    {
        const char* name;
        std::string content;
        // True where the file cannot be read as it stands, so that its bytes must be found in the
        // ".bad" copy.
        bool keptAside;
        // The complete set of expected settings: the size check below also fails on any extra one.
        std::vector<std::pair<const char*, const char*>> values;
    };
    const Case cases[] = {
        // Text beside elements in a value: read, without the text the single-line writer fails on.
        { "mixed text", "<PROPERTIES>" + mixed + "</PROPERTIES>", false, { { "x", "<a><b><c/></b></a>" } } },
        { "mixed text, salvaged",
          "<PROPERTIES>" + mixed + theme + "<",
          true,
          { { "x", "<a><b><c/></b></a>" }, { "uiTheme", "light" } } },
        // Each of these once hung every new instance, read past the buffer or overflowed the stack.
        { "an instruction and text", "<PROPERTIES>" + theme + "<?a?>b</PROPERTIES>", true, { { "uiTheme", "light" } } },
        { "an instruction in a value",
          "<PROPERTIES><VALUE name=\"x\"><?a?>b</VALUE>" + theme,
          true,
          { { "uiTheme", "light" } } },
        { "a byte that is not UTF-8", "<V n=\"\xff", true, {} },
        { "nested 300,000 deep", "<PROPERTIES><VALUE name=\"x\">" + deep, true, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        quillon::test::TemporaryUserFolder userFolder;
        const auto file = quillon::paths::settingsFile();
        ASSERT_TRUE(file.getParentDirectory().createDirectory());
        // Written as raw bytes with an explicit size, because one case holds a byte that no UTF-8
        // text can contain.
        ASSERT_TRUE(file.replaceWithData(c.content.data(), c.content.size()));

        quillon::test::CapturedOutput quiet;
        // Opened directly, without a processor, so that each case exercises only the reading and
        // writing of the file.
        quillon::SettingsFile settings(quillon::settingsStorageOptions());
        const auto bad = file.getSiblingFile("Korvanta.settings.bad");
        // An empty juce::File means that nothing was set aside.
        EXPECT_EQ(settings.keptUnreadableFile(), c.keptAside ? bad : juce::File());
        EXPECT_EQ(settings.getAllProperties().size(), (int) c.values.size());
        for (const auto& [key, value] : c.values)
            EXPECT_EQ(settings.getValue(key), value) << key;

        // Saving goes on: the values are written back readable, the damaged bytes kept as they were.
        settings.setValue(quillon::settingskeys::editorHeight, 700);
        ASSERT_TRUE(settings.save());
        EXPECT_EQ(storedValue("editorHeightV2"), "700");
        if (c.keptAside)
        {
            juce::MemoryBlock kept;
            ASSERT_TRUE(bad.loadFileAsData(kept));
            // Compared as bytes, since loading the copy as text could alter the one that is not
            // UTF-8.
            EXPECT_EQ(std::string(static_cast<const char*>(kept.getData()), kept.getSize()), c.content);
        }
    }
}

// A FIFO never gets a writer and /dev/zero never ends: neither may hold a new instance, as a
// settings file or where the copy of an unreadable one goes.
TEST(SettingsStore, WhatIsNoRegularFileNeitherHoldsAnInstanceNorIsCopied)
{
    struct Case
    {
        const char* name;
        quillon::test::HostileKind kind;
        bool atCopy; // at "<name>.bad", beside an unreadable settings file
    };
    const Case cases[] = {
        { "a FIFO as the settings", quillon::test::HostileKind::fifo, false },
        { "a link to /dev/zero as the settings", quillon::test::HostileKind::linkToDevZero, false },
        { "a FIFO where the copy goes", quillon::test::HostileKind::fifo, true },
        { "a link to /dev/zero where the copy goes", quillon::test::HostileKind::linkToDevZero, true },
    };
    // The lone bracket at the end makes the file unreadable, which calls for a copy, while the
    // theme before it can still be recovered.
    const juce::String broken("<PROPERTIES><VALUE name=\"uiTheme\" val=\"light\"/><");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        quillon::test::TemporaryUserFolder userFolder;
        const auto file = quillon::paths::settingsFile();
        const auto copy = file.getSiblingFile("Korvanta.settings.bad");
        // The path where the special file is put: the copy's place, or that of the settings file
        // itself.
        const auto hostile = c.atCopy ? copy : file;
        ASSERT_TRUE(file.getParentDirectory().createDirectory());
        ASSERT_TRUE(quillon::test::makeHostileFile(c.kind, hostile));
        if (c.atCopy)
            ASSERT_TRUE(file.replaceWithText(broken));

        quillon::test::CapturedOutput quiet;
        // Declared outside the lambda, because the checks after the timed call still need the
        // instance and the result of its save.
        std::unique_ptr<quillon::SettingsFile> settings;
        bool saved = false;
        // Opening, changing and saving all run under the limit of 10 seconds, so a wait in any of
        // the three fails the test instead of hanging it.
        ASSERT_TRUE(quillon::test::returnsWithin(10000,
                                                 [&] {
                                                     settings = std::make_unique<quillon::SettingsFile>(
                                                         quillon::settingsStorageOptions());
                                                     settings->setValue(quillon::settingskeys::editorHeight, 700);
                                                     saved = settings->save();
                                                 },
                                                 { hostile }))
            << "the instance waited on it";
        EXPECT_TRUE(saved);
        // Holds for all four cases. Where the special file stood at the settings path, that path
        // must now give a readable settings file.
        EXPECT_EQ(storedValue("editorHeightV2"), "700");
        if (c.atCopy)
        {
            const auto kept = settings->keptUnreadableFile();
            // The usual name is taken by the special file, so the copy has to be found under
            // another one.
            EXPECT_NE(kept, copy);
            EXPECT_EQ(kept.loadFileAsString(), broken);
            EXPECT_EQ(settings->getValue("uiTheme"), "light");
            EXPECT_FALSE(quillon::sample::isRegularFile(copy)) << "what was there is left as it was";
        }
        else
            EXPECT_EQ(settings->keptUnreadableFile(), juce::File()) << "nothing of it is copied";
    }
}

TEST(SettingsStore, AnEarlierCopyOfABrokenFileIsNeverReplaced)
{
    quillon::test::TemporaryUserFolder userFolder;
    const auto file = quillon::paths::settingsFile();
    const auto earlier = file.getSiblingFile("Korvanta.settings.bad");
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    // Takes the usual name of the copy before the processor starts, so the newly broken file needs
    // a name of its own.
    ASSERT_TRUE(earlier.replaceWithText("broken once"));
    ASSERT_TRUE(file.replaceWithText("broken again <"));

    quillon::test::CapturedOutput quiet;
    QuillonAudioProcessor processor;
    const auto kept = userSettings(processor).keptUnreadableFile();
    EXPECT_NE(kept, earlier);
    // The new copy still lies in the settings folder, beside the earlier one.
    EXPECT_TRUE(kept.isAChildOf(file.getParentDirectory()));
    EXPECT_EQ(kept.loadFileAsString(), "broken again <");
    EXPECT_EQ(earlier.loadFileAsString(), "broken once");
}

TEST(SettingsStore, RemovedKeysStayRemoved)
{
    quillon::test::TemporaryUserFolder userFolder;
    {
        QuillonAudioProcessor processor;
        // Saved when this processor goes, so that the next one loads the key from the file and the
        // removal below acts on a stored value.
        processor.settings.setValue(quillon::settingskeys::sampleBrowserPins, "a;b");
    }
    QuillonAudioProcessor processor;
    auto& settings = userSettings(processor);
    ASSERT_EQ(settings.getValue(quillon::settingskeys::sampleBrowserPins), "a;b");
    settings.removeValue(quillon::settingskeys::sampleBrowserPins);
    // The fallback comes back only if the key is really gone; one that was merely emptied would
    // give an empty string instead.
    EXPECT_EQ(settings.getValue(quillon::settingskeys::sampleBrowserPins, "gone"), "gone");
}

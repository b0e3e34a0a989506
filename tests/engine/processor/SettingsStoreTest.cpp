#include <gtest/gtest.h>

#include "engine/processor/EditorSizing.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/processor/SettingsStore.h"
#include "model/Paths.h"
#include "support/MessageLoop.h"
#include "support/TemporaryUserFolder.h"

namespace
{
juce::PropertiesFile& userSettings(QuillonAudioProcessor& processor)
{
    const juce::ScopedLock lock(processor.settingsLock);
    return *processor.settings.getUserSettings();
}

// Reads the settings file as another program would, without the processor.
juce::String storedValue(const juce::String& key)
{
    const auto xml = juce::parseXML(quillon::paths::settingsFile());
    if (xml == nullptr)
        return "<unreadable>";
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
    EXPECT_EQ(options.millisecondsBeforeSaving, 3000);
    EXPECT_FALSE(options.commonToAllUsers);
    EXPECT_FALSE(options.ignoreCaseOfKeyNames);
    EXPECT_EQ(options.getDefaultFile(), userFolder.root().getChildFile("config/Ostrel/Korvanta/Korvanta.settings"));

    QuillonAudioProcessor processor;
    EXPECT_EQ(userSettings(processor).getFile(), quillon::paths::settingsFile());
}

TEST(SettingsStore, AChangeIsSavedAfterADelayAndKeysKeepTheirCase)
{
    quillon::test::TemporaryUserFolder userFolder;
    QuillonAudioProcessor processor;
    {
        const juce::ScopedLock lock(processor.settingsLock);
        auto& settings = *processor.settings.getUserSettings();
        settings.setValue(quillon::settingskeys::uiTheme, "light");
        settings.setValue(quillon::settingskeys::sampleBrowserFolder, "/music/drums");
        // Saving waits: nothing is written in the same breath as the change.
        EXPECT_TRUE(settings.needsToBeSaved());
        EXPECT_FALSE(quillon::paths::settingsFile().exists());
        EXPECT_EQ(settings.getValue("UITHEME", "none"), "none");
    }

    ASSERT_TRUE(quillon::test::runMessageLoopUntil([] { return quillon::paths::settingsFile().existsAsFile(); },
                                                   10000));
    EXPECT_EQ(storedValue("uiTheme"), "light");
    EXPECT_EQ(storedValue("sampleBrowserFolder"), "/music/drums");
}

TEST(SettingsStore, UnsavedChangesAreWrittenWhenTheProcessorGoes)
{
    quillon::test::TemporaryUserFolder userFolder;
    {
        QuillonAudioProcessor processor;
        const juce::ScopedLock lock(processor.settingsLock);
        processor.settings.getUserSettings()->setValue(quillon::settingskeys::auditionTrackOnSelect, true);
    }
    EXPECT_EQ(storedValue("auditionTrackOnSelect"), "1");
}

TEST(SettingsStore, TwoInstancesShareOneFile)
{
    quillon::test::TemporaryUserFolder userFolder;
    {
        QuillonAudioProcessor first;
        const juce::ScopedLock lock(first.settingsLock);
        first.settings.getUserSettings()->setValue(quillon::settingskeys::editorWidth, 1500);
    }
    QuillonAudioProcessor second;
    QuillonAudioProcessor third;
    EXPECT_EQ(userSettings(second).getIntValue(quillon::settingskeys::editorWidth), 1500);
    EXPECT_EQ(userSettings(second).getFile(), userSettings(third).getFile());
}

TEST(SettingsStore, AnUnreadableFileGivesDefaultsAndIsRewrittenOnTheNextSave)
{
    quillon::test::TemporaryUserFolder userFolder;
    const auto file = quillon::paths::settingsFile();
    ASSERT_TRUE(file.getParentDirectory().createDirectory());

    const char* contents[] = { "this is not xml <<<", "<OTHER><VALUE name=\"uiTheme\" val=\"light\"/></OTHER>", "" };
    for (const auto* content : contents)
    {
        ASSERT_TRUE(file.replaceWithText(content));
        {
            QuillonAudioProcessor processor;
            auto& settings = userSettings(processor);
            EXPECT_FALSE(settings.containsKey(quillon::settingskeys::uiTheme)) << content;
            EXPECT_EQ(quillon::editorsizing::storedEditorBounds(processor.settings, processor.settingsLock),
                      juce::Rectangle<int>(1074, 563));

            const juce::ScopedLock lock(processor.settingsLock);
            settings.setValue(quillon::settingskeys::editorHeight, 700);
        }
        EXPECT_EQ(storedValue("editorHeightV2"), "700") << content;
    }
}

TEST(SettingsStore, RemovedKeysStayRemoved)
{
    quillon::test::TemporaryUserFolder userFolder;
    {
        QuillonAudioProcessor processor;
        const juce::ScopedLock lock(processor.settingsLock);
        processor.settings.getUserSettings()->setValue(quillon::settingskeys::sampleBrowserPins, "a;b");
    }
    QuillonAudioProcessor processor;
    auto& settings = userSettings(processor);
    ASSERT_EQ(settings.getValue(quillon::settingskeys::sampleBrowserPins), "a;b");
    settings.removeValue(quillon::settingskeys::sampleBrowserPins);
    EXPECT_EQ(settings.getValue(quillon::settingskeys::sampleBrowserPins, "gone"), "gone");
}

TEST(EditorSizing, StoredSizeRule)
{
    quillon::test::TemporaryUserFolder userFolder;
    QuillonAudioProcessor processor;
    auto& settings = userSettings(processor);

    struct Case { const char* width; const char* height; int expectedWidth, expectedHeight; };
    const Case cases[] = {
        { nullptr, nullptr, 1074, 563 },
        { "1500", nullptr, 1074, 563 },
        { nullptr, "786", 1074, 563 },
        { "1500", "786", 1500, 786 },
        { "0", "786", 1074, 563 },
        { "-5", "-5", 1074, 563 },
        { "wide", "786", 1074, 563 },
        { "600", "314", 600, 314 },
        { "100000", "50000", 3222, 1689 },
        { "10", "10", 537, 281 },
    };
    for (const auto& c : cases)
    {
        {
            const juce::ScopedLock lock(processor.settingsLock);
            settings.clear();
            if (c.width != nullptr)
                settings.setValue(quillon::settingskeys::editorWidth, c.width);
            if (c.height != nullptr)
                settings.setValue(quillon::settingskeys::editorHeight, c.height);
        }
        const auto expected = juce::Rectangle<int>(c.expectedWidth, c.expectedHeight);
        EXPECT_EQ(quillon::editorsizing::storedEditorBounds(processor.settings, processor.settingsLock), expected)
            << (c.width ? c.width : "-") << " x " << (c.height ? c.height : "-");

        std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->getWidth(), c.expectedWidth);
        EXPECT_EQ(editor->getHeight(), c.expectedHeight);
    }
}

TEST(EditorSizing, EditorIsResizableWithinLimitsAtTheDesignRatio)
{
    quillon::test::TemporaryUserFolder userFolder;
    QuillonAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE(constrainer, nullptr);
    EXPECT_EQ(constrainer->getMinimumWidth(), 537);
    EXPECT_EQ(constrainer->getMaximumWidth(), 3222);
    EXPECT_EQ(constrainer->getMinimumHeight(), 281);
    EXPECT_EQ(constrainer->getMaximumHeight(), 1689);
    // The editor keeps the canvas aspect in single precision.
    EXPECT_FLOAT_EQ((float) constrainer->getFixedAspectRatio(), (float) (1074.0 / 563.0));
    EXPECT_TRUE(editor->isResizable());
}

TEST(EditorSizing, TooltipDelays)
{
    EXPECT_EQ(quillon::editorsizing::tooltipDelayMs(true), 700);
    EXPECT_EQ(quillon::editorsizing::tooltipDelayMs(false), 1000000);
}

/*
 * Checks how the program opens its settings file, using files placed in a temporary folder. A file
 * is written either by JUCE's own PropertiesFile or as raw text, opened through
 * standalonesettings::open and then queried by key. A file from the framework must survive the
 * trip in both directions, while damaged or forbidden content is dropped, with a copy of the whole
 * file set aside in some cases. The earlier project is stored as text under its own key and goes
 * through a separate decoder, which answers with an empty block when it refuses.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/processor/StandaloneSettings.h"
#include "support/CapturedOutput.h"
#include "support/HostileFiles.h"
#include "support/TemporaryUserFolder.h"

// The standalone program's framework settings file (~/.config/Korvanta.settings), as the program
// reads it at start: the audio device and the window's place for the framework's window, and the
// project an older version kept there.
namespace quillon::test
{
namespace
{
// The file in a temporary folder in place of ~/.config.
struct FrameworkSettings
{
    TemporaryUserFolder user;
    // Members are initialised in declaration order, so user must stay above options and options
    // above file. The folder name is an absolute path, which getChildFile takes as it is, so the
    // home folder is not involved.
    juce::PropertiesFile::Options options = [this] {
        auto o = standalonesettings::options("Korvanta");
        o.folderName = user.root().getFullPathName();
        return o;
    }();
    juce::File file = options.getDefaultFile();

    // A failed ASSERT here returns from write alone; the calling test carries on with the failure
    // recorded.
    void write(const std::string& text) const { ASSERT_TRUE(file.replaceWithData(text.data(), text.size())); }
};

std::unique_ptr<juce::XmlElement> deviceSetup(const char* rate)
{
    auto setup = std::make_unique<juce::XmlElement>("DEVICESETUP");
    setup->setAttribute("deviceType", "ALSA");
    setup->setAttribute("audioOutputDeviceName", "Default ALSA Output");
    setup->setAttribute("audioDeviceRate", rate);
    return setup;
}

// The values go in unescaped, so callers must escape markup inside attributes themselves, and can
// also put broken bytes in the file.
std::string settingsText(const std::string& values)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n" + values + "</PROPERTIES>\n";
}

const std::string kWindowValue = "<VALUE name=\"windowX\" val=\"312\"/>";
} // namespace

TEST(StandaloneSettings, AnOlderVersionsFileGivesItsDeviceWindowAndProjectAndTheDeviceIsSavedAsBefore)
{
    FrameworkSettings settings;
    const juce::String project("<ProjectState ProjectVersion=\"2\" presetName=\"Older\"/>");
    const juce::MemoryBlock projectBytes(project.toRawUTF8(), project.getNumBytesAsUTF8());
    {
        // As the framework's window wrote it.
        juce::PropertiesFile framework(settings.options);
        // The element is turned into text during the call, so the temporary may die right after
        // it.
        framework.setValue(standalonesettings::kAudioSetupKey, deviceSetup("44100.0").get());
        framework.setValue("shouldMuteInput", false);
        framework.setValue("windowX", 312);
        framework.setValue(standalonesettings::kEarlierStateKey, projectBytes.toBase64Encoding());
        ASSERT_TRUE(framework.save());
    }

    {
        // The writer has gone out of scope by now, so the file on disk is all that links the two
        // objects.
        const auto file = standalonesettings::open(settings.options);
        const auto setup = file->getXmlValue(standalonesettings::kAudioSetupKey);
        ASSERT_NE(setup, nullptr);
        // Passing false makes the order of the attributes count as well.
        EXPECT_TRUE(setup->isEquivalentTo(deviceSetup("44100.0").get(), false));
        // The default is the opposite of the stored value, so a lost key fails here instead of
        // passing by chance.
        EXPECT_FALSE(file->getBoolValue("shouldMuteInput", true));
        EXPECT_EQ(file->getIntValue("windowX"), 312);
        EXPECT_EQ(standalonesettings::earlierState(file->getValue(standalonesettings::kEarlierStateKey)), projectBytes);
        EXPECT_EQ(file->keptUnreadableFile(), juce::File());

        // The window's saves of the device, as the framework makes them, once the project has moved.
        file->removeValue(standalonesettings::kEarlierStateKey);
        file->setValue(standalonesettings::kAudioSetupKey, deviceSetup("48000.0").get());
        ASSERT_TRUE(file->save());
    }

    // The framework's own loader still reads what was written.
    juce::PropertiesFile framework(settings.options);
    const auto setup = framework.getXmlValue(standalonesettings::kAudioSetupKey);
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->isEquivalentTo(deviceSetup("48000.0").get(), false));
    EXPECT_FALSE(framework.getBoolValue("shouldMuteInput", true));
    EXPECT_EQ(framework.getIntValue("windowX"), 312);
    EXPECT_FALSE(framework.containsKey(standalonesettings::kEarlierStateKey));
}

TEST(StandaloneSettings, AProjectIsTakenOnlyAsTheFrameworkWritesItAndNoLargerThanAStateBlock)
{
    // Sizes 0 to 5 cover each remainder of whole bytes packed into six-bit characters: 1 byte
    // takes 2 characters, 2 take 3, 3 take 4 and 4 take 6.
    for (const int size : { 0, 1, 2, 3, 4, 5, 1000 })
    {
        SCOPED_TRACE(size);
        juce::MemoryBlock bytes((size_t) size);
        for (int i = 0; i < size; ++i)
            bytes[i] = (char) (i * 37 + 11);
        EXPECT_EQ(standalonesettings::earlierState(bytes.toBase64Encoding()), bytes);
    }

    struct Case
    {
        const char* name;
        juce::String text;
    };
    // Each text breaks one rule of the size, point and characters form. "3.AB/D" has the right
    // four characters for three bytes, so the slash alone must refuse it; 67108865 is one more
    // than 64 * 1024 * 1024.
    const std::vector<Case> refused {
        { "no value", "" },
        { "no size", "ABCDEFGH" },
        { "a size of minus one", "-1.ABCDEFGH" },
        { "text past its size", "1.ABCDEFGH" },
        { "2 GB declared by four characters", "2000000000.ABCD" },
        { "more than a state block", "67108865.ABCD" },
        { "text short of its size", "4.ABC" },
        { "a character not of the alphabet", "3.AB/D" },
        { "a size that is not a number", "3x.ABCD" },
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(standalonesettings::earlierState(c.text).isEmpty());
    }
}

TEST(StandaloneSettings, WhatTheGuardRefusesIsNeitherParsedNorLost)
{
    const std::string device = "<VALUE name=\"audioSetup\"><DEVICESETUP audioDeviceRate=\"44100.0\"/></VALUE>";
    // Reading the file undoes one level of escaping, so the document type appears only inside the
    // value; the file's own XML is well formed.
    const std::string entities =
        "&lt;!DOCTYPE a [&lt;!ENTITY b &quot;bbbbbbbb&quot;&gt;]&gt;&lt;a&gt;&amp;b;&lt;/a&gt;";
    struct Case
    {
        const char* name;
        std::string text;
        // True when the file as a whole is at fault and a copy is expected; a single bad value is
        // just dropped.
        bool keptAside;
        bool hasDevice;
    };
    // The window value follows the device value in each text, so it also shows that reading goes
    // on after a refused value. In the UTF-8 case both values come before the bad byte and must
    // still be recovered.
    const std::vector<Case> cases {
        { "a device value with a document type",
          settingsText("<VALUE name=\"audioSetup\" val=\"" + entities + "\"/>" + kWindowValue), false, false },
        { "a device value that is not XML", settingsText("<VALUE name=\"audioSetup\" val=\"&lt;a\"/>" + kWindowValue),
          false, false },
        { "a document type in the file", "<!DOCTYPE a>" + settingsText(device + kWindowValue), true, true },
        { "a byte that is not UTF-8", settingsText(device + kWindowValue + "<V n=\"\xff"), true, true },
        { "text beside elements in a value",
          settingsText("<VALUE name=\"audioSetup\"><DEVICESETUP/>t<x/></VALUE>" + kWindowValue), false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FrameworkSettings settings;
        settings.write(c.text);
        std::unique_ptr<SettingsFile> file;
        {
            CapturedOutput quiet;
            file = standalonesettings::open(settings.options);
        }
        EXPECT_EQ(file->getIntValue("windowX"), 312) << "the readable values are kept";
        EXPECT_EQ(file->getXmlValue(standalonesettings::kAudioSetupKey) != nullptr, c.hasDevice);
        // A null XML value could also mean unparsable text still held under the key; this shows
        // that the key itself is gone.
        EXPECT_EQ(file->containsKey(standalonesettings::kAudioSetupKey), c.hasDevice);
        const auto copy = settings.file.getSiblingFile(settings.file.getFileName() + ".bad");
        EXPECT_EQ(file->keptUnreadableFile(), c.keptAside ? copy : juce::File());
        juce::MemoryBlock kept;
        if (c.keptAside)
        {
            EXPECT_TRUE(copy.loadFileAsData(kept));
            // Compared by length and bytes, because the copy must match the refused file exactly,
            // bad byte included.
            EXPECT_EQ(std::string(static_cast<const char*>(kept.getData()), kept.getSize()), c.text);
        }
    }
}

TEST(StandaloneSettings, AFifoAsTheFileNeitherHoldsTheStartNorIsRead)
{
    FrameworkSettings settings;
    ASSERT_TRUE(makeHostileFile(HostileKind::fifo, settings.file));
    std::unique_ptr<SettingsFile> file;
    // Opening a FIFO for reading normally blocks until a writer comes, so the call runs under a
    // limit. The ASSERT also stops the test before file is used while still null.
    ASSERT_TRUE(returnsWithin(10000, [&] { file = standalonesettings::open(settings.options); }, { settings.file }));
    EXPECT_EQ(file->getAllProperties().size(), 0);
}
} // namespace quillon::test

/*
 * Checks how a file chosen in the save dialog becomes a preset name and a file in the Presets
 * folder, and when the user still has to be asked before an existing preset is replaced. The
 * fixture gives each test its own user folder and a project whose preset service is used. One test
 * compares the folder's bytes before and after a save, the other covers names that are refused
 * with a message.
 */
#include <gtest/gtest.h>

#include <map>

#include "model/PresetSaveTarget.h"
#include "model/PresetService.h"
#include "model/ProjectStateService.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
namespace
{
struct PresetSaveTargetTest : testing::Test
{
    // Declared first, so the user folder is redirected before the project and its preset service
    // are built, and stays so until they are gone.
    TemporaryUserFolder root;
    ProjectStateService project { nullptr };
    PresetService& presets { *project.presetService };

    juce::File preset(const juce::String& fileName) const { return presets.presetsFolder.getChildFile(fileName); }

    // Every file of the Presets folder with its bytes.
    std::map<juce::String, juce::MemoryBlock> presetFiles() const
    {
        std::map<juce::String, juce::MemoryBlock> files;
        for (const auto& file : presets.presetsFolder.findChildFiles(juce::File::findFiles, false, "*"))
            file.loadFileAsData(files[file.getFileName()]);
        return files;
    }
};
} // namespace

// The dialog warns only about the file it returns. Whatever it returns, an existing preset is
// either asked about or left byte for byte as it was.
TEST_F(PresetSaveTargetTest, AnExistingPresetIsAskedAboutOrLeftAsItWas)
{
    project.getProjectState().setProperty("marker", "old", nullptr);
    ASSERT_TRUE(presets.savePreset("Groove").wasOk());
    ASSERT_TRUE(presets.savePreset("v1").wasOk());
    // Presets saved from now on carry "new", which tells them from the two saved above.
    project.getProjectState().setProperty("marker", "new", nullptr);
    const auto elsewhere = root.root().getChildFile("Elsewhere");
    ASSERT_TRUE(elsewhere.createDirectory());

    struct Case
    {
        juce::File chosen;
        juce::String name, fileName;
        bool asks;
    };
    // "Groove" without the extension does not exist as a file, so the dialog gave no warning, yet
    // the target exists and must be asked about. Only the preset extension is removed: "v1.3"
    // stays a name of its own and is not taken for "v1". Choices in another folder still lead to
    // the Presets folder.
    const Case cases[] {
        { preset("Groove"), "Groove", "Groove.kvtpreset", true },
        { preset("Groove.KVTPRESET"), "Groove", "Groove.kvtpreset", true },
        { elsewhere.getChildFile("Groove.kvtpreset"), "Groove", "Groove.kvtpreset", true },
        { elsewhere.getChildFile("Groove"), "Groove", "Groove.kvtpreset", true },
        // The dialog itself warned about this one.
        { preset("Groove.kvtpreset"), "Groove", "Groove.kvtpreset", false },
        { preset("Groove.old"), "Groove.old", "Groove.old.kvtpreset", false },
        { preset("v1.2 final"), "v1.2 final", "v1.2 final.kvtpreset", false },
        { preset("v1.3"), "v1.3", "v1.3.kvtpreset", false },
        { elsewhere.getChildFile("Fresh.kvtpreset"), "Fresh", "Fresh.kvtpreset", false },
        // The list shows these as "Groove" and "v1": the same preset, kept under its own name.
        { preset("groove"), "Groove", "Groove.kvtpreset", true },
        { preset("Groove "), "Groove", "Groove.kvtpreset", true },
        { preset(" GROOVE.kvtpreset"), "Groove", "Groove.kvtpreset", true },
        { elsewhere.getChildFile("V1 .KVTPRESET"), "v1", "v1.kvtpreset", true },
        { preset(" Fresh "), "Fresh", "Fresh.kvtpreset", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.chosen.getFullPathName());
        const auto before = presetFiles();
        const auto target = presetSaveTarget(presets, c.chosen);
        EXPECT_EQ(target.refusal, "");
        EXPECT_EQ(target.name, c.name);
        EXPECT_EQ(target.file, preset(c.fileName));
        EXPECT_EQ(target.replacesUnasked, c.asks);
        // Nothing is saved where the user is asked, here or by the dialog. In the other cases the
        // save must write its own file and leave the rest alone.
        if (target.replacesUnasked || target.file == c.chosen)
            continue;

        ASSERT_TRUE(presets.savePreset(target.name).wasOk());
        auto after = presetFiles();
        ASSERT_EQ(after.count(c.fileName), 1u);
        EXPECT_TRUE(after[c.fileName].toString().contains("marker=\"new\""));
        after.erase(c.fileName);
        EXPECT_EQ(after, before) << "no other preset changed";
        // Gives the next case the same folder; otherwise the second "Fresh" case would find an
        // existing preset and ask.
        ASSERT_TRUE(preset(c.fileName).deleteFile());
    }
    EXPECT_FALSE(elsewhere.getChildFile("Groove.kvtpreset").exists());
}

TEST_F(PresetSaveTargetTest, RefusedNamesSayWhy)
{
    struct Case
    {
        const char* fileName;
        const char* refusal;
    };
    // Factory names match without regard to case or outer blanks, but the message shows the name
    // as typed, trimmed and without the extension. A name with nothing left after that gets its
    // own message.
    const Case cases[] {
        { "Techno Beats", "Could not save preset \"Techno Beats\": a factory preset has that name" },
        { "Default.kvtpreset", "Could not save preset \"Default\": a factory preset has that name" },
        // The lists show these as the factory preset's name.
        { "techno beats", "Could not save preset \"techno beats\": a factory preset has that name" },
        { "Techno Beats ", "Could not save preset \"Techno Beats\": a factory preset has that name" },
        { " HIP-HOP BEATS.KVTPRESET", "Could not save preset \"HIP-HOP BEATS\": a factory preset has that name" },
        { "Beat..2", "Could not save preset \"Beat..2\": a preset name cannot contain \"..\"" },
        { "A\\B", "Could not save preset \"A\\B\": a preset name cannot contain \"/\" or \"\\\"" },
        { ".kvtpreset", "Could not save preset: type a name" },
        { "  ", "Could not save preset: type a name" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fileName);
        const auto target = presetSaveTarget(presets, preset(c.fileName));
        EXPECT_EQ(target.refusal, c.refusal);
        // A refused name must not also lead to the question about replacing.
        EXPECT_FALSE(target.replacesUnasked);
    }
}
} // namespace quillon::test

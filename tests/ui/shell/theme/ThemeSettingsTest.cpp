/*
 * Checks how the stored "uiTheme" setting becomes the applied theme. Each case writes its value
 * through a settings store on a temporary user folder. It then either asks isLightTheme directly
 * or builds a processor and its editor and looks at the global theme state. The value must be
 * saved before the processor is built, as the processor has a settings object of its own.
 */
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/processor/SettingsStore.h"
#include "support/ScopedTheme.h"
#include "support/TemporaryUserFolder.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/theme/ThemeSettings.h"

namespace quillon::test
{
namespace
{
// A settings store on a fresh user folder, holding "uiTheme" when `value` is given.
struct StoredSettings
{
    // Declared before the store, so the folder exists before the store opens and is removed only
    // after the store is gone.
    TemporaryUserFolder folder;
    quillon::SettingsStore settings;

    explicit StoredSettings(const juce::String* value = nullptr)
    {
        settings.open();
        // A null value leaves the key absent, which is a different case from storing an empty
        // string.
        if (value != nullptr)
        {
            settings.setValue(settingskeys::uiTheme, *value);
            settings.saveIfNeeded();
        }
    }
};
} // namespace

TEST(ThemeSettings, OnlyTheExactWordLightMeansLight)
{
    {
        StoredSettings absent;
        EXPECT_FALSE(theme::isLightTheme(absent.settings));
    }
    struct Case
    {
        const char* stored;
        bool light;
    };
    // The comparison neither ignores case nor trims: "Light" and "light " with a trailing space
    // both mean dark.
    for (const auto& c : { Case { "light", true }, Case { "Light", false }, Case { "dark", false }, Case { "", false },
                           Case { "light ", false } })
    {
        const juce::String value(c.stored);
        StoredSettings store(&value);
        EXPECT_EQ(theme::isLightTheme(store.settings), c.light) << "\"" << c.stored << "\"";
    }
}

TEST(ThemeSettings, TheEditorAppliesTheStoredThemeWhenItIsBuilt)
{
    // Gives a known starting mode, which the check after the processor's construction depends on.
    ScopedTheme restoreDark(0);
    {
        const juce::String light("light");
        StoredSettings store(&light);
        QuillonAudioProcessor processor;
        EXPECT_EQ(theme::ThemeMode, 0) << "the engine leaves the theme to the editor";
        // Declared after the processor so that it is destroyed first; a JUCE editor must not
        // outlive its processor.
        std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(theme::ThemeMode, 1);
        EXPECT_EQ(theme::Palette::popupBackground.getARGB(), 0xffffffffu);
        EXPECT_TRUE(theme::isLightTheme(processor.settings));
    }
    {
        StoredSettings absent;
        QuillonAudioProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(theme::ThemeMode, 0);
        EXPECT_EQ(theme::Palette::popupBackground.getARGB(), 0xff232832u);
    }
}
} // namespace quillon::test

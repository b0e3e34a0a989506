/*
 * Opens the plug-in's real editor on a headless processor and checks its size, its scaling and
 * what it does when settings change. Each test builds an EditorRig, which fixes the wrapper type
 * before the processor exists, then opens an editor and resizes it, changes a flag or clicks
 * through its views. Sizes come out at the 1074 x 563 design ratio, while the root view keeps its
 * design bounds and is only scaled by a transform. Effects that are posted need the message loop
 * to run before they can be checked.
 */
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/processor/SettingsStore.h"
#include "support/UserSettingsFile.h"
#include "model/Keys.h"
#include "support/HeadlessHost.h"
#include "support/MessageLoop.h"
#include "support/ScopedTheme.h"
#include "support/ScopedWrapperType.h"
#include "ui/editor/MorvaneAudioProcessorEditor.h"
#include "ui/shell/theme/ModeChanges.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::test
{
namespace
{
struct EditorRig
{
    // The type must be in place before the processor is built. Members are constructed in the
    // order they are declared, so wrapper comes before host and is also destroyed after it.
    explicit EditorRig(juce::AudioProcessor::WrapperType type = juce::AudioProcessor::wrapperType_VST3) : wrapper(type)
    {
    }

    // Gives null when the processor makes some other kind of editor. The caller owns the result
    // and must let it go before the rig, whose processor it uses; declaring it after the rig does
    // that.
    std::unique_ptr<MorvaneAudioProcessorEditor> open()
    {
        std::unique_ptr<MorvaneAudioProcessorEditor> editor(
            dynamic_cast<MorvaneAudioProcessorEditor*>(host.processor().createEditor()));
        return editor;
    }

    juce::PropertiesFile& userSettings() { return userSettingsFile(host.processor().settings); }

    ScopedWrapperType wrapper;
    HeadlessHost host;
};
} // namespace

TEST(MorvaneAudioProcessorEditor, TheProcessorMakesTheRealEditorAtTheDesignSize)
{
    EditorRig rig;
    auto editor = rig.open();
    ASSERT_NE(editor, nullptr) << "not the generic editor";
    EXPECT_EQ(editor->getWidth(), 1074);
    EXPECT_EQ(editor->getHeight(), 563);
    ASSERT_NE(editor->getRootView(), nullptr);
    EXPECT_EQ(editor->getRootView()->getBounds(), juce::Rectangle<int>(0, 0, 1074, 563));
    EXPECT_EQ(editor->getTooltipWindow().getName(), "tooltip");
    // The tooltip window is a child of the editor, not a desktop window of its own.
    EXPECT_EQ(editor->getTooltipWindow().getParentComponent(), editor.get());
}

TEST(MorvaneAudioProcessorEditor, HostSizesAreKeptToTheAspect)
{
    struct Case
    {
        int w, h, expectedW, expectedH;
    };
    // The side that is too long is cut and the fraction dropped: 800 x 800 gives 800 * 563 / 1074
    // = 419.4, so 419, and 4000 x 1000 gives 1907.6, so 1907. A size already within a pixel of the
    // ratio stays, as 3500 x 1835 does (exact height 1834.7). 3500 and 500 also show that a plain
    // setSize is not held to the constrainer's width limits.
    const Case cases[] {
        { 1200, 563, 1074, 563 },   { 800, 800, 800, 419 }, { 4000, 1000, 1907, 1000 },
        { 3500, 1835, 3500, 1835 }, { 500, 262, 500, 262 }, { 1074, 563, 1074, 563 },
    };
    EditorRig rig;
    auto editor = rig.open();
    for (const auto& c : cases)
    {
        editor->setSize(c.w, c.h);
        EXPECT_EQ(editor->getWidth(), c.expectedW) << c.w << " x " << c.h;
        EXPECT_EQ(editor->getHeight(), c.expectedH) << c.w << " x " << c.h;
        // The smaller ratio wins, so the whole canvas fits despite the rounding: at 800 x 419 the
        // height decides, 419 / 563 = 0.7442 against 800 / 1074 = 0.7449.
        const float scale = std::min((float) c.expectedW / 1074.0f, (float) c.expectedH / 563.0f);
        const auto transform = editor->getRootView()->getTransform();
        EXPECT_FLOAT_EQ(transform.mat00, scale);
        EXPECT_FLOAT_EQ(transform.mat11, scale);
        EXPECT_EQ(editor->getRootView()->getBounds(), juce::Rectangle<int>(0, 0, 1074, 563));
    }
}

// A host (JUCE's LV2 wrapper among them) fits the editor into its window through the editor's
// constrainer: the size it lands on depends on the size asked, never on the size it had before, and
// is the size JUCE's VST3 wrapper gives the same request (rounded up: 1300 x 900 is 1300 x 682).
TEST(MorvaneAudioProcessorEditor, AConstrainedHostResizeLandsOnOneSizeWhateverTheSizeBefore)
{
    struct Case
    {
        juce::Rectangle<int> asked, settled;
    };
    const Case cases[] {
        { { 1200, 563 }, { 1074, 563 } },
        { { 1074, 700 }, { 1074, 563 } },
        { { 1300, 900 }, { 1300, 682 } },
        { { 2148, 1126 }, { 2148, 1126 } },
    };
    // Some of these share a side with a request. From 1074 x 563, asking for 1074 x 700 changes
    // only the height; following the changed side would widen the editor to 1335 instead of
    // settling at 1074 x 563. 1300 x 681 starts one pixel short of the settled 1300 x 682.
    const juce::Rectangle<int> before[] { { 1074, 563 }, { 1200, 629 }, { 1611, 844 }, { 1300, 681 }, { 900, 472 } };
    EditorRig rig;
    auto editor = rig.open();
    for (const auto& c : cases)
        for (const auto& b : before)
        {
            editor->setSize(b.getWidth(), b.getHeight());
            editor->setBoundsConstrained(c.asked);
            EXPECT_EQ(editor->getBounds(), c.settled) << "asked " << c.asked.toString() << " from " << b.toString();
        }
}

// JUCE's LV2 wrapper sizes its window as the host asks and fits the editor inside without telling
// the host; the window then takes the editor's size, which the host follows.
TEST(MorvaneAudioProcessorEditor, InsideTheLv2WrapperTheWindowTakesTheEditorsSize)
{
    struct Wrapper : juce::Component
    {
        juce::AudioProcessorEditor* editor = nullptr;
        void resized() override
        {
            // Still null during the first setSize below, so giving the wrapper its starting size
            // does not constrain the editor.
            if (editor != nullptr)
                editor->setBoundsConstrained(getLocalBounds());
        }
    };
    for (const auto type : { juce::AudioProcessor::wrapperType_LV2, juce::AudioProcessor::wrapperType_VST3 })
    {
        SCOPED_TRACE(juce::AudioProcessor::getWrapperTypeDescription(type));
        EditorRig rig(type);
        auto editor = rig.open();
        Wrapper wrapper;
        wrapper.setSize(editor->getWidth(), editor->getHeight());
        wrapper.addAndMakeVisible(*editor);
        wrapper.editor = editor.get();

        wrapper.setSize(1200, 563);
        // Lets anything the resize posted run before the two sizes are compared.
        drainMessages();
        EXPECT_EQ(editor->getBounds(), juce::Rectangle<int>(1074, 563));
        const bool lv2 = type == juce::AudioProcessor::wrapperType_LV2;
        EXPECT_EQ(wrapper.getLocalBounds(), lv2 ? juce::Rectangle<int>(1074, 563) : juce::Rectangle<int>(1200, 563))
            << "only JUCE's LV2 wrapper needs it";
        wrapper.removeChildComponent(editor.get());
    }
}

TEST(MorvaneAudioProcessorEditor, AStoredSizeWithAZeroSideOpensAtTheDesignSize)
{
    EditorRig rig;
    rig.userSettings().setValue(settingskeys::editorWidth, 1600);
    // Wrapped in a var because a bare 0 would also convert to the null pointer of setValue's
    // XmlElement overload, which is the better match. The width alone would be valid, yet one bad
    // side discards both.
    rig.userSettings().setValue(settingskeys::editorHeight, juce::var(0));
    auto editor = rig.open();
    EXPECT_EQ(editor->getWidth(), 1074);
    EXPECT_EQ(editor->getHeight(), 563);
}

TEST(MorvaneAudioProcessorEditor, PlugInsSaveTheirSizeTheStandaloneDoesNot)
{
    using W = juce::AudioProcessor;
    for (const auto& [type, saves] : { std::pair { W::wrapperType_VST3, true }, std::pair { W::wrapperType_LV2, true },
                                       std::pair { W::wrapperType_Standalone, false } })
    {
        EditorRig rig(type);
        // A size already stored would look like a save by this editor; with the keys gone, the
        // fallback 0 below means nothing was written.
        rig.userSettings().removeValue(settingskeys::editorWidth);
        rig.userSettings().removeValue(settingskeys::editorHeight);
        {
            // The inner scope closes the editor before the settings are read, so a save made as
            // late as its destruction counts too. 1611 x 844 is one and a half times the design
            // size.
            auto editor = rig.open();
            editor->setSize(1611, 844);
            ASSERT_EQ(editor->getWidth(), 1611);
        }
        EXPECT_EQ(rig.userSettings().getIntValue(settingskeys::editorWidth, 0), saves ? 1611 : 0) << (int) type;
        EXPECT_EQ(rig.userSettings().getIntValue(settingskeys::editorHeight, 0), saves ? 844 : 0) << (int) type;
        if (saves)
        {
            auto reopened = rig.open();
            EXPECT_EQ(reopened->getWidth(), 1611);
            EXPECT_EQ(reopened->getHeight(), 844);
        }
    }
}

TEST(MorvaneAudioProcessorEditor, TheTooltipDelayFollowsTheFlagAtOnce)
{
    EditorRig rig;
    auto& temporary = rig.host.processor().projectState->temporaryState;
    // With the property missing altogether the tooltips count as off, which gives the long delay.
    temporary.removeProperty(keys::IsTooltipEnabled, nullptr);
    auto editor = rig.open();
    EXPECT_EQ(editor->getTooltipDelay(), 1000000);
    temporary.setProperty(keys::IsTooltipEnabled, true, nullptr);
    EXPECT_EQ(editor->getTooltipDelay(), 700);
    temporary.setProperty(keys::IsTooltipEnabled, false, nullptr);
    EXPECT_EQ(editor->getTooltipDelay(), 1000000);

    // From another thread the change arrives through the message thread.
    std::thread([&] { temporary.setProperty(keys::IsTooltipEnabled, true, nullptr); }).join();
    // The thread has been joined, so the property is already set, but no message has been
    // dispatched since and the editor still has the old delay.
    EXPECT_EQ(editor->getTooltipDelay(), 1000000);
    EXPECT_TRUE(runMessageLoopUntil([&] { return editor->getTooltipDelay() == 700; }));
}

TEST(MorvaneAudioProcessorEditor, AThemeSwitchRebuildsTheRootViewAndKeepsSettingsOpen)
{
    ScopedTheme dark(0);
    EditorRig rig;
    auto editor = rig.open();
    auto* before = editor->getRootView();
    before->_checkShowSettingsView();
    ASSERT_TRUE(before->isSettingsViewShowing());

    // The settings panel's switch: stores, applies and announces the theme.
    before->_settingsView->about->themeButton.triggerClick();
    // triggerClick only posts the click, so the switch happens in here. The rebuild replaces the
    // root view, and the old pointer must not be used from this point on.
    drainMessages();
    EXPECT_TRUE(theme::lightThemeApplied());
    auto* after = editor->getRootView();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getParentComponent(), editor.get());
    EXPECT_EQ(editor->getNumChildComponents(), 3) << "tooltip window, root view and resizer, nothing left over";
    EXPECT_TRUE(after->isSettingsViewShowing());
    EXPECT_EQ(after->_settingsView->about->themeButton.getButtonText(), "Theme: Light");
    // The rebuilt view must leave the processor's callback set; tearing down the old view must not
    // end with it cleared.
    EXPECT_TRUE(static_cast<bool>(rig.host.processor().padChangeCallback));
    // A component's findColour returns its own colour if one was set on it and otherwise asks the
    // look and feel. Equal results mean the button holds no differing colour from the old theme.
    EXPECT_EQ(after->_presetSelectorButton.getLookAndFeel().findColour(juce::TextButton::buttonColourId),
              after->_presetSelectorButton.findColour(juce::TextButton::buttonColourId));

    after->_closeSettingsView();
    drainMessages();
    EXPECT_EQ(after->_settingsView, nullptr);
    auto image = editor->createComponentSnapshot(editor->getLocalBounds());
    // A pixel near the left edge, sampled once the settings view has closed.
    EXPECT_EQ(juce::Colour(image.getPixelAt(3, 300)), theme::Palette::windowBackground) << "the new colours";

    // Destroyed by hand while the processor is still alive, to check that the editor takes its
    // callback away with it.
    editor.reset();
    EXPECT_FALSE(static_cast<bool>(rig.host.processor().padChangeCallback));
}
} // namespace quillon::test

// The editor's size: the stored size within the limits, the design ratio, a host's requests and the
// tooltip delays.
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/processor/SettingsStore.h"
#include "support/GeometryPrinters.h"
#include "support/TemporaryUserFolder.h"
#include "ui/editor/EditorSizing.h"

TEST(EditorSizing, StoredSizeRule)
{
    quillon::test::TemporaryUserFolder userFolder;
    QuillonAudioProcessor processor;

    struct Case
    {
        const char* width;
        const char* height;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        { nullptr, nullptr, 1074, 563 }, { "1500", nullptr, 1074, 563 }, { nullptr, "786", 1074, 563 },
        { "1500", "786", 1500, 786 },    { "0", "786", 1074, 563 },      { "-5", "-5", 1074, 563 },
        { "wide", "786", 1074, 563 },    { "600", "314", 600, 314 },     { "100000", "50000", 3222, 1689 },
        { "10", "10", 537, 281 },
    };
    for (const auto& c : cases)
    {
        processor.settings.withUserSettings([&c](quillon::SettingsFile& settings) {
            settings.clear();
            if (c.width != nullptr)
                settings.setValue(quillon::settingskeys::editorWidth, c.width);
            if (c.height != nullptr)
                settings.setValue(quillon::settingskeys::editorHeight, c.height);
        });
        const auto expected = juce::Rectangle<int>(c.expectedWidth, c.expectedHeight);
        EXPECT_EQ(quillon::editorsizing::storedEditorBounds(processor.settings), expected)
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

namespace quillon::test
{
namespace sizing = editorsizing;

// The sizes JUCE's VST3 wrapper gave these requests through the built VST3 bundle: the LV2 editor
// must land on the same ones.
TEST(EditorSizing, AHostRequestLandsWhereTheVst3WrapperPutsIt)
{
    struct Case
    {
        juce::Rectangle<int> asked, landed;
    };
    const Case cases[] {
        { { 1200, 563 }, { 1074, 563 } },
        { { 1074, 563 }, { 1074, 563 } },
        { { 800, 600 }, { 800, 420 } },
        { { 1600, 700 }, { 1336, 700 } },
        { { 700, 300 }, { 573, 300 } },
        { { 2000, 1200 }, { 2000, 1049 } },
        { { 600, 500 }, { 600, 315 } },
        { { 900, 900 }, { 900, 472 } },
        { { 537, 281 }, { 537, 282 } },
        { { 3000, 1700 }, { 3000, 1573 } },
        { { 1111, 600 }, { 1111, 583 } },
        { { 640, 480 }, { 640, 336 } },
        { { 1920, 1080 }, { 1920, 1007 } },
        { { 1280, 700 }, { 1280, 671 } },
        // Outside the limits: held to them first, the other side following.
        { { 400, 200 }, { 537, 282 } },
        { { 4000, 1000 }, { 1908, 1000 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(sizing::sizeForHostRequest(c.asked.getWidth(), c.asked.getHeight()), c.landed) << c.asked.toString();
}

// A host asks again for the size it was given (JUCE's LV2 hosting does after every resize): it must
// stay, or the window would creep a pixel at a time.
TEST(EditorSizing, ALandedSizeAskedAgainStays)
{
    for (int width = sizing::kMinWidth; width <= sizing::kMaxWidth; ++width)
    {
        const auto landed = sizing::sizeForHostRequest(width, sizing::kMaxHeight);
        ASSERT_EQ(sizing::sizeForHostRequest(landed.getWidth(), landed.getHeight()), landed) << width;
    }
    for (int height = sizing::kMinHeight; height <= sizing::kMaxHeight; ++height)
    {
        const auto landed = sizing::sizeForHostRequest(sizing::kMaxWidth, height);
        ASSERT_EQ(sizing::sizeForHostRequest(landed.getWidth(), landed.getHeight()), landed) << height;
    }
}
} // namespace quillon::test

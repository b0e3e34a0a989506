/*
 * Works out the editor's size from the stored settings or a host's request, and picks the tooltip
 * delay. Both sizes keep to the same limits, but only the host's request is brought to the
 * editor's ratio; stored sides are limited one by one.
 */
#include "ui/editor/EditorSizing.h"

#include "engine/processor/SettingsStore.h"

namespace quillon::editorsizing
{
juce::Rectangle<int> storedEditorBounds(SettingsStore& settings)
{
    int width = 0, height = 0;
    settings.withUserSettings([&](SettingsFile& user) {
        width = user.getIntValue(settingskeys::editorWidth, 0);
        height = user.getIntValue(settingskeys::editorHeight, 0);
    });
    // One missing or non-positive side discards both.
    if (width < 1 || height < 1)
        return { kBaseWidth, kBaseHeight };
    // A hand-edited or damaged file must not open a window the editor cannot be resized back from.
    return { juce::jlimit(kMinWidth, kMaxWidth, width), juce::jlimit(kMinHeight, kMaxHeight, height) };
}

juce::Rectangle<int> sizeForHostRequest(int width, int height)
{
    const auto aspect = (float) kAspectRatio;
    const auto minWidth = (float) kMinWidth, maxWidth = (float) kMaxWidth;
    const auto minHeight = (float) kMinHeight, maxHeight = (float) kMaxHeight;
    auto w = juce::jlimit(minWidth, maxWidth, (float) width);
    auto h = juce::jlimit(minHeight, maxHeight, (float) height);
    // Too wide for the shape, so the height decides: 2000 x 563 has a ratio of 3.55 against 1.91,
    // and the width drops to about 1074.
    if (w / h > aspect)
    {
        w = h * aspect;
        // The derived side can leave its limits: a height of 281 gives a width of about 536.05,
        // which is raised to 537; the height becomes 281.5 and is rounded up to 282.
        if (w > maxWidth || w < minWidth)
        {
            w = juce::jlimit(minWidth, maxWidth, w);
            h = w / aspect;
        }
    }
    else
    {
        h = w / aspect;
        if (h > maxHeight || h < minHeight)
        {
            h = juce::jlimit(minHeight, maxHeight, h);
            w = h * aspect;
        }
    }
    const auto size = juce::Rectangle<float>(w, h).getSmallestIntegerContainer();
    return { size.getWidth(), size.getHeight() };
}

int tooltipDelayMs(bool tooltipsEnabled) { return tooltipsEnabled ? kTooltipDelayMs : kTooltipsOffDelayMs; }
} // namespace quillon::editorsizing

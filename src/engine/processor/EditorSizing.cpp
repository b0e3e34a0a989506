#include "engine/processor/EditorSizing.h"

#include "engine/processor/SettingsStore.h"

namespace quillon::editorsizing
{
juce::Rectangle<int> storedEditorBounds(SettingsStore& settings,
                                        const juce::CriticalSection& settingsLock)
{
    int width = 0, height = 0;
    {
        const juce::ScopedLock lock(settingsLock);
        if (auto* user = settings.getUserSettings())
        {
            width = user->getIntValue(settingskeys::editorWidth, 0);
            height = user->getIntValue(settingskeys::editorHeight, 0);
        }
    }
    if (width < 1 || height < 1)
        return { kBaseWidth, kBaseHeight };
    // A hand-edited or damaged file must not open a window the editor cannot be resized back from.
    return { juce::jlimit(kMinWidth, kMaxWidth, width), juce::jlimit(kMinHeight, kMaxHeight, height) };
}

int tooltipDelayMs(bool tooltipsEnabled) { return tooltipsEnabled ? kTooltipDelayMs : kTooltipsOffDelayMs; }
} // namespace quillon::editorsizing

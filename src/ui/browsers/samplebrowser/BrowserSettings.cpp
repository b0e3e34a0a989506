#include "ui/browsers/samplebrowser/BrowserSettings.h"

#include "engine/processor/QuillonAudioProcessor.h"

namespace quillon::samplebrowser
{
juce::String readSetting(QuillonAudioProcessor& processor, const char* key, const juce::String& fallback)
{
    const juce::ScopedLock lock(processor.settingsLock);
    if (auto* user = processor.settings.getUserSettings())
        return user->getValue(key, fallback);
    return fallback;
}

void writeSetting(QuillonAudioProcessor& processor, const char* key, const juce::var& value)
{
    const juce::ScopedLock lock(processor.settingsLock);
    if (auto* user = processor.settings.getUserSettings())
    {
        user->setValue(key, value);
        user->saveIfNeeded();
    }
}
} // namespace quillon::samplebrowser

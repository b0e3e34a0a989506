#pragma once

#include <juce_core/juce_core.h>

class QuillonAudioProcessor;

namespace quillon::samplebrowser
{
// The browser's values in the per-user settings file, under the store's lock. A write is saved at
// once, so a second instance opening the browser sees it.
juce::String readSetting(QuillonAudioProcessor& processor, const char* key, const juce::String& fallback);
void writeSetting(QuillonAudioProcessor& processor, const char* key, const juce::var& value);
} // namespace quillon::samplebrowser

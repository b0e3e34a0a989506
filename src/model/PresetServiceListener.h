#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
// What the preset service tells the project state around loading and saving a preset.
class PresetServiceListener
{
public:
    virtual ~PresetServiceListener() = default;

    virtual void onDidLoadPreset(const juce::String& name, bool isUser) = 0;
    // Called before the project tree is written out as a preset: flush everything kept outside it.
    virtual void onWillSavePreset() = 0;
};
} // namespace quillon

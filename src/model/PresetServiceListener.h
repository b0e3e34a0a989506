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
    // The project element to write out as a preset, with everything kept outside the tree flushed
    // into it; null when there is no project.
    virtual std::unique_ptr<juce::XmlElement> createSavedProjectXml() = 0;
};
} // namespace quillon

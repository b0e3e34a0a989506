#include "model/PresetSaveTarget.h"

#include <algorithm>

#include "model/PresetService.h"

namespace quillon
{
namespace
{
juce::String refusalText(const juce::String& name, const juce::String& reason)
{
    return "Could not save preset \"" + name + "\": " + reason;
}

juce::String whyNotAPresetName(const PresetService& presets, const juce::String& name)
{
    if (name.trim().isEmpty())
        return "Could not save preset: type a name";
    if (name.contains(".."))
        return refusalText(name, "a preset name cannot contain \"..\"");
    if (name.containsAnyOf("/\\"))
        return refusalText(name, "a preset name cannot contain \"/\" or \"\\\"");
    if (! PresetService::isValidPresetName(name))
        return refusalText(name, "not a valid preset name");
    // The lists find a preset by its name, factory presets first: a user preset of a factory
    // preset's name could never be stepped to.
    const auto& factory = presets.factoryPresetNames;
    if (std::find(factory.begin(), factory.end(), name) != factory.end())
        return refusalText(name, "a factory preset has that name");
    return {};
}
} // namespace

PresetSaveTarget presetSaveTarget(const PresetService& presets, const juce::File& chosen)
{
    PresetSaveTarget target;
    const auto fileName = chosen.getFileName();
    const juce::String extension(PresetService::fileExtension);
    target.name = fileName.endsWithIgnoreCase(extension) ? fileName.dropLastCharacters(extension.length()) : fileName;
    target.refusal = whyNotAPresetName(presets, target.name);
    if (target.refusal.isNotEmpty())
        return target;

    target.file = presets.existingUserPresetFile(target.name);
    if (target.file == juce::File())
        target.file = presets.presetsFolder.getChildFile(target.name + extension);
    target.replacesUnasked = target.file.exists() && target.file != chosen;
    return target;
}
} // namespace quillon

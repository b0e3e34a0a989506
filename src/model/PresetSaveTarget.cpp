#include "model/PresetSaveTarget.h"

#include <algorithm>

#include "model/PresetService.h"
#include "model/TypedNames.h"

namespace quillon
{
namespace
{
juce::String whyNotAPresetName(const PresetService& presets, const juce::String& name)
{
    const auto refusal = typednames::whyNotAFileName(name, "preset");
    if (refusal.isNotEmpty())
        return refusal;
    // The lists show "Techno Beats" and "techno beats" as one name, and find a preset by its name,
    // factory presets first: a user preset named like a factory one could never be stepped to.
    const auto& factory = presets.factoryPresetNames;
    if (std::any_of(factory.begin(), factory.end(),
                    [&name](const juce::String& taken) { return typednames::sameName(taken, name); }))
        return "Could not save preset \"" + name + "\": a factory preset has that name";
    return {};
}
} // namespace

PresetSaveTarget presetSaveTarget(const PresetService& presets, const juce::File& chosen)
{
    PresetSaveTarget target;
    const juce::String extension(PresetService::fileExtension);
    target.name = typednames::nameOfChosenFile(chosen, extension);
    target.refusal = whyNotAPresetName(presets, target.name);
    if (target.refusal.isNotEmpty())
        return target;

    // A user preset of the same name, as the list shows names, is this one: it is replaced and
    // keeps its own name, so the list never holds two entries that read alike.
    target.file = typednames::findSameNamedFile(presets.presetsFolder, target.name, extension);
    if (target.file == juce::File())
        target.file = presets.presetsFolder.getChildFile(target.name + extension);
    else
        target.name = target.file.getFileName().dropLastCharacters(extension.length());
    target.replacesUnasked = target.file.exists() && target.file != chosen;
    return target;
}
} // namespace quillon

// The project as it is saved: the live tree with the parts that are rebuilt on every save.
#include "model/ProjectStateService.h"

namespace quillon
{
namespace
{
// Puts `child` last under `parent` in place of the first element of its name.
void writeLast(juce::XmlElement& parent, std::unique_ptr<juce::XmlElement> child)
{
    if (auto* old = parent.getChildByName(child->getTagName()))
        parent.removeChildElement(old, true);
    parent.addChildElement(child.release());
}
} // namespace

std::unique_ptr<juce::XmlElement> ProjectStateService::createSavedProjectXml()
{
    writeBeatsToState();

    const auto projectState = getProjectState();
    if (! projectState.isValid())
        return nullptr;

    // Only the written copy is reordered: undo steps refer to the live tree's children by index.
    auto element = projectState.createXml();
    if (element == nullptr)
        return nullptr;

    // The pad notes and locks live on the engine side; without an engine there is nothing newer.
    if (engineUpdater != nullptr)
    {
        const auto pitches = engineUpdater->getBeatMidiPitches();
        const auto locks = engineUpdater->getBeatLocks();

        juce::ValueTree mappings(keys::BeatMappingsKey);
        for (int i = 0; i < kNumPads; ++i)
        {
            juce::ValueTree pad(keys::beat);
            pad.setProperty(keys::index, i, nullptr);
            pad.setProperty(keys::midiPitch, pitches[(size_t) i], nullptr);
            pad.setProperty(keys::isLocked, locks[(size_t) i], nullptr);
            mappings.appendChild(pad, nullptr);
        }
        writeLast(*element, mappings.createXml());
    }

    // The temporary tree is saved as the last child of the project.
    writeLast(*element, temporaryState.createXml());
    return element;
}
} // namespace quillon

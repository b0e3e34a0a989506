// The parts of the project that are rebuilt whenever it is saved.
#include "model/ProjectStateService.h"

namespace quillon
{
void ProjectStateService::writeBeatMappings()
{
    auto projectState = getProjectState();
    if (! projectState.isValid())
        return;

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

        projectState.removeChild(projectState.getChildWithName(keys::BeatMappingsKey), nullptr);
        projectState.appendChild(mappings, nullptr);
    }

    // The temporary tree is saved as the last child of the project.
    auto parent = temporaryState.getParent();
    if (parent.isValid())
        parent.removeChild(temporaryState, nullptr);
    projectState.removeChild(projectState.getChildWithName(keys::TemporaryProjectState), nullptr);
    projectState.appendChild(temporaryState, nullptr);
}
} // namespace quillon

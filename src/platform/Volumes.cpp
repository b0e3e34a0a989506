/*
 * Finds the volumes root by testing candidates in list order, so an earlier folder wins over a
 * later one.
 */
#include "platform/Volumes.h"

#include "model/Paths.h"

namespace quillon::platform
{
juce::File volumesFolder() { return firstExistingFolder(paths::volumesFolderCandidates()); }

juce::File firstExistingFolder(const juce::Array<juce::File>& candidates)
{
    for (const auto& folder : candidates)
        if (folder.isDirectory())
            return folder;
    return {};
}
} // namespace quillon::platform

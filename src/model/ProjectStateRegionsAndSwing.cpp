// The sample region of every track and the tracks' swing flags.
#include "model/ProjectStateService.h"

#include "model/PadContentKeys.h"

namespace quillon
{
sample::Region ProjectStateService::getSampleRegion(int track) const
{
    if (! isTrack(track))
        return {};
    return sample::readSampleRegion(getProjectState().getChildWithName(keys::SampleRegions), track);
}

std::array<sample::Region, kNumTracks> ProjectStateService::getSampleRegions() const
{
    std::array<sample::Region, kNumTracks> regions;
    for (int t = 0; t < kNumTracks; ++t)
        regions[(size_t) t] = getSampleRegion(t);
    return regions;
}

void ProjectStateService::setSampleRegion(int track, const sample::Region& requested, bool withUndo)
{
    if (! isTrack(track))
        return;

    // Clamped before the comparison, so a request beyond the limits that clamps to the stored
    // region counts as unchanged.
    const auto region = sample::clampRegion(requested);
    if (region == getSampleRegion(track))
        return;

    // withUndo only decides whether a new transaction opens. The write goes through the undo
    // manager either way, and without a new transaction it joins the current one.
    auto regions = beginChildWrite(keys::SampleRegions, "Edit sample region", withUndo);
    if (region.isDefault())
        regions.removeProperty(regionKey(track), &undoManager);
    else
        regions.setProperty(regionKey(track), sample::formatRegion(region), &undoManager);
}

bool ProjectStateService::isTrackSwingOn(int track) const
{
    return readTrackSwing(getProjectState().getChildWithName(keys::TrackSwings), track);
}

SwingSettings ProjectStateService::getSwingSettings() const
{
    // The two halves come from different places: the amount is a member of the service, while the
    // flags for each track are read from the project tree.
    return makeSwingSettings(swingAmount, getProjectState().getChildWithName(keys::TrackSwings));
}
} // namespace quillon

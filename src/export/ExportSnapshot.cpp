/*
 * Copies out of the project what one render needs and tells whether a job has anything to play.
 * exportBarRange fixes the bars, and the skip check and the snapshot both filter events with the
 * range's contains, so they agree on what counts. takeExportSnapshot leaves samples and mix at
 * their defaults, and they have to be filled before the snapshot is rendered.
 */
#include "export/ExportSnapshot.h"

#include <algorithm>

#include "model/Keys.h"
#include "model/LockParameters.h"
#include "model/ProjectStateService.h"

namespace quillon
{
namespace
{
bool hasEventInRange(const BeatEventList& events, const ExportBarRange& range)
{
    return std::any_of(events.begin(), events.end(), [&](const BeatEventV3& e) { return range.contains(e.step); });
}

bool isMuted(const std::vector<int>& muted, int track)
{
    return std::find(muted.begin(), muted.end(), track) != muted.end();
}
} // namespace

ExportBarRange exportBarRange(const ProjectStateService& project, int beat)
{
    ExportBarRange range;
    const auto tree = project.getBeat(beat);
    if (! tree.isValid())
        return range;
    range.startBar = std::clamp((int) tree.getProperty(keys::StartBeatKey, 0), 0, kNumBars - 1);
    // The end is clamped against the start already corrected above: stored bars 5 and 2 become 5
    // and 5, one bar. A pad without a valid tree keeps the default range, bar 0 alone.
    range.endBar = std::clamp((int) tree.getProperty(keys::EndBeatKey, 0), range.startBar, kNumBars - 1);
    return range;
}

juce::String exportSkipReason(const BeatTracks& events, const ExportBarRange& range,
                              const std::vector<int>& mutedTracks, int track)
{
    if (track >= 0)
        return track < kNumTracks && hasEventInRange(events[(size_t) track], range) ? juce::String() : "Empty";

    bool anyEvents = false, anyAudible = false;
    for (int t = 0; t < kNumTracks; ++t)
    {
        if (! hasEventInRange(events[(size_t) t], range))
            continue;
        // Counted before the mute check, so a pad whose only events are on muted tracks reports
        // "Muted" and not "Empty".
        anyEvents = true;
        anyAudible = anyAudible || ! isMuted(mutedTracks, t);
    }
    if (! anyEvents)
        return "Empty";
    return anyAudible ? juce::String() : "Muted";
}

ExportSnapshot takeExportSnapshot(const ProjectStateService& project, const ExportJob& job, double tempo)
{
    ExportSnapshot s;
    s.beat = job.beat;
    s.track = job.track;
    s.isStem = job.track >= 0;
    s.withSends = s.isStem ? job.withSends : true;
    s.target = juce::File(job.file);
    s.tempo = tempo;

    const auto range = exportBarRange(project, job.beat);
    s.quarterNotes = range.quarterNotes();

    const auto muted = project.getMutedTracks();
    const auto& pad = project.getBeatSlot(job.beat).tracks;
    for (int t = 0; t < kNumTracks; ++t)
    {
        const bool renders = s.isStem ? t == job.track : ! isMuted(muted, t);
        if (! renders)
            continue;
        s.tracks.push_back(t);
        auto& list = s.events[(size_t) t];
        for (const auto& e : pad[(size_t) t])
            if (range.contains(e.step))
            {
                auto copy = e;
                // With startBar 2, step 2 * kStepsPerBar + 5 becomes step 5; the project's own
                // event stays as it was because only the copy is changed.
                copy.step -= range.startBar * kStepsPerBar;
                list.push_back(copy);
            }
    }

    s.hasFX = ! s.isStem;
    if (s.hasFX)
        project.getBeatFXBlock(s.fx, job.beat);

    project.getBeatLockWindow(s.locks->cells, job.beat);
    // Dry stem: zero cells mean no lock, so a locked step cannot bring a send back in.
    if (s.isStem && ! s.withSends)
        for (const int lane : { locks::kLockSend1, locks::kLockSend2, locks::kLockSend3 })
            std::fill(std::begin(s.locks->cells[job.track][lane]), std::end(s.locks->cells[job.track][lane]), 0);

    s.regions = project.getSampleRegions();
    s.swing = project.getSwingSettings();
    return s;
}
} // namespace quillon

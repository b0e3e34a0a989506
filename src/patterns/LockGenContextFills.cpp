/*
 * Offers and writes the fills of a lock run. A fill kind is either a template, scaled and applied
 * to each track of the group over one bar, or a ramp written hit by hit with a strength that grows
 * to 1. The ramp path goes from the chosen hits through a value worked out from the base of the
 * track that plays, and ends in writeLock. A bar without hits for the group gets no locks.
 */
#include "model/GeneratorVocabulary.h"
#include "model/LockParameters.h"
#include "patterns/GeneratedFills.h"
#include "patterns/LockGenContext.h"
#include "patterns/MotionApply.h"

// The fill members of the lock-generation context.
namespace quillon
{
namespace
{
void addTemplateKind(std::vector<FillKind>& kinds, FillKind kind, const LockGenContext& context, int group)
{
    const auto* motion = findFillTemplate(kind);
    if (motion != nullptr && context.isUsable(*motion, group))
        kinds.push_back(kind);
}

// The hits a ramp runs over: the group's hits in the second half of the bar, or from the second
// beat, or the whole bar, whichever first gives a ramp of two hits.
std::vector<int> rampSteps(const LockGenContext& context, int group, int barStart)
{
    // With hits at steps 2, 6 and 12 of the bar, the second half holds only 12, so the search
    // widens to step 4 and the ramp runs over 6 and 12.
    const int barEnd = barStart + kStepsPerBar;
    auto steps = context.groupHitsIn(group, barStart + 8, barEnd);
    if (steps.size() < 2)
        steps = context.groupHitsIn(group, barStart + 4, barEnd);
    if (steps.size() < 2)
        steps = context.groupHitsIn(group, barStart, barEnd);
    // Fewer than two hits can still come back here, so the caller has to cope with one or none.
    return steps;
}
} // namespace

std::vector<FillKind> LockGenContext::fillKinds(int group) const
{
    std::vector<FillKind> kinds;
    if (flavour == 2)
    {
        if (isLedBy(group, { hatTrack }))
        {
            addTemplateKind(kinds, FillKind::StutterOutTemplate, *this, group);
        }
        else
        {
            addTemplateKind(kinds, FillKind::TapeStopTemplate, *this, group);
            addTemplateKind(kinds, FillKind::FallTemplate, *this, group);
        }
        // Under this flavour the template kinds replace the ramps, but when none of them is usable
        // the group falls through to the ramps below.
        if (! kinds.empty())
            return kinds;
    }

    if (isUsable(locks::kLockPitch, group))
        kinds.insert(kinds.end(), { FillKind::PitchRise, FillKind::PitchFall });
    if (isUsable(locks::kLockFilter, group))
        kinds.insert(kinds.end(), { FillKind::FilterOpen, FillKind::FilterClose });
    if (! sendParams(group).empty())
        kinds.push_back(FillKind::SendRise);
    return kinds;
}

void LockGenContext::applyFill(int group, FillKind kind, int sendParam, int barStart, float intensity)
{
    // The unsigned cast turns a negative group into a huge number, so one comparison rejects both
    // ends.
    if ((unsigned) group >= (unsigned) kNumLockGroups)
        return;

    if (isTemplateFill(kind))
    {
        const auto* motion = findFillTemplate(kind);
        if (motion == nullptr)
            return;

        const auto scaled = scaleTemplate(*motion, intensity);
        // Each track gets the motion over its own hits and its own base values, unlike a ramp,
        // which writes one track per step.
        for (const int t : lockGroups()[(size_t) group].tracks)
        {
            std::vector<int> steps;
            for (const int s : trackHitsInWindow(t))
                if (s >= barStart && s < barStart + kStepsPerBar)
                    steps.push_back(s);
            motion::apply(scaled, barStart, base[(size_t) t])(out, t, steps);
        }
        return;
    }

    const int param = fillParameter(kind, sendParam);
    if (param < 0)
        return;

    const auto steps = rampSteps(*this, group, barStart);
    // A lone hit has no room to rise, and dividing by its last index would be 0 / 0, so it takes
    // full strength at once.
    if (steps.size() == 1)
    {
        writeFillStep(group, param, steps.front(), kind, intensity, 1.0f);
        return;
    }

    // The first hit keeps the track's own value, so the ramp is heard rising into the bar line.
    const auto last = (float) (steps.size() - 1);
    // Three hits give ramps of 1/2 and 1 on the second and third. With no hits the loop body never
    // runs, so the wrapped value of last is not used.
    for (size_t k = 1; k < steps.size(); ++k)
        writeFillStep(group, param, steps[k], kind, intensity, (float) k / last);
}

void LockGenContext::writeFillStep(int group, int param, int step, FillKind kind, float intensity, float ramp)
{
    // When two tracks of the group hit together, only the first in group order carries the ramp.
    const int track = firstTrackWithHit(group, step);
    if (track < 0 || (unsigned) param >= (unsigned) kNumLockParameters)
        return;
    writeLock(track, param, step, fillValue(kind, base[(size_t) track][(size_t) param], intensity, ramp));
}
} // namespace quillon

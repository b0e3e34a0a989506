/*
 * Builds a deferred edit that samples each curve at a step's place in the repeating template and
 * stores the result in the track's lane, passing over parameters and steps outside the grid.
 */
#include "patterns/MotionApply.h"

namespace quillon::motion
{
locks::LockEdit apply(Template motion, int start, BaseValues base)
{
    return [motion = std::move(motion), start, base](locks::Lane& lanes, int track, const std::vector<int>& steps) {
        // A template shorter than a bar has no period to wrap into.
        if (motion.curves.empty() || motion.bars < 1 || (unsigned) track >= (unsigned) kNumTracks || steps.empty())
            return;

        const int period = motion.lengthInSteps();
        for (const auto& curve : motion.curves)
        {
            if ((unsigned) curve.param >= (unsigned) kNumLockParameters)
                continue;

            for (const int step : steps)
            {
                if ((unsigned) step >= (unsigned) kNumSteps)
                    continue;

                // A C++ remainder keeps the dividend's sign, hence the second wrap: with period 16
                // and start 4, step 2 gives -2 and then 14.
                const int phase = ((step - start) % period + period) % period;
                lanes[track][curve.param][step] = curve.lockValueAt(phase, base[(size_t) curve.param]);
            }
        }
    };
}
} // namespace quillon::motion

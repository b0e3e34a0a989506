#pragma once

#include <vector>

#include "model/EventEdit.h"
#include "support/EventBuilders.h"

namespace quillon::test
{
// The list an edit leaves behind.
inline std::vector<BeatEventV3> applied(const stepedit::EventEdit& edit, std::vector<BeatEventV3> events,
                                        const std::vector<int>& selected, int track = 0)
{
    edit(events, selected, track);
    return events;
}
} // namespace quillon::test

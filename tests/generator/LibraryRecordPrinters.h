/*
 * Gives googletest a readable line for library records and generated events, so a failed
 * comparison shows field values. The overloads stand in the same namespace as their types because
 * googletest finds PrintTo by argument-dependent lookup. Nested values go through
 * ::testing::PrintToString, which picks up a matching PrintTo for the elements of a container.
 */
#pragma once

#include <ostream>

#include "generator/BeatLibraryRecords.h"
#include "model/BeatEvents.h"

// Readable failure messages for library records and generated events.
namespace quillon
{
inline void PrintTo(const LibraryEvent& e, std::ostream* os)
{
    *os << "{track " << e.track << ", step " << e.step << ", offset " << e.offset << ", velocity " << e.velocity
        << ", ratchets " << e.ratchets << "}";
}

inline void PrintTo(const BeatEventV3& e, std::ostream* os)
{
    *os << "{step " << e.step << ", offset " << e.offset << ", velocity " << e.velocity << ", ratchet " << e.ratchet
        << ", count " << e.ratchetCount << "}";
}

inline void PrintTo(const StepPosition& p, std::ostream* os)
{
    *os << "{track " << p.track << ", step " << p.step << "}";
}

inline void PrintTo(const BarVariation& v, std::ostream* os)
{
    *os << "{added " << ::testing::PrintToString(v.added) << ", removed " << ::testing::PrintToString(v.removed)
        << ", lateOnly " << v.lateOnly << ", dense " << v.dense << ", tension " << v.tension << ", count " << v.count
        << "}";
}

// googletest prints at most 32 elements of a container and then an ellipsis, so a difference late
// in a long event list may not show.
inline void PrintTo(const PercussionRecord& r, std::ostream* os)
{
    *os << "{category " << r.category << ", genreMask " << r.genreMask << ", levelMask " << r.levelMask
        << ", barsOrStart " << r.barsOrStart << ", events " << ::testing::PrintToString(r.events) << "}";
}

inline void PrintTo(const PatternRecord& r, std::ostream* os)
{
    *os << "{genre " << r.genre << ", dense " << r.dense << ", tension " << r.tension << ", group " << r.group
        << ", bars " << ::testing::PrintToString(r.bars) << "}";
}
} // namespace quillon

/*
 * Works out which four parameters each track's lanes show, and converts that choice to and from
 * text. The resolver treats each track on its own: without stored text it starts from the defaults
 * and brings in parameters that have stored locks, valid text gets its unshowable parameters
 * replaced, and invalid text gives way to the defaults. The helpers edit a track's slots in place
 * and only put in a parameter that no lane holds, so distinct entries stay distinct.
 */
#include "model/LockSlotTable.h"

#include <algorithm>

#include "model/PadContentKeys.h"

namespace quillon
{
namespace
{
using LockedRows = std::array<std::array<bool, kNumLockParameters>, kNumTracks>;

bool holds(const TrackLockSlots& slots, int param)
{
    return std::find(slots.begin(), slots.end(), param) != slots.end();
}

// A decimal field of an attribute name, as the framework reads text as an int.
bool readIndex(const juce::String& field, int limit, int& out)
{
    const int value = field.getIntValue();
    if (value < 0 || value >= limit)
        return false;
    out = value;
    return true;
}

// Every (track, parameter) with a stored lock row on any pad.
LockedRows findLockedRows(const juce::ValueTree& stepLocks)
{
    // Only property names are examined; the row text is not decoded, so a stored row counts as
    // locked whatever it holds.
    LockedRows locked {};
    for (int i = 0; i < stepLocks.getNumProperties(); ++i)
    {
        const auto name = stepLocks.getPropertyName(i).toString();
        if (! name.contains("Lock"))
            continue;

        // What follows "Lock" must split into three fields, the second being the track and the
        // third the parameter: 0_3_5 marks parameter 5 of track 3.
        const auto fields = juce::StringArray::fromTokens(name.fromFirstOccurrenceOf("Lock", false, false), "_", {});
        int track = 0, param = 0;
        if (fields.size() == 3 && readIndex(fields[1], kNumTracks, track)
            && readIndex(fields[2], kNumLockParameters, param))
            locked[(size_t) track][(size_t) param] = true;
    }
    return locked;
}

// Shows every locked lane parameter that no lane shows, in the last lane that shows nothing locked.
void adjustToLocks(TrackLockSlots& slots, const std::array<bool, kNumLockParameters>& locked)
{
    for (const int param : kLaneParameterOrder)
    {
        if (! locked[(size_t) param] || holds(slots, param))
            continue;

        // Searching from the last lane keeps the first lanes at their defaults longest. With lanes
        // 0,2,5,1 and only Pan (4) locked, the result is 0,2,5,4; if Filter (1) is locked too,
        // lane 3 is kept and the result is 0,2,4,1. When all four lanes show locked parameters,
        // nothing is replaced and the remaining locked ones stay hidden.
        for (int lane = kNumLockLanes - 1; lane >= 0; --lane)
            if (! locked[(size_t) slots[(size_t) lane]])
            {
                slots[(size_t) lane] = param;
                break;
            }
    }
}

// Lanes holding a parameter that may not show take the first default, then preferred, parameter not shown.
void replaceHiddenParameters(TrackLockSlots& slots, const TrackLockSlots& defaults)
{
    std::array<int, kNumLockLanes + kLaneParameterOrder.size()> candidates {};
    std::copy(defaults.begin(), defaults.end(), candidates.begin());
    std::copy(kLaneParameterOrder.begin(), kLaneParameterOrder.end(), candidates.begin() + kNumLockLanes);

    for (auto& lane : slots)
    {
        if (isLaneParameter(lane))
            continue;
        // The search tests the slots as already changed, so two hidden parameters get different
        // replacements. With defaults 0,2,5,1, the lanes 0,8,5,1 become 0,2,5,1. Four lanes can
        // hold at most four of the eleven showable parameters, so a free one exists.
        const auto free = std::find_if(candidates.begin(), candidates.end(), [&](int p) { return ! holds(slots, p); });
        if (free != candidates.end())
            lane = *free;
    }
}
} // namespace

bool isLaneParameter(int param) noexcept
{
    return std::find(kLaneParameterOrder.begin(), kLaneParameterOrder.end(), param) != kLaneParameterOrder.end();
}

bool parseLockSlotsText(const juce::String& text, TrackLockSlots& out)
{
    // Filled locally and copied out at the end, so that a failure midway leaves out as it was.
    TrackLockSlots parsed {};
    auto p = text.getCharPointer();

    for (int lane = 0; lane < kNumLockLanes; ++lane)
    {
        if (lane > 0)
        {
            if (p.isEmpty() || *p != ',')
                return false;
            ++p;
        }

        bool anyDigit = false;
        int value = 0;
        while (! p.isEmpty() && *p != ',')
        {
            const auto c = p.getAndAdvance();
            if (c < '0' || c > '9')
                return false;
            anyDigit = true;
            value = std::min(value * 10 + (int) (c - '0'), kNumLockParameters); // any long number is above 14
        }
        // An empty field has no digit and fails here. Leading zeros pass: "05" reads as 5.
        if (! anyDigit || value >= kNumLockParameters)
            return false;
        // Compares with the filled lanes only; the rest of parsed is still 0 and would make
        // parameter 0 look like a duplicate.
        if (std::find(parsed.begin(), parsed.begin() + lane, value) != parsed.begin() + lane)
            return false;
        parsed[(size_t) lane] = value;
    }

    if (! p.isEmpty())
        return false; // a fifth field or a trailing ","

    out = parsed;
    return true;
}

juce::String formatLockSlotsText(const TrackLockSlots& slots)
{
    juce::StringArray fields;
    for (const int param : slots)
        fields.add(juce::String(param));
    return fields.joinIntoString(",");
}

void resolveLockSlots(LockSlotTable& out, const juce::ValueTree& lockSlots, const juce::ValueTree& stepLocks)
{
    LockedRows locked {};
    bool lockedKnown = false;

    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto& defaults = kDefaultLockSlots[(size_t) t];
        auto& slots = out[(size_t) t];
        const auto* stored = lockSlots.isValid() ? lockSlots.getPropertyPointer(lockSlotsKey(t)) : nullptr;

        if (stored == nullptr)
        {
            // One scan finds the locked rows of all tracks, so it runs at most once per call, and
            // not at all when every track has a stored text.
            if (! lockedKnown)
            {
                locked = findLockedRows(stepLocks);
                lockedKnown = true;
            }
            slots = defaults;
            adjustToLocks(slots, locked[(size_t) t]);
        }
        else if (parseLockSlotsText(stored->toString(), slots))
        {
            replaceHiddenParameters(slots, defaults);
        }
        else
        {
            // The failed parse left slots as the caller passed them in, so the defaults have to be
            // written here.
            slots = defaults;
        }
    }
}

bool isLockParameterShown(const LockSlotTable& slots, int track, int param) noexcept
{
    if (track < 0 || track >= kNumTracks)
        return false;
    return holds(slots[(size_t) track], param);
}
} // namespace quillon

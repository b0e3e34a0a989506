#pragma once

#include <vector>

#include "model/Keys.h"
#include "model/LockParameters.h"
#include "model/LockTypes.h"
#include "model/PadContentKeys.h"
#include "model/ProjectStateService.h"

namespace quillon::test
{
// HAT (track 4) on pad 0, bar 1, with lanes Volume, Decay, Pan and Reso: hits with varied
// velocity, offset and ratchets on the even steps, and locks of every kind the lanes draw (a
// Volume at its floor, bipolar Pan, a lock on a step without a hit, a Reso lock while the filter
// is off). For pictures and benchmarks of the lock lanes.
inline void fillLockLaneContent(ProjectStateService& state)
{
    using namespace locks;
    constexpr int hat = 4;
    auto& events = state.getBeatSlot(0).tracks[(size_t) hat];
    events.clear();
    for (int s = 16; s < 32; s += 2)
        events.push_back({ s, (s % 6) * 3, 50 + (s * 7) % 77, s % 8 == 6, 2 + (s / 2) % 3 });
    state.writeBeatsToState();
    state.getProjectState()
        .getOrCreateChildWithName(keys::LockSlots, nullptr)
        .setProperty(lockSlotsKey(hat), "5,2,4,7", nullptr);

    std::vector<LockChange> changes;
    auto lock = [&](int param, int step, float value) {
        changes.push_back({ hat, param, step, encodeLockValue(param, value) });
    };
    const float volumes[] = { -24.0f, -3.0f, -9.0f, 0.0f, 4.5f, -24.0f, -12.0f, 6.0f };
    for (int i = 0; i < 8; ++i)
    {
        lock(kLockVolume, 16 + 2 * i, volumes[i]);
        lock(kLockDecay, 16 + 2 * i, 0.2f + 0.1f * (float) i);
        lock(kLockPan, 16 + 2 * i, i % 2 == 0 ? -0.6f : 0.45f);
    }
    lock(kLockVolume, 21, -6.0f); // no hit on this step: drawn inactive
    lock(kLockDecay, 27, 0.9f);
    lock(kLockReso, 20, 0.7f); // the filter knob is at 0: inactive
    lock(kLockReso, 24, 0.3f);
    state.applyLockChanges(0, changes, "Draw locks", true);
    state.setSelectedBar(1);
    state.undoManager.clearUndoHistory();
}
} // namespace quillon::test

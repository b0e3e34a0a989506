#pragma once

namespace quillon
{
// The four tabs of the beat editor and which children each shows.
enum class BeatEditorTab
{
    step = 0,
    param = 1,
    lock = 2,
    fx = 3
};

struct BeatEditorTabChildren
{
    bool rows = false;
    bool stepParams = false;
    bool stepLocks = false; // with the MOTIONS button
    bool fx = false; // with the FX mute button
    bool lockTrack = false; // the track button and its two arrows
};

BeatEditorTabChildren childrenShownOnTab(BeatEditorTab tab);

// The tab the three flags mean: FX before LOCK before PARAM, else STEP.
BeatEditorTab shownTab(bool fxTabActive, bool lockTabActive, bool paramTabActive);
} // namespace quillon

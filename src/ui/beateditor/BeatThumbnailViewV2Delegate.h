/*
 * Carries a pad's gestures to its owner, with zero-based pad numbers, so the pad view itself
 * changes no project data.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quillon
{
// What a pad view reports to its strip.
class BeatThumbnailViewV2Delegate
{
public:
    virtual ~BeatThumbnailViewV2Delegate() = default;
    virtual void onDidClickThumbnail(int pad) = 0;
    virtual void onDidToggleThumbnailLock(int pad) = 0;
    virtual void onDidClickThumbnailNote(int pad) = 0;
    virtual void onDidStartDraggingThumbnail(int pad) = 0;
    // `position` is relative to the pad view.
    virtual void onDidRightClickThumbnail(int pad, juce::Point<int> position) = 0;
    virtual void onDidDropBeat(int sourcePad, int targetPad) = 0;
};
} // namespace quillon

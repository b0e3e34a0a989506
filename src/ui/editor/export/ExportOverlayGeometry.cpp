/*
 * Derives the export cards' rectangles and hit tests from one width, so painting and mouse
 * handling agree. On a narrow overlay the cards lose width until they are empty, and an empty card
 * cannot be hit. A separate query finds the tracks with something to export.
 */
#include "ui/editor/export/ExportOverlayGeometry.h"

#include <algorithm>
#include <cmath>

#include "model/Keys.h"
#include "model/ProjectStateService.h"

namespace quillon
{
juce::Rectangle<int> ExportOverlayGeometry::audioCard() const { return { 16, 60, std::min(width, 104) - 32, 50 }; }

juce::Rectangle<int> ExportOverlayGeometry::midiCard() const
{
    const int a = width - 32, m = std::min(a, 76);
    return { m + 16, 60, std::min(a - m, 52), 50 };
}

juce::Rectangle<int> ExportOverlayGeometry::sendsToggle() const
{
    const int a = width - 32, m2 = std::min(a, 138);
    return { m2 + 16, 60, std::min(a - m2, 110), 50 };
}

juce::Rectangle<int> ExportOverlayGeometry::stemCard(int track) const
{
    // The tracks share the width left after 269 px, rounded down, and 6 px of each pitch is the
    // gap. At a width of 1074, a is 1042, pitch 64 and card 58: track 0 covers x 288 to 345, track
    // 1 starts at 352.
    const int a = width - 32, m3 = std::min(a, 269);
    const int pitch = (a - m3) / 12, card = std::max(pitch, 6) - 6;
    return { m3 + 19 + track * pitch, 63, card, 44 };
}

bool ExportOverlayGeometry::isInsidePanel(juce::Point<int> p) const
{
    return p.x >= 0 && p.x < width && p.y >= 0 && p.y < panelHeight;
}

bool ExportOverlayGeometry::hitsAudio(juce::Point<int> p) const
{
    // Repeats audioCard's edges as numbers (16 + 104 - 32 = 88), so change both together.
    return p.x >= 16 && p.y >= 60 && p.y < 110 && p.x < (width < 104 ? width - 16 : 88);
}

bool ExportOverlayGeometry::hitsMidi(juce::Point<int> p) const
{
    const int a = width - 32, m = std::min(a, 76);
    return p.y >= 60 && p.y < 110 && p.x >= m + 16 && p.x < m + 16 + std::min(a - m, 52);
}

int ExportOverlayGeometry::stemAt(juce::Point<int> p) const
{
    if (p.y < 63 || p.y >= 107)
        return -1;
    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto card = stemCard(t);
        if (p.x >= card.getX() && p.x < card.getRight())
            return t;
    }
    return -1;
}

bool ExportOverlayGeometry::isDrag(juce::Point<int> down, juce::Point<int> now)
{
    // A move of (4, 2) is 4.47 px, cut to 4: still a click.
    return (int) down.getDistanceFrom(now) >= dragDistance;
}

std::array<bool, kNumTracks> stemsWithNotes(const ProjectStateService& project, int pad)
{
    std::array<bool, kNumTracks> available {};
    if (! ProjectStateService::isPad(pad))
        return available;
    const auto beat = project.getBeat(pad);
    const int firstBar = beat.getProperty(keys::StartBeatKey, 0);
    const int lastBar = beat.getProperty(keys::EndBeatKey, 0);
    const auto& tracks = project.getBeatSlot(pad).tracks;
    for (size_t t = 0; t < tracks.size(); ++t)
        available[t] = std::any_of(tracks[t].begin(), tracks[t].end(), [&](const BeatEventV3& event) {
            // Both end bars count: with bars 0 to 1, step 31 is in and step 32 is out.
            const int bar = event.step / 16;
            return bar >= firstBar && bar <= lastBar;
        });
    return available;
}
} // namespace quillon

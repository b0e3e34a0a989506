/*
 * Holds the geometry of the pitch selector, its placement beside an anchor and the split of its
 * inside, along with the choice of the note a reset returns to. These are plain calculations on
 * their arguments.
 */
#include "ui/beateditor/panels/PitchSelectorLayout.h"

#include <algorithm>
#include <cmath>

#include "model/Keys.h"
#include "model/Sizes.h"
#include "ui/beateditor/panels/PadNotes.h"

namespace quillon
{
juce::Rectangle<int> pitchSelectorPlacement(juce::Rectangle<int> anchor, int rootWidth, int rootHeight)
{
    const int w = pitchSelectorWidth, h = pitchSelectorHeight;
    // In a root 1000 wide, an anchor ending at 800 needs 955 and fits, so x is 804. An anchor from
    // 860 to 900 would need 1055, so the selector goes left, to 705.
    const int x = anchor.getRight() + w + 4 <= rootWidth ? anchor.getRight() + 4 : anchor.getX() - (w + 4);
    const int centreY = anchor.getY() + anchor.getHeight() / 2;
    int y = 0;
    // Half the height is 55: a centre above that pins y to 0, and a centre at 580 in a root 600
    // high gives 490.
    if (centreY >= h / 2)
        y = centreY + h / 2 <= rootHeight ? centreY - h / 2 : rootHeight - h;
    return { x, y, w, h };
}

int pitchSelectorResetNote(PitchSelectorMode mode, int index)
{
    if (mode == PitchSelectorMode::track)
        return index >= 0 && index < kNumTracks ? defaultTrackPitch(index) : -1;
    return index >= 0 && index < kNumPads ? defaultPadNote(index) : -1;
}

PitchSelectorLayout pitchSelectorLayout(int width, int height)
{
    const float w = (float) width, h = (float) height;
    // A grid of 12 columns and 5 rows. At 151 x 110 a column is about 11.9 wide and a row 22 high;
    // the upper two rows hold the buttons and the label, the lower three the keyboard.
    const float c = (w - 8.0f) / 12.0f;
    const float r = h / 5.0f;
    // Columns first .. first + 1 and rows 0-1 of the grid.
    const auto cells = [c, r](int firstColumn) {
        return juce::Rectangle<float>(4.0f + (float) firstColumn * c, 0.0f, 2.0f * c, 2.0f * r);
    };
    const auto centredIn = [](juce::Rectangle<float> area, int bw, int bh, int shift) {
        return juce::Rectangle<int>(bw, bh).withCentre(area.getCentre().toInt()).translated(shift, 0);
    };

    PitchSelectorLayout layout;
    layout.reset = centredIn(cells(0), (int) (0.66f * 2.0f * c), (int) (0.66f * 2.0f * r), 6);
    const int octaveWidth = (int) (0.75f * 2.0f * c), octaveHeight = (int) (0.5f * 2.0f * r);
    layout.octaveDown = centredIn(cells(3), octaveWidth, octaveHeight, 6);
    layout.noteLabel = { (int) (4.0f + 5.0f * c), 0, (int) (4.0f * c), (int) (2.0f * r) };
    layout.octaveUp = centredIn(cells(9), octaveWidth, octaveHeight, -6);
    // At 151 x 110 this is 135 x 58 at (8, 48), which leaves 4 units below.
    layout.keyboard = { 8, (int) std::lround(2.0f * r) + 4, std::max(0, (int) std::lround(w) - 16),
                        std::max(0, (int) std::lround(3.0f * r) - 8) };
    return layout;
}
} // namespace quillon

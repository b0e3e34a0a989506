/*
 * Lets the user drag either end of the loop range and paints the result. A press picks the handle,
 * each drag snaps it to the nearest bar edge and reports through onChange, and the release reports
 * the final range through onCommit. A press away from both handles leaves dragHandle at none,
 * which makes the rest of the gesture do nothing. The owner must fill barEdges first.
 */
#include "ui/beateditor/LoopRangeStrip.h"

#include "ui/beateditor/LoopStripHandles.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
void LoopRangeStrip::mouseDown(const juce::MouseEvent& event)
{
    dragHandle = loopstrip::pickHandle(barEdges, startBar, endBar, event.position.x);
}

void LoopRangeStrip::mouseDrag(const juce::MouseEvent& event)
{
    if (dragHandle == loopstrip::none)
        return;
    const auto range =
        loopstrip::moveHandle(dragHandle, loopstrip::nearestEdge(barEdges, event.position.x), { startBar, endBar });
    startBar = range.startBar;
    endBar = range.endBar;
    if (onChange)
        onChange(startBar, endBar);
    repaint();
}

void LoopRangeStrip::mouseUp(const juce::MouseEvent&)
{
    // Pressing and releasing a handle without moving it also commits, with the range unchanged.
    if (dragHandle != loopstrip::none && onCommit)
        onCommit(startBar, endBar);
    dragHandle = loopstrip::none;
}

void LoopRangeStrip::paint(juce::Graphics& g)
{
    using theme::Palette;
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const float middle = h / 2.0f;
    const int first = juce::jlimit(0, 7, startBar);
    const int last = juce::jlimit(0, 7, endBar);
    g.setColour(Palette::surfaceRaised);
    g.fillRect(0.0f, middle - 1.0f, w, 2.0f);

    const float left = barEdges[(size_t) first] + 4.0f;
    const float right = barEdges[(size_t) last + 1] - 4.0f;
    g.setColour(Palette::accent);
    // Bars of 8 px or less leave no room between the two 4 px handles.
    if (right > left)
        g.fillRect(left, middle - 1.0f, right - left, 2.0f);
    g.fillRoundedRectangle(barEdges[(size_t) first], 0.0f, 4.0f, h, 1.0f);
    g.fillRoundedRectangle(barEdges[(size_t) last + 1] - 4.0f, 0.0f, 4.0f, h, 1.0f);
}
} // namespace quillon

/*
 * Lays out, paints and hit-tests a strip of labelled segments and reports the one the user
 * presses. Painting and the mouse handlers both take their geometry from segmentBounds, so what is
 * drawn and what reacts stay in step. A press stores the new index and then calls onChange, while
 * setSelectedIndex changes the index silently, so an owner can update the control without hearing
 * its own change back.
 */
#include "ui/lanes/FXSegmentedControl.h"

#include <algorithm>

#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
using theme::Palette;

FXSegmentedControl::FXSegmentedControl() : colour(Palette::accent) {}

int FXSegmentedControl::naturalWidth(const juce::String& label)
{
    // The floor of 14 keeps very short labels wide enough to press: a text of 8 px gives 14 + 12 =
    // 26, one of 30 px gives 42.
    return std::max(juce::roundToInt(theme::Fonts::semiBold(12.0f).getStringWidthFloat(label)), 14) + 12;
}

int FXSegmentedControl::preferredWidth(const juce::StringArray& labels)
{
    int width = 6;
    for (const auto& label : labels)
        width += naturalWidth(label);
    return width;
}

juce::Rectangle<int> FXSegmentedControl::segmentBounds(int index) const
{
    if (index < 0 || index >= items.size())
        return {};
    double sum = 0.0;
    for (const auto& label : items)
        sum += naturalWidth(label);
    // The 6 px are a 3 px margin on either side. With natural widths 30 and 50 in a control 166 px
    // wide the scale is 160 / 80 = 2, so the segments lie at x 3 to 63 and 63 to 163. The fallback
    // to 1 avoids a division by zero.
    const double scale = (getWidth() - 6) / (sum < 2.0 ? 1.0 : sum);
    double before = 0.0;
    for (int i = 0; i < index; ++i)
        before += naturalWidth(items[i]) * scale;
    const int x = juce::roundToInt(3.0 + before);
    return { x, 3, juce::roundToInt(naturalWidth(items[index]) * scale), getHeight() - 6 };
}

int FXSegmentedControl::segmentAt(float x) const
{
    for (int i = 0; i < items.size(); ++i)
    {
        const auto b = segmentBounds(i);
        // The right edge is exclusive, so a border between two touching segments belongs to the
        // right one. The vertical position is not looked at.
        if (x >= (float) b.getX() && x < (float) b.getRight())
            return i;
    }
    return -1;
}

void FXSegmentedControl::setItems(const juce::StringArray& labels)
{
    if (labels == items)
        return;
    // The selected index stays as it was; an owner that swaps the labels sets it separately.
    items = labels;
    repaint();
}

void FXSegmentedControl::setSelectedIndex(int index)
{
    if (index == selectedIndex)
        return;
    selectedIndex = index;
    repaint();
}

void FXSegmentedControl::mouseMove(const juce::MouseEvent& event)
{
    const int hovered = segmentAt(event.position.x);
    if (hovered != hoveredIndex)
    {
        hoveredIndex = hovered;
        repaint();
    }
}

void FXSegmentedControl::mouseExit(const juce::MouseEvent&)
{
    if (hoveredIndex != -1)
    {
        hoveredIndex = -1;
        repaint();
    }
}

void FXSegmentedControl::mouseDown(const juce::MouseEvent& event)
{
    const int index = segmentAt(event.position.x);
    if (index < 0 || index == selectedIndex)
        return;
    // Stored before the callback, so a handler that reads selectedIndex already sees the new
    // choice.
    selectedIndex = index;
    repaint();
    if (onChange)
        onChange(index);
}

void FXSegmentedControl::paint(juce::Graphics& g)
{
    const auto frame = getLocalBounds().toFloat().reduced(0.5f);
    g.setColour(Palette::surface);
    g.fillRoundedRectangle(frame, 6.0f);
    g.setColour(Palette::outline);
    g.drawRoundedRectangle(frame, 6.0f, 1.0f);

    for (int i = 0; i < items.size(); ++i)
    {
        const auto b = segmentBounds(i);
        if (i == selectedIndex)
        {
            g.setColour(colour);
            g.fillRoundedRectangle(b.toFloat(), 4.0f);
            g.setFont(theme::Fonts::semiBold(12.0f));
            g.setColour(Palette::textOnAccent);
        }
        else
        {
            g.setFont(theme::Fonts::regular(12.0f));
            g.setColour(i == hoveredIndex ? Palette::textPrimary : Palette::textSecondary);
        }
        g.drawText(items[i], b, juce::Justification::centred, false);
    }
}
} // namespace quillon

/*
 * Provides a popup menu item that shows a motion's name with a small drawing of its first curve.
 * motionPreviewPath scales the curve to a unit square, getIdealSize reserves room for it, and
 * paint maps it into that room. Painting is also where a change of highlight is noticed and passed
 * on.
 */
#include "ui/lanes/MotionMenuItem.h"

#include <algorithm>
#include <cmath>

namespace quillon
{
std::vector<juce::Point<float>> motionPreviewPath(const motion::Template& motion)
{
    std::vector<juce::Point<float>> path;
    if (motion.curves.empty())
        return path;
    const auto& curve = motion.curves.front();

    std::vector<motion::Point> points;
    // A NaN would break the ordering minmax_element relies on, so points that are not finite are
    // dropped first.
    for (const auto& p : curve.points)
        if (std::isfinite(p.x) && std::isfinite(p.y))
            points.push_back(p);
    if (points.empty())
        return path;

    const auto [low, high] =
        std::minmax_element(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    const float bottom = low->y, range = high->y - low->y;
    const float length = (float) std::max(1, motion.lengthInSteps());
    auto at = [&](float x, float y) {
        // Values 10, 30 and 20 become 0, 1 and 0.5; a flat curve has no range to divide by and
        // sits at half height.
        return juce::Point<float>(juce::jlimit(0.0f, 1.0f, x / length), range > 0.0f ? (y - bottom) / range : 0.5f);
    };

    for (size_t i = 0; i < points.size(); ++i)
    {
        // A held curve keeps its old value up to the next point and then jumps: (0, 0) and (8, 1)
        // over 16 steps give (0, 0), (0.5, 0), (0.5, 1) and (1, 1).
        if (curve.hold && i > 0)
            path.push_back(at(points[i].x, points[i - 1].y));
        path.push_back(at(points[i].x, points[i].y));
    }
    // The last value lasts to the end of the template.
    path.push_back(at(length, points.back().y));
    return path;
}

// The true passed to CustomComponent lets a click on the item choose it and close the menu.
MotionMenuItem::MotionMenuItem(const juce::String& itemText, std::function<void(bool)> highlightCallback,
                               std::vector<juce::Point<float>> previewPath)
    : juce::PopupMenu::CustomComponent(true), text(itemText), onHighlight(std::move(highlightCallback)),
      preview(std::move(previewPath))
{
}

MotionMenuItem::~MotionMenuItem() = default;

void MotionMenuItem::paint(juce::Graphics& g)
{
    const bool highlighted = isItemHighlighted();
    // Reports changes only, so repeated repaints in the same state send nothing.
    if (highlighted != lastHighlighted)
    {
        // The posted call carries its own copy of the callback and the state, so it does not need
        // this item to exist when it runs.
        lastHighlighted = highlighted;
        // Posted, so the receiver may change what the menu shows without re-entering this paint.
        if (onHighlight)
            juce::MessageManager::callAsync([callback = onHighlight, highlighted] { callback(highlighted); });
    }

    const auto* menuItem = getItem();
    const bool active = menuItem == nullptr || menuItem->isEnabled;
    getLookAndFeel().drawPopupMenuItem(g, getLocalBounds(), false, active, highlighted, false, false, text, {}, nullptr,
                                       nullptr);
    if (preview.size() < 2)
        return;

    // Drawn in the colour the look-and-feel gives the item's text, faded like its text when disabled.
    const auto box = getLocalBounds().toFloat().removeFromRight((float) previewWidth).reduced(6.0f, 5.0f);
    juce::Path line;
    for (size_t i = 0; i < preview.size(); ++i)
    {
        // The y axis is flipped because screen coordinates grow downwards while preview values
        // grow upwards.
        const juce::Point<float> p(box.getX() + preview[i].x * box.getWidth(),
                                   box.getBottom() - preview[i].y * box.getHeight());
        if (i == 0)
            line.startNewSubPath(p);
        else
            line.lineTo(p);
    }
    auto colour = findColour(highlighted ? juce::PopupMenu::highlightedTextColourId : juce::PopupMenu::textColourId);
    g.setColour(active ? colour : colour.withMultipliedAlpha(0.5f));
    g.strokePath(line, juce::PathStrokeType(1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void MotionMenuItem::getIdealSize(int& width, int& height)
{
    // A standard item height of 0 lets the look-and-feel size the item as it sizes a plain one.
    getLookAndFeel().getIdealPopupMenuItemSize(text, false, 0, width, height);
    // Same limit as in paint, so width is added only for items that draw a curve.
    if (preview.size() >= 2)
        width += previewWidth;
}
} // namespace quillon

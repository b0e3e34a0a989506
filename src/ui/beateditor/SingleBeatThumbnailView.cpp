/*
 * Draws a grid of on/off cells as rows of dots on a rounded background. setGrid stores a new grid
 * and asks for a repaint, and paint turns the stored grid into dots, merging several cells into
 * one dot when the grid is finer than the view. The drawn image is cached, so a change to the
 * public fields made without setGrid needs its own repaint.
 */
#include "ui/beateditor/SingleBeatThumbnailView.h"

#include <algorithm>

#include "ui/shell/theme/Palette.h"

namespace quillon
{
// The members columns and rows are declared after grid and are not yet set when it is built, so
// the literals 12 and 16 must be kept equal to them.
SingleBeatThumbnailView::SingleBeatThumbnailView(int barIndex, float radius)
    : bar(barIndex), grid((size_t) 12, std::vector<bool>(16)), dotColour(theme::Palette::textSecondary),
      emptyColour(juce::Colours::transparentBlack), backgroundColour(theme::Palette::surface), cornerRadius(radius)
{
    setInterceptsMouseClicks(false, false);
    setBufferedToImage(true);
}

bool SingleBeatThumbnailView::setGrid(const BarGrid& newGrid)
{
    if (newGrid == grid)
        return false;
    grid = newGrid;
    repaint();
    return true;
}

void SingleBeatThumbnailView::paint(juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    g.setColour(backgroundColour);
    g.fillRoundedRectangle(0.0f, 0.0f, width, height, cornerRadius);

    // The 2 px taken off leave a 1 px margin on either side, and max keeps a tiny view from giving
    // negative cells.
    const float cellW = std::max(width - 2.0f, 0.0f) / (float) columns;
    const float cellH = std::max(height - 2.0f, 0.0f) / (float) rows;
    const float diameter = dotScale * std::min(cellW, cellH);
    // A 12 x 16 grid gives one cell per dot; 24 rows would give two. The minimum of 1 keeps the
    // density's divisor above zero.
    const int rowsPer = std::max(1, (int) grid.size() / rows);
    const int colsPer = std::max(1, (grid.empty() ? 16 : (int) grid[0].size()) / columns);

    // One path per colour, filled once: a thumbnail has 192 dots.
    std::vector<std::pair<juce::Colour, juce::Path>> paths;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            int set = 0;
            for (int gr = r * rowsPer; gr < (r + 1) * rowsPer && gr < (int) grid.size(); ++gr)
                for (int gc = c * colsPer; gc < (c + 1) * colsPer && gc < (int) grid[(size_t) gr].size(); ++gc)
                    set += grid[(size_t) gr][(size_t) gc] ? 1 : 0;
            // Any set cell gives at least 70% opacity: one of two set is density 0.5, so 0.85 *
            // 255 rounds to alpha 217.
            const float density = (float) set / (float) (rowsPer * colsPer);
            const auto colour = density > 0.0f ? dotColour.withAlpha((juce::uint8) std::min(
                                    255, juce::roundToInt(255.0f * std::min(1.0f, 0.7f + 0.3f * density))))
                                               : emptyColour;
            auto entry = std::find_if(paths.begin(), paths.end(), [&](const auto& p) { return p.first == colour; });
            if (entry == paths.end())
                entry = paths.insert(paths.end(), { colour, juce::Path() });
            entry->second.addEllipse(1.0f + (float) c * cellW + cellW / 2.0f - diameter / 2.0f,
                                     1.0f + (float) r * cellH + cellH / 2.0f - diameter / 2.0f, diameter, diameter);
        }
    for (const auto& [colour, path] : paths)
    {
        g.setColour(colour);
        g.fillPath(path);
    }
}
} // namespace quillon

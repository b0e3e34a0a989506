/*
 * Draws two level bars from values polled on a timer. Each tick smooths the levels and turns them
 * into whole-pixel lengths, and a repaint follows only if a length differs from the last recorded
 * one. Painting derives its lengths again from the same smoothed values, so both places must round
 * alike. Hover changes repaint directly, without waiting for a tick.
 */
#include "ui/shell/widgets/VolumeMeterView.h"

#include <algorithm>
#include <cmath>

#include "engine/processor/QuillonAudioProcessor.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
using theme::Palette;

VolumeMeterView::VolumeMeterView(QuillonAudioProcessor* source) : processor(source)
{
    // Holds because paint fills the whole bounds before drawing anything else.
    setOpaque(true);
    startTimer(33);
}

float VolumeMeterView::levelFraction(float level)
{
    // Zero skips the logarithm and becomes -1, which the clamp turns into an empty bar. A level of
    // 0.5 is about -6 dB, so 30 / 36 gives 0.83 of the width.
    const float db = level > 0.0f ? std::max(20.0f * std::log10(level), -37.0f) + 36.0f : -1.0f;
    return juce::jlimit(0.0f, 1.0f, db / 36.0f);
}

void VolumeMeterView::mouseEnter(const juce::MouseEvent&)
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    hovered = true;
    repaint();
}

void VolumeMeterView::mouseExit(const juce::MouseEvent&)
{
    setMouseCursor(juce::MouseCursor::NormalCursor);
    hovered = false;
    repaint();
}

void VolumeMeterView::mouseDown(const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

void VolumeMeterView::timerCallback()
{
    if (updateLevels())
        repaint();
}

bool VolumeMeterView::updateLevels()
{
    std::array<int, 2> widths {};
    for (size_t c = 0; c < 2; ++c)
    {
        const float level = processor != nullptr ? processor->outputLevel[c].load(std::memory_order_relaxed) : 0.0f;
        // Falling by 0.85 is about 1.4 dB a tick, so a full bar empties in 26 ticks, under a
        // second. Without a processor the level reads 0 and the bars fall the same way.
        smoothed[c] = std::max(level, smoothed[c] * fallPerTick);
        widths[c] = (int) (levelFraction(smoothed[c]) * (float) getWidth());
    }
    // The recorded widths start at -1, so the first tick always reports a change.
    if (widths == drawnWidth)
        return false;
    drawnWidth = widths;
    return true;
}

void VolumeMeterView::paintBar(juce::Graphics& g, float level, juce::Rectangle<float> bar) const
{
    const float radius = bar.getHeight() / 2.0f;
    g.setColour(Palette::meterTrack);
    g.fillRoundedRectangle(bar, radius);

    // Truncated to whole pixels as in updateLevels.
    const float length = (float) (int) (levelFraction(level) * (float) getWidth());
    if (length <= 0.0f)
        return;

    // Restores the clip on return, so the next bar is not cut to this one's trough.
    const juce::Graphics::ScopedSaveState state(g);
    juce::Path trough;
    trough.addRoundedRectangle(bar, radius);
    g.reduceClipRegion(trough);

    const float w = bar.getWidth(), x = bar.getX();
    g.setColour(Palette::accent);
    // The zones meet at -9 dB and -3 dB: at 200 px wide, warning starts at 150 and danger at about
    // 183.
    g.fillRect(juce::Rectangle<float>(x, bar.getY(), std::min(length, amberFrom * w), bar.getHeight()));
    if (length > amberFrom * w)
    {
        g.setColour(Palette::warning);
        g.fillRect(juce::Rectangle<float>::leftTopRightBottom(x + amberFrom * w, bar.getY(),
                                                              x + std::min(length, redFrom * w), bar.getBottom()));
    }
    if (length > redFrom * w)
    {
        g.setColour(Palette::danger);
        g.fillRect(juce::Rectangle<float>::leftTopRightBottom(x + redFrom * w, bar.getY(), x + std::min(length, w),
                                                              bar.getBottom()));
    }
}

void VolumeMeterView::paint(juce::Graphics& g)
{
    g.fillAll(Palette::windowBackground);
    const float w = (float) getWidth(), h = (float) getHeight();
    paintBar(g, smoothed[0], { 0.0f, h / 2.0f - 8.0f, w, 6.0f });
    paintBar(g, smoothed[1], { 0.0f, h / 2.0f + 2.0f, w, 6.0f });
    if (hovered)
    {
        g.setColour(Palette::textPrimary.withAlpha((juce::uint8) 15));
        g.fillRoundedRectangle(getLocalBounds().toFloat(), 4.0f);
    }
}
} // namespace quillon

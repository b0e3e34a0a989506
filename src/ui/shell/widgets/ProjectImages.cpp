/*
 * Draws the editor's pictures into fresh transparent ARGB images at fixed pixel sizes. Each
 * function call renders again and keeps no cache, so a caller that paints often should hold on to
 * the result.
 */
#include "ui/shell/widgets/ProjectImages.h"

#include <algorithm>
#include <cmath>

#include "ui/shell/theme/Fonts.h"

namespace quillon::images
{
namespace
{
const juce::Colour ink { 0xff2bd2bfu };

// A waveform of decaying hits across a card, as the export button shows it.
void drawWave(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    juce::Path wave;
    const int bars = 23;
    const float step = area.getWidth() / (float) bars;
    for (int i = 0; i < bars; ++i)
    {
        // The phase restarts every six bars, giving a new hit. Within a hit the height falls from
        // 100% at the first bar to about 34% at the fourth (phase 0.5) and 22% at the sixth.
        const float phase = (float) (i % 6) / 6.0f;
        const float height = area.getHeight() * (0.15f + 0.85f * std::exp(-3.0f * phase));
        // Each bar fills the middle 60% of its step, and a radius of half its width rounds the
        // ends fully.
        wave.addRoundedRectangle(area.getX() + (float) i * step + step * 0.2f, area.getCentreY() - height / 2.0f,
                                 step * 0.6f, height, step * 0.3f);
    }
    g.setColour(colour);
    g.fillPath(wave);
}
} // namespace

juce::Image audioExportView(bool selected)
{
    juce::Image image(juce::Image::ARGB, 124, 124, true);
    juce::Graphics g(image);
    const juce::Rectangle<float> card(6.0f, 6.0f, 112.0f, 112.0f);
    g.setColour(ink.withAlpha(selected ? 0.30f : 0.12f));
    g.fillRoundedRectangle(card, 18.0f);
    g.setColour(ink.withAlpha(selected ? 1.0f : 0.6f));
    // Insetting by half the 3 px stroke keeps the outline within the filled card.
    g.drawRoundedRectangle(card.reduced(1.5f), 17.0f, 3.0f);
    drawWave(g, card.reduced(20.0f, 34.0f), ink.withAlpha(selected ? 1.0f : 0.85f));
    return image;
}

juce::Image messageLabelBackground()
{
    juce::Image image(juce::Image::ARGB, 604, 124, true);
    juce::Graphics g(image);
    const juce::Rectangle<float> plate(2.0f, 2.0f, 600.0f, 120.0f);
    g.setGradientFill(juce::ColourGradient::vertical(juce::Colours::white.withAlpha(0.10f), plate.getY(),
                                                     juce::Colours::white.withAlpha(0.03f), plate.getBottom()));
    // A radius of 60 is half the plate's height, which makes the ends semicircles. The 2 px margin
    // around the plate leaves room for the outer half of the outline.
    g.fillRoundedRectangle(plate, 60.0f);
    g.setColour(juce::Colours::white.withAlpha(0.16f));
    g.drawRoundedRectangle(plate, 60.0f, 2.0f);
    return image;
}

juce::Image wordmarkMask()
{
    juce::Image image(juce::Image::ARGB, 540, 120, true);
    juce::Graphics g(image);
    // The word spans the mask's width, so the wordmark's accent part falls on its last letters: the
    // condensed face is spaced out to fill it rather than stretched.
    const juce::String word("Korvanta");
    constexpr float height = 112.0f, wanted = 528.0f;
    const auto plain = theme::Fonts::bold(height);
    // Extra kerning is a fraction of the font height added per character. If the plain word
    // measured 400 px, (528 - 400) / (112 * 8) gives about 0.143, or 16 px for each of the 8
    // letters. The lower bound of 0 means a wider face is never squeezed.
    const float kerning = std::max((wanted - plain.getStringWidthFloat(word)) / (height * (float) word.length()), 0.0f);
    g.setColour(juce::Colours::white);
    g.setFont(plain.withExtraKerningFactor(kerning));
    g.drawText(word, image.getBounds(), juce::Justification::centred, false);
    return image;
}
} // namespace quillon::images

#pragma once

#include <vector>

#include <juce_graphics/juce_graphics.h>

namespace quillon::theme
{
// A tooltip text laid out as a card: an optional title, the first sentence, the rest, and a
// keyboard hint ("Key: Cmd+Z.") as a row of key caps with an optional trailer. Built for one
// bounds query or paint and thrown away; the same text always gives the same layout.
struct TooltipLayout
{
    std::vector<juce::TextLayout> blocks;
    juce::StringArray keys;
    juce::String keyTrailer;
    float width = 0.0f;
    float height = 0.0f;

    // Lays the string out at most 320 px wide and appends it; an empty string adds nothing.
    void addBlock(const juce::AttributedString& text);
};

namespace tooltipcard
{
inline constexpr float marginX = 12.0f;
inline constexpr float marginY = 10.0f;
inline constexpr float cornerRadius = 6.0f;
inline constexpr float blockGap = 5.0f;
inline constexpr float keyRowHeight = 20.0f;
inline constexpr float keyRowGap = 9.0f;
inline constexpr float keyCapGap = 4.0f;
inline constexpr float keyCapCorner = 4.0f;
inline constexpr float maxLineWidth = 320.0f;
inline constexpr float titleSize = 15.5f;
inline constexpr float firstSentenceSize = 15.5f;
inline constexpr float restSize = 14.5f;
inline constexpr float keyCapSize = 13.0f;
inline constexpr float trailerSize = 14.5f;
} // namespace tooltipcard

// The words a tooltip emphasises wherever they stand alone ("Click", "Cmd-click", ...).
const juce::StringArray& gestureWords();

// `text` in regular `size` and `colour`, with gesture words and short leading labels ("Off:")
// in semi-bold `accentText`.
juce::AttributedString styleTooltipText(const juce::String& text, juce::Colour colour, float size);

TooltipLayout layoutTooltip(const juce::String& text);

// One key cap: its label in semi-bold 13, rounded up, plus 12, at least 20.
float keyCapWidth(const juce::String& label);

// Where the card for `text` goes: beside the pointer, on the side with more room, inside `parentArea`.
juce::Rectangle<int> tooltipBounds(const juce::String& text, juce::Point<int> screenPosition,
                                   juce::Rectangle<int> parentArea);

// Paints the card for `text` into a width x height area; a card too small draws what fits.
void drawTooltipCard(juce::Graphics& g, const juce::String& text, int width, int height);
} // namespace quillon::theme

/*
 * Turns a tooltip string into a measured card, then places and paints it. layoutTooltip splits the
 * string into text blocks and a key row and adds up their size, while styleTooltipText marks the
 * emphasised ranges. tooltipBounds and drawTooltipCard each lay out the raw string afresh and
 * share no stored layout, so margins, gaps and row heights must be used alike in measuring and
 * painting, or the content no longer fits its card.
 */
#include "ui/shell/theme/TooltipLayout.h"

#include <algorithm>
#include <cmath>

#include "model/KeyNames.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::theme
{
namespace tc = tooltipcard;

namespace
{
// Character offsets into the text, with `end` one past the last character.
struct Range
{
    int start, end;
};

// The hyphen counts as part of a word, so "Drag" is not picked out of "Drag-and-drop".
bool isWordBoundary(juce::juce_wchar c) { return ! (juce::CharacterFunctions::isLetterOrDigit(c) || c == '-'); }

void addGestureRanges(const juce::String& text, std::vector<Range>& ranges)
{
    for (const auto& word : gestureWords())
    {
        for (int at = text.indexOf(word); at >= 0; at = text.indexOf(at + 1, word))
        {
            const auto end = at + word.length();
            if ((at == 0 || isWordBoundary(text[at - 1])) && (end >= text.length() || isWordBoundary(text[end])))
                ranges.push_back({ at, end });
        }
    }
}

// A short label at a sentence start, up to and including its colon ("Off:", "Left:").
void addLabelRanges(const juce::String& text, std::vector<Range>& ranges)
{
    static const juce::String allowed = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 /-";
    // Each pass handles one sentence starting at `s`. "Off: silent. Left: pan" gives { 0, 4 },
    // then goes on at 13 and gives { 13, 18 }. A colon beyond the sentence end is left for a later
    // pass.
    for (int s = 0;;)
    {
        const int colon = text.indexOf(s, ":");
        const int sentenceEnd = text.indexOf(s, ". ");
        if (s < colon && colon - s <= 18 && (sentenceEnd < 0 || colon < sentenceEnd)
            && text.substring(s, colon).containsOnly(allowed))
            ranges.push_back({ s, colon + 1 });
        if (sentenceEnd < 0)
            break;
        s = sentenceEnd + 2;
    }
}

juce::String withoutFinalPeriod(juce::String text)
{
    return text.endsWithChar('.') ? text.dropLastCharacters(1) : text;
}
} // namespace

void TooltipLayout::addBlock(const juce::AttributedString& text)
{
    // Skipping empty text keeps it from adding a block gap, and lets layoutTooltip use
    // blocks.empty() to tell whether there is a title or any text.
    if (text.getText().isEmpty())
        return;
    juce::TextLayout layout;
    layout.createLayout(text, tc::maxLineWidth);
    blocks.push_back(std::move(layout));
}

const juce::StringArray& gestureWords()
{
    // The search is case-sensitive, hence both spellings; "click" or "drag" alone in lower case is
    // not listed.
    static const juce::StringArray words { "Right-click",  "Right-drag", "Cmd-click",   "Ctrl-click",  "Shift-click",
                                           "Double-click", "Click",      "Drag",        "right-click", "right-drag",
                                           "cmd-click",    "ctrl-click", "shift-click", "double-click" };
    return words;
}

juce::AttributedString styleTooltipText(const juce::String& text, juce::Colour colour, float size)
{
    std::vector<Range> ranges;
    addGestureRanges(text, ranges);
    addLabelRanges(text, ranges);
    // Sorting lets the loop below walk the text once. On equal starts the shorter range comes
    // first and wins: for "Click:" the gesture { 0, 5 } is kept, the label { 0, 6 } is dropped and
    // the colon stays plain.
    std::sort(ranges.begin(), ranges.end(),
              [](const Range& a, const Range& b) { return a.start != b.start ? a.start < b.start : a.end < b.end; });

    juce::AttributedString result;
    const auto plain = Fonts::regular(size);
    const auto emphasis = Fonts::semiBold(size);
    int p = 0;
    for (const auto& range : ranges)
    {
        // This range overlaps one already written; appending it would repeat characters.
        if (range.start < p)
            continue;
        if (range.start > p)
            result.append(text.substring(p, range.start), plain, colour);
        result.append(text.substring(range.start, range.end), emphasis, Palette::accentText);
        p = range.end;
    }
    if (p < text.length())
        result.append(text.substring(p), plain, colour);
    return result;
}

float keyCapWidth(const juce::String& label)
{
    const auto width = std::ceil(Fonts::semiBold(tc::keyCapSize).getStringWidthFloat(label)) + 12.0f;
    // The minimum equals keyRowHeight, so a cap with a narrow label is as wide as the row is high.
    return std::max(width, 20.0f);
}

// Peels the parts off in a fixed order: the title up to the first line break, then the key hint
// from the end, then the first sentence and the rest. Each step shortens `text` for the next one,
// and the size is added up last.
TooltipLayout layoutTooltip(const juce::String& rawText)
{
    TooltipLayout layout;
    // Key names are replaced before anything is split or measured, so the sizes match the text
    // that is drawn.
    auto text = withPlatformKeyNames(rawText);

    const int lineBreak = text.indexOfChar('\n');
    if (lineBreak >= 0)
    {
        juce::AttributedString title;
        title.append(text.substring(0, lineBreak).trim(), Fonts::semiBold(tc::titleSize), Palette::textPrimary);
        layout.addBlock(title);
        text = text.substring(lineBreak + 1).trim();
    }

    const int hint = text.indexOf("Key: ");
    // A hint counts only at the start of the text or after a full stop; "Key: " inside a sentence
    // stays ordinary text. Everything after it belongs to the hint, so body text has to come
    // before.
    if (hint >= 0 && (hint == 0 || text.substring(0, hint).trimEnd().endsWithChar('.')))
    {
        const auto hintText = withoutFinalPeriod(text.substring(hint + 5).trim());
        const int space = hintText.indexOfChar(' ');
        const auto firstWord = space >= 0 ? hintText.substring(0, space) : hintText;
        // The first word holds the key combination: "Shift+A to add" gives the caps "Shift" and
        // "A" and the trailer "to add".
        if (firstWord.isNotEmpty())
            layout.keys.addTokens(firstWord, "+", {});
        layout.keyTrailer = space >= 0 ? hintText.substring(space + 1).trim() : juce::String();
        text = text.substring(0, hint).trim();
    }

    const int sentenceEnd = text.indexOf(". ");
    // The first sentence keeps its full stop: "Plays. Click stops." splits at 5 into "Plays." and
    // "Click stops.".
    const auto firstSentence = sentenceEnd >= 0 ? text.substring(0, sentenceEnd + 1) : text;
    layout.addBlock(styleTooltipText(
        firstSentence, layout.blocks.empty() ? Palette::textPrimary : Palette::textSecondary, tc::firstSentenceSize));
    if (sentenceEnd >= 0)
        layout.addBlock(styleTooltipText(text.substring(sentenceEnd + 2).trim(), Palette::textSecondary, tc::restSize));

    for (size_t b = 0; b < layout.blocks.size(); ++b)
    {
        const auto& block = layout.blocks[b];
        // The widest line sets the width, so a short text gets a card narrower than maxLineWidth.
        for (int l = 0; l < block.getNumLines(); ++l)
            layout.width = std::max(layout.width, block.getLine(l).getLineBoundsX().getEnd());
        layout.height += block.getHeight() + (b > 0 ? tc::blockGap : 0.0f);
    }

    if (! layout.keys.isEmpty())
    {
        // Starting one gap below zero cancels the gap after the last cap: caps of 26 and 20 give
        // -4 + 30 + 24 = 50.
        float rowWidth = -tc::keyCapGap;
        for (const auto& key : layout.keys)
            rowWidth += keyCapWidth(key) + tc::keyCapGap;
        // The 6 matches the painting, where the trailer follows the last cap's gap of 4 and a
        // further offset of 2.
        if (layout.keyTrailer.isNotEmpty())
            rowWidth += Fonts::regular(tc::trailerSize).getStringWidthFloat(layout.keyTrailer) + 6.0f;
        layout.width = std::max(layout.width, rowWidth);
        layout.height += layout.blocks.empty() ? tc::keyRowHeight : tc::keyRowHeight + tc::keyRowGap;
    }
    return layout;
}

juce::Rectangle<int> tooltipBounds(const juce::String& text, juce::Point<int> screenPosition,
                                   juce::Rectangle<int> parentArea)
{
    const auto layout = layoutTooltip(text);
    const int w = (int) std::ceil(layout.width + 2.0f * tc::marginX);
    const int h = (int) std::ceil(layout.height + 2.0f * tc::marginY);
    const auto& p = parentArea;

    // Past the middle of the parent the card goes left of the pointer, otherwise right. With a
    // parent from 0 to 1000 and a card 200 wide, a pointer at 900 gives 688 and one at 100 gives
    // 124.
    int x = screenPosition.x > p.getX() + p.getWidth() / 2 ? screenPosition.x - w - 12 : screenPosition.x + 24;
    int y = screenPosition.y > p.getY() + p.getHeight() / 2 ? screenPosition.y - h - 6 : screenPosition.y + 6;
    // A card larger than the parent is handled apart, because jlimit needs its lower limit not to
    // exceed the upper one.
    x = w > p.getWidth() ? p.getX() : juce::jlimit(p.getX(), p.getRight() - w, x);
    y = h > p.getHeight() ? p.getY() : juce::jlimit(p.getY(), p.getBottom() - h, y);
    return { x, y, std::min(w, p.getWidth()), std::min(h, p.getHeight()) };
}

void drawTooltipCard(juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto layout = layoutTooltip(text);
    const auto w = (float) width, h = (float) height;

    g.setColour(Palette::popupBackground);
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, tc::cornerRadius);
    g.setColour(Palette::outlineStrong);
    g.drawRoundedRectangle(0.5f, 0.5f, std::max(w - 1.0f, 0.0f), std::max(h - 1.0f, 0.0f), tc::cornerRadius, 1.0f);

    juce::Rectangle<float> area(tc::marginX, tc::marginY, std::max(w - 2.0f * tc::marginX, 0.0f),
                                std::max(h - 2.0f * tc::marginY, 0.0f));
    for (const auto& block : layout.blocks)
    {
        const auto blockHeight = std::min(area.getHeight(), block.getHeight());
        {
            // Cut a block that does not fit rather than letting it spill over the border.
            const juce::Graphics::ScopedSaveState state(g);
            g.reduceClipRegion(area.withHeight(blockHeight).getSmallestIntegerContainer());
            // The block gets its full height here; the clip region does the cutting.
            block.draw(g, area.withHeight(block.getHeight()));
        }
        area.removeFromTop(blockHeight);
        area.removeFromTop(std::min(tc::blockGap, area.getHeight()));
    }

    if (layout.keys.isEmpty())
        return;

    // The row is taken from the bottom of what the blocks left over, so in a card that is too
    // short the text has priority and the caps shrink.
    auto row = area.removeFromBottom(std::min(area.getHeight(), tc::keyRowHeight));
    for (const auto& key : layout.keys)
    {
        const auto cap = row.removeFromLeft(std::min(row.getWidth(), keyCapWidth(key)));
        g.setColour(Palette::panel);
        g.fillRoundedRectangle(cap, tc::keyCapCorner);
        g.setColour(Palette::outlineStrong);
        g.drawRoundedRectangle(cap.getX() + 0.5f, cap.getY() + 0.5f, std::max(cap.getWidth() - 1.0f, 0.0f),
                               std::max(cap.getHeight() - 1.0f, 0.0f), tc::keyCapCorner, 1.0f);
        g.setColour(Palette::textPrimary);
        g.setFont(Fonts::semiBold(tc::keyCapSize));
        g.drawText(key, cap, juce::Justification::centred, false);
        row.removeFromLeft(std::min(tc::keyCapGap, row.getWidth()));
    }
    if (layout.keyTrailer.isNotEmpty())
    {
        const juce::Rectangle<float> trailer(row.getX() + 2.0f, row.getY(), std::max(row.getWidth() - 2.0f, 0.0f),
                                             row.getHeight());
        g.setColour(Palette::textSecondary);
        g.setFont(Fonts::regular(tc::trailerSize));
        g.drawText(layout.keyTrailer, trailer, juce::Justification::centredLeft, false);
    }
}
} // namespace quillon::theme

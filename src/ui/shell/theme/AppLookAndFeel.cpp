/*
 * Paints popup menus straight from the palette and hands tooltips to the shared tooltip helpers.
 * Colours take two routes: the drawing methods read Palette on each paint, while
 * applyToLookAndFeel copies its values into JUCE's colour ids, which hold those copies until they
 * are set again. Menu geometry is split between getIdealPopupMenuItemSize, which asks for room,
 * and drawPopupMenuItem, which divides that room into columns, so their pixel constants have to
 * change together.
 */
#include "ui/shell/theme/AppLookAndFeel.h"

#include <algorithm>
#include <cmath>

#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/theme/SharedInstance.h"
#include "ui/shell/theme/StrokedShapes.h"
#include "ui/shell/theme/TooltipLayout.h"

namespace quillon::theme
{
std::shared_ptr<AppLookAndFeel> AppLookAndFeel::getShared()
{
    // The lambda themes the object before handing it over, so no caller gets one that still has
    // JUCE's default colours.
    return sharedInstance<AppLookAndFeel>([] {
        auto lookAndFeel = std::make_shared<AppLookAndFeel>();
        applyToLookAndFeel(*lookAndFeel);
        return lookAndFeel;
    });
}

void AppLookAndFeel::applyToLookAndFeel(juce::LookAndFeel_V4& lookAndFeel)
{
    // The nine colours are matched by position to JUCE's scheme slots, so their order must not
    // change.
    const juce::LookAndFeel_V4::ColourScheme scheme {
        Palette::windowBackground, Palette::surface,      Palette::surface, Palette::outline,    Palette::textPrimary,
        Palette::surfaceRaised,    Palette::textOnAccent, Palette::accent,  Palette::textPrimary
    };
    // JUCE resets its colour ids from the scheme here, so this has to come before the setColour
    // calls, which it would otherwise overwrite.
    lookAndFeel.setColourScheme(scheme);

    // Alpha 0xfe is one step short of opaque. JUCE marks the menu window opaque when this colour
    // is, and an opaque window could not show what lies behind its rounded corners.
    lookAndFeel.setColour(juce::PopupMenu::backgroundColourId, Palette::popupBackground.withAlpha((juce::uint8) 0xfe));
    lookAndFeel.setColour(juce::PopupMenu::textColourId, Palette::textPrimary);
    lookAndFeel.setColour(juce::PopupMenu::headerTextColourId, Palette::textMuted);
    lookAndFeel.setColour(juce::PopupMenu::highlightedBackgroundColourId, Palette::popupHighlight);
    lookAndFeel.setColour(juce::PopupMenu::highlightedTextColourId, Palette::textPrimary);
    lookAndFeel.setColour(juce::TooltipWindow::backgroundColourId, Palette::surfaceRaised);
    lookAndFeel.setColour(juce::TooltipWindow::textColourId, Palette::textPrimary);
    lookAndFeel.setColour(juce::TooltipWindow::outlineColourId, Palette::outline);
    lookAndFeel.setColour(juce::Label::textColourId, Palette::textPrimary);
    lookAndFeel.setColour(juce::ScrollBar::thumbColourId, Palette::surfaceRaised);
    lookAndFeel.setColour(juce::TextEditor::highlightColourId, Palette::accentSoft);
    lookAndFeel.setColour(juce::TextEditor::highlightedTextColourId, Palette::accentText);
}

void AppLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    const auto w = (float) width, h = (float) height;
    g.setColour(Palette::popupBackground);
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, 6.0f);
    g.setColour(Palette::outline);
    // The half-pixel inset keeps the 1 px stroke inside the window: at width 200 it runs from 0.5
    // to 199.5 and covers the outermost pixels fully.
    g.drawRoundedRectangle(0.5f, 0.5f, std::max(w - 1.0f, 0.0f), std::max(h - 1.0f, 0.0f), 6.0f, 1.0f);
}

void AppLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                       bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                       const juce::String& text, const juce::String& shortcutKeyText,
                                       const juce::Drawable* icon, const juce::Colour* textColour)
{
    // The row is cut from left to right into a mark column, the text and an optional arrow, each
    // width clamped so that none goes negative. A 200 px row with a submenu gives 22 for the mark,
    // 156 for the text, a gap of 6, 8 for the arrow and 8 of padding.
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    if (isSeparator)
    {
        g.setColour(Palette::outline);
        g.fillRect(x + 8, y + h / 2, w - 16, 1);
        return;
    }

    if (isActive && isHighlighted)
    {
        g.setColour(Palette::popupHighlight);
        g.fillRoundedRectangle((float) x, (float) (y + 1), (float) w, (float) std::max(h - 2, 0), 4.0f);
    }

    // White text on the light theme's pale highlight would be unreadable: there it keeps the
    // primary text colour.
    juce::Colour colour = Palette::textPrimary;
    // Inactive wins over the caller's colour, and the caller's colour wins over the highlight
    // white, so a coloured item keeps its colour under the pointer.
    if (! isActive)
        colour = Palette::textFaint;
    else if (textColour != nullptr)
        colour = *textColour;
    else if (isHighlighted && ! lightThemeApplied())
        colour = juce::Colour(0xffffffffu);

    const int c = std::min(w, 22);
    // Icon and tick share the mark column and the icon wins: a ticked item with an icon shows no
    // tick.
    if (icon != nullptr)
    {
        const juce::Rectangle<float> iconArea((float) (x + 5), (float) (y + 5), (float) std::max(c - 10, 0),
                                              (float) std::max(h - 10, 0));
        icon->drawWithin(g, iconArea, juce::RectanglePlacement::centred, isActive ? 1.0f : 0.5f);
    }
    else if (isTicked)
    {
        const float cx = (float) x + (float) c / 2.0f, cy = (float) y + (float) h / 2.0f;
        strokePolyline(g, { { cx - 4.0f, cy + 0.5f }, { cx - 1.2f, cy + 3.2f }, { cx + 4.2f, cy - 3.0f } }, 1.75f,
                       isActive ? Palette::accent : Palette::textFaint);
    }

    // Right padding takes up to 8 px of what the mark column left; a 26 px row has 4 left, all of
    // it padding, so t is 0.
    int t = (w - c) - std::min(w - c, 8);
    if (hasSubMenu)
    {
        const int a = std::min(t, 8);
        const float ax = (float) (x + c + t - a) + (float) a / 2.0f, ay = (float) y + (float) h / 2.0f;
        strokePolyline(g, { { ax - 2.0f, ay - 4.0f }, { ax + 2.0f, ay }, { ax - 2.0f, ay + 4.0f } }, 1.5f,
                       isActive ? Palette::textSecondary : Palette::textFaint);
        // The text gives up the arrow's width and then a gap of up to 6 px, so it ends before the
        // arrow.
        t = (t - a) - std::min(t - a, 6);
    }

    // Shortcut and label use the same rectangle from opposite ends.
    const juce::Rectangle<int> textArea(x + c, y, t, h);
    if (shortcutKeyText.isNotEmpty())
    {
        g.setFont(Fonts::regular(12.5f));
        g.setColour(isActive ? Palette::textSecondary : Palette::textFaint);
        g.drawText(shortcutKeyText, textArea, juce::Justification::centredRight, true);
    }

    g.setFont(getPopupMenuFont());
    g.setColour(colour);
    g.drawFittedText(text, textArea, juce::Justification::centredLeft, 1);
}

void AppLookAndFeel::drawPopupMenuSectionHeader(juce::Graphics& g, const juce::Rectangle<int>& area,
                                                const juce::String& sectionName)
{
    g.setFont(Fonts::semiBold(11.5f, 0.1f));
    g.setColour(Palette::textMuted);
    g.drawFittedText(
        sectionName.toUpperCase(),
        { area.getX() + 8, area.getY(), std::max(area.getWidth() - 8, 0), std::max(area.getHeight() - 4, 0) },
        juce::Justification::bottomLeft, 1);
}

juce::Font AppLookAndFeel::getPopupMenuFont() { return Fonts::regular(14.0f); }

void AppLookAndFeel::drawPopupMenuUpDownArrow(juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    g.setColour(Palette::popupBackground);
    g.fillRect(0, 0, width, height);
    // The sign of d flips the chevron: with cy at 10, scrolling up puts the ends at 12 and the tip
    // at 8.
    const float d = isScrollUpArrow ? -2.0f : 2.0f;
    const float cx = (float) width / 2.0f, cy = (float) height / 2.0f;
    strokePolyline(g, { { cx - 4.0f, cy - d }, { cx, cy + d }, { cx + 4.0f, cy - d } }, 1.5f, Palette::textSecondary);
}

void AppLookAndFeel::getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int, int& idealWidth,
                                               int& idealHeight)
{
    if (isSeparator)
    {
        // With a height of 9, the separator line lands at y + 4, with 4 px on either side.
        idealWidth = 50;
        idealHeight = 9;
        return;
    }
    idealHeight = 26;
    // The 52 covers the 22 px mark column, 8 of right padding and 14 for a submenu arrow with its
    // gap, leaving 8 spare. Text 99.3 px wide asks for 152, and a submenu row of that width still
    // has 108 for it.
    idealWidth = (int) std::ceil(getPopupMenuFont().getStringWidthFloat(text)) + 52;
}

// No flags means the window does not request the native drop shadow that JUCE's default look asks
// for.
int AppLookAndFeel::getMenuWindowFlags() { return 0; }

int AppLookAndFeel::getPopupMenuBorderSize() { return 4; }

// JUCE sizes the tooltip window from this rectangle and passes that size to drawTooltip, so both
// helpers must agree on the text's layout.
juce::Rectangle<int> AppLookAndFeel::getTooltipBounds(const juce::String& tipText, juce::Point<int> screenPos,
                                                      juce::Rectangle<int> parentArea)
{
    return tooltipBounds(tipText, screenPos, parentArea);
}

void AppLookAndFeel::drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height)
{
    drawTooltipCard(g, text, width, height);
}
} // namespace quillon::theme

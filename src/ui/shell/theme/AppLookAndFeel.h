#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon::theme
{
// The look shared by the whole editor: the window, the tooltip window and every popup menu. It
// carries the theme's colour scheme; one instance per process while anyone holds it.
class AppLookAndFeel : public juce::LookAndFeel_V4
{
public:
    AppLookAndFeel() = default;

    // Built and themed on first use; the editor and every open menu hold it.
    static std::shared_ptr<AppLookAndFeel> getShared();

    // Themes any version-4 look: its colour scheme and the colour ids the editor relies on.
    static void applyToLookAndFeel(juce::LookAndFeel_V4& lookAndFeel);

    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader(juce::Graphics&, const juce::Rectangle<int>& area,
                                    const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow(juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    void getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                   int& idealWidth, int& idealHeight) override;
    int getMenuWindowFlags() override;
    int getPopupMenuBorderSize() override;
    juce::Rectangle<int> getTooltipBounds(const juce::String& tipText, juce::Point<int> screenPos,
                                          juce::Rectangle<int> parentArea) override;
    void drawTooltip(juce::Graphics&, const juce::String& text, int width, int height) override;
};
} // namespace quillon::theme

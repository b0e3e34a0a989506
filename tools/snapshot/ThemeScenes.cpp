// Scenes of the theme: menus, tooltip cards, the look-and-feels' buttons and knobs, panels.
#include <cmath>

#include "Scenes.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/AppLookAndFeel.h"
#include "ui/shell/theme/ComponentFlags.h"
#include "ui/shell/theme/CustomLookAndFeel3.h"
#include "ui/shell/theme/CustomLookAndFeel3B.h"
#include "ui/shell/theme/FlatButtonLookAndFeel.h"
#include "ui/shell/theme/FlatKnobLookAndFeel.h"
#include "ui/shell/theme/FlatSliderLookAndFeel.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/PanelDrawing.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/theme/SelectLookAndFeel.h"
#include "ui/shell/theme/TooltipLayout.h"
#include "ui/shell/widgets/MenuModel.h"

namespace quillon::snapshot
{
namespace
{
// Paints a menu model the way the framework's menu window lays it out with the shared look.
void paintMenu(juce::Graphics& g, const MenuModel& menu, int x, int y, int highlighted,
               const juce::String& pasteKey = {})
{
    // Works in two passes: the first measures the entries, because the background and each row
    // need the width of the widest one, and the second draws them from the top down.
    theme::AppLookAndFeel lookAndFeel;
    int width = 0, height = 0;
    // Holds one height for each entry, at the same index, separators and headers included.
    std::vector<int> heights;
    for (const auto& entry : menu.entries)
    {
        int w = 0, h = 0;
        if (entry.kind == MenuModel::Kind::sectionHeader)
        {
            // Headers are measured here in upper case, with 24 px added for the sides; the
            // look-and-feel's own size call is used for the other kinds. Rounding up keeps a
            // fraction of a pixel from being cut off.
            w = (int) std::ceil(theme::Fonts::semiBold(11.5f, 0.1f).getStringWidthFloat(entry.text.toUpperCase())) + 24;
            h = 24;
        }
        else
            lookAndFeel.getIdealPopupMenuItemSize(entry.text, entry.kind == MenuModel::Kind::separator, 24, w, h);
        width = std::max(width, w);
        heights.push_back(h);
        height += h;
    }
    const int border = lookAndFeel.getPopupMenuBorderSize();
    const juce::Graphics::ScopedSaveState state(g);
    g.setOrigin(x, y);
    // The border lies outside the measured rows on all four sides, so it is added twice to the
    // width and the height, and the first row starts one border down.
    lookAndFeel.drawPopupMenuBackground(g, width + 2 * border, height + 2 * border);
    int top = border;
    for (size_t i = 0; i < menu.entries.size(); ++i)
    {
        const auto& entry = menu.entries[i];
        const juce::Rectangle<int> area(border, top, width, heights[i]);
        if (entry.kind == MenuModel::Kind::sectionHeader)
            lookAndFeel.drawPopupMenuSectionHeader(g, area, entry.text);
        else
            lookAndFeel.drawPopupMenuItem(g, area, entry.kind == MenuModel::Kind::separator, entry.enabled,
                                          (int) i == highlighted, entry.ticked, entry.kind == MenuModel::Kind::subMenu,
                                          entry.text, entry.text == "Paste" ? pasteKey : juce::String(), nullptr,
                                          nullptr);
        top += heights[i];
    }
}

void paintMenus(juce::Graphics& g)
{
    MenuModel effects;
    // Serves only to make "Effect" a submenu entry; paintMenu draws that row but not the entries
    // inside it.
    effects.addItem(10, "Room").addItem(11, "Plate");
    MenuModel menu;
    menu.addSectionHeader("Pad 3").addItem(1, "Copy").addItem(2, "Paste").addItem(3, "Clear", false);
    menu.addSeparator().addItem(4, "Vary", true, true).addItem(5, "Lock pad").addSubMenu("Effect", effects);
    label(g, "menu, 'Paste' highlighted", 20, 10);
    // The highlighted index counts each entry, headers too: "Pad 3" is 0, "Copy" 1 and "Paste" 2.
    paintMenu(g, menu, 20, 30, 2, "Ctrl+V");
    label(g, "ticks and a disabled tick", 260, 10);
    MenuModel ticks;
    ticks.addItem(1, "Straight", true, true).addItem(2, "Triplet").addItem(3, "Dotted", false, true);
    // No index is -1, so nothing is highlighted.
    paintMenu(g, ticks, 260, 30, -1);
    label(g, "scroll arrows", 260, 150);
    theme::AppLookAndFeel lookAndFeel;
    const juce::Graphics::ScopedSaveState state(g);
    g.setOrigin(260, 170);
    lookAndFeel.drawPopupMenuUpDownArrow(g, 120, 16, true);
    // Origins add up: this one is relative to (260, 170), so the second arrow lands at (260, 190).
    g.setOrigin(0, 20);
    lookAndFeel.drawPopupMenuUpDownArrow(g, 120, 16, false);
}

void paintTooltips(juce::Graphics& g)
{
    const char* keys[] = { "top.undo",     "top.redo", "lock.zoom",       "gen.generate",  "row.name",
                           "sound.filter", "top.sync", "samples.preview", "sendfx.gated.b" };
    int x = 16, y = 16, rowHeight = 0;
    for (const char* key : keys)
    {
        const auto text = helpText(key);
        // The large area leaves the card room on every side, and only the width and height of the
        // result are used.
        const auto bounds = theme::tooltipBounds(text, { 0, 0 }, { 0, 0, 2000, 2000 });
        // Starts a new row when a card would pass x = 1000: a card 300 wide at x = 716 would end
        // at 1016 and wraps. The next row lies 28 px below the tallest card, of which 16 go to its
        // label.
        if (x + bounds.getWidth() > 1000)
        {
            x = 16;
            y += rowHeight + 28;
            rowHeight = 0;
        }
        label(g, key, x, y);
        // Scoped to one turn of the loop, so the shift for this card is undone before the next
        // label is drawn.
        const juce::Graphics::ScopedSaveState state(g);
        g.setOrigin(x, y + 16);
        theme::drawTooltipCard(g, text, bounds.getWidth(), bounds.getHeight());
        x += bounds.getWidth() + 16;
        rowHeight = std::max(rowHeight, bounds.getHeight());
    }
    // The title is the first line, split off by the line break. This card goes where the loop left
    // x and y, with no test for wrapping.
    const juce::String titled = "Tape echo\n" + helpText("sendfx.tape-echo.a");
    const auto bounds = theme::tooltipBounds(titled, { 0, 0 }, { 0, 0, 2000, 2000 });
    label(g, "a title line", x, y);
    const juce::Graphics::ScopedSaveState state(g);
    g.setOrigin(x, y + 16);
    theme::drawTooltipCard(g, titled, bounds.getWidth(), bounds.getHeight());
}

// Calls the look-and-feel's two drawing steps directly, background first so the text lies on top.
// Hover is passed as an argument, so no mouse is needed, and the pressed state stays false. It
// accepts any type that has both methods.
template <typename LookAndFeel>
void paintTextButton(juce::Graphics& g, LookAndFeel& lookAndFeel, juce::TextButton& button, int x, int y,
                     bool highlighted)
{
    const juce::Graphics::ScopedSaveState state(g);
    g.setOrigin(x, y);
    lookAndFeel.drawButtonBackground(g, button, {}, highlighted, false);
    lookAndFeel.drawButtonText(g, button, highlighted, false);
}

void paintButtons(juce::Graphics& g)
{
    theme::FlatButtonLookAndFeel flat;
    label(g, "flat buttons: 16, 21 and 22 px; on; ghost at rest and hovered; disabled", 16, 8);
    int x = 16;
    // Each button takes 70 px and a gap of 10, so the three end with x at 256, where "EDIT"
    // follows.
    for (int height : { 16, 21, 22 })
    {
        juce::TextButton button("DELETE");
        button.setSize(70, height);
        paintTextButton(g, flat, button, x, 28, false);
        x += 80;
    }
    {
        juce::TextButton on("EDIT");
        on.setSize(70, 22);
        on.setToggleState(true, juce::dontSendNotification);
        paintTextButton(g, flat, on, x, 28, false);
        x += 80;
        juce::TextButton ghost("All");
        ghost.setSize(70, 22);
        // The flag sits on the button, not on the look, so the same flat look draws both ghost and
        // normal buttons.
        theme::setFlag(ghost, theme::flags::ghost, true);
        paintTextButton(g, flat, ghost, x, 28, false);
        paintTextButton(g, flat, ghost, x + 80, 28, true);
        // Two ghosts were drawn, at 336 and 416, so x moves two places to 496.
        x += 160;
        juce::TextButton disabled("Reset all");
        disabled.setSize(70, 22);
        disabled.setEnabled(false);
        paintTextButton(g, flat, disabled, x, 28, false);
    }

    label(g, "drop-down selectors (16, 12.5, 13), the second open", 16, 68);
    x = 16;
    for (float size : { 16.0f, 12.5f, 13.0f })
    {
        // The size is fixed when the look is built, so each selector gets its own.
        theme::SelectLookAndFeel select(size);
        juce::TextButton button("Hip-Hop Beats");
        button.setSize(180, 30);
        // Comparing floats exactly works here, as 12.5 comes from the list above unchanged. The
        // toggle state stands for an open menu.
        button.setToggleState(size == 12.5f, juce::dontSendNotification);
        paintTextButton(g, select, button, x, 88, false);
        x += 196;
    }

    label(g, "call to action, hovered, and text links", 16, 132);
    CustomLookAndFeel3B filled;
    juce::TextButton save("Save preset");
    save.setSize(120, 30);
    paintTextButton(g, filled, save, 16, 152, false);
    paintTextButton(g, filled, save, 146, 152, true);
    CustomLookAndFeel3 link;
    juce::TextButton manual("Manual");
    manual.setSize(90, 20);
    paintTextButton(g, link, manual, 286, 157, false);
    paintTextButton(g, link, manual, 386, 157, true);

    label(g, "panels: drawPanel 120 x 60 and 5 px; fillRaised", 16, 196);
    theme::drawPanel(g, { 16.5f, 216.5f, 120.0f, 60.0f }, 10.0f);
    theme::drawPanel(g, { 150.5f, 216.5f, 120.0f, 5.0f }, 2.0f);
    const juce::Graphics::ScopedSaveState state(g);
    // fillRaised takes a size but no position, so the origin is moved instead.
    g.setOrigin(290, 216);
    theme::fillRaised(g, theme::Palette::surfaceRaised, 120.0f, 40.0f, 6.0f);
}

void paintKnobs(juce::Graphics& g)
{
    constexpr float pi = juce::MathConstants<float>::pi;
    theme::FlatKnobLookAndFeel knob;
    label(g, "flat knobs: 0, 0.3, 1; bipolar 0.5 and 0.8; a fill colour; disabled; 68 x 40", 16, 8);
    // One knob of the row: its position from 0 to 1 and the three switches that change its look.
    struct Case
    {
        float position;
        bool bipolar, coloured, enabled;
    };
    const Case cases[] = { { 0.0f, false, false, true }, { 0.3f, false, false, true }, { 1.0f, false, false, true },
                           { 0.5f, true, false, true },  { 0.8f, true, false, true },  { 0.6f, false, true, true },
                           { 0.6f, false, false, false } };
    int x = 16;
    for (const auto& c : cases)
    {
        // Carries only the flag, colour and enabled state. The position goes straight to the
        // drawing call, so the slider's own value is never set.
        juce::Slider slider;
        theme::setFlag(slider, theme::flags::bipolar, c.bipolar);
        if (c.coloured)
            slider.setColour(juce::Slider::rotarySliderFillColourId, theme::Palette::fxRowColours[2]);
        slider.setEnabled(c.enabled);
        // JUCE measures these angles clockwise from the top. 1.2 pi to 2.8 pi is a sweep of 288
        // degrees with the gap at the bottom, and position 0.5 gives 2 pi, straight up.
        knob.drawRotarySlider(g, x, 28, 68, 68, c.position, 1.2f * pi, 2.8f * pi, slider);
        x += 80;
    }
    juce::Slider wide;
    knob.drawRotarySlider(g, x, 40, 68, 40, 0.7f, 1.2f * pi, 2.8f * pi, wide);

    label(g, "flat slider at 0.35", 16, 110);
    theme::FlatSliderLookAndFeel flatSlider;
    juce::Slider slider;
    // The slider position is given in pixels, not as a proportion: 16 + 7 + 0.35 * 226 is 102.1.
    // The 226 is the width of 240 less 7 px at each end.
    flatSlider.drawLinearSlider(g, 16, 128, 240, 20, 16.0f + 7.0f + 0.35f * 226.0f, 0.0f, 0.0f,
                                juce::Slider::LinearHorizontal, slider);
}

const SceneRegistration themeScenesRegistration({
    { "theme-menus", 420, 240, paintMenus },
    { "theme-tooltips", 1020, 520, paintTooltips },
    { "theme-buttons", 720, 290, paintButtons },
    { "theme-knobs", 720, 170, paintKnobs },
});
} // namespace
} // namespace quillon::snapshot

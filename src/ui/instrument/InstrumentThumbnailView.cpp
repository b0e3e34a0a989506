/*
 * Draws one tile from its public fields and passes mouse presses on by track index. A press does
 * not change the tile's own selection: the callback's receiver sets the field and repaints. Only
 * the hover is kept by the tile itself, between mouseEnter and mouseExit.
 */
#include "ui/instrument/InstrumentThumbnailView.h"

#include "model/Keys.h"
#include "ui/instrument/InstrumentIcons.h"
#include "ui/instrument/InstrumentThumbnailLayout.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/TopBarIcons.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/LockIcon.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/ClickRules.h"

namespace quillon
{
using theme::Palette;

InstrumentThumbnailView::InstrumentThumbnailView(int track, std::function<void(int)> click,
                                                 std::function<void(int)> rightClick)
    : onRightClick(std::move(rightClick)), index(track), name(defaultPadNames(track)), onClick(std::move(click)),
      sampleIcon(icons::sampleWave), midiIcon(icons::midiMode), lockIcon(theme::lockIconSvg)
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    setTooltip(helpText("inst.cell"));
}

void InstrumentThumbnailView::mouseEnter(const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void InstrumentThumbnailView::mouseExit(const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void InstrumentThumbnailView::mouseDown(const juce::MouseEvent& event)
{
    // The menu press is sorted out first and returns even without a handler, so it can never count
    // as a selecting click.
    if (opensPopupMenu(event))
    {
        if (onRightClick)
            onRightClick(index);
        return;
    }
    if (onClick)
        onClick(index);
}

void InstrumentThumbnailView::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // The half-pixel inset puts the 1 px outline on whole pixels instead of smearing it over two,
    // and keeps it inside the bounds.
    const juce::Rectangle<float> body(0.5f, 0.5f, (float) std::max(w - 1, 0), (float) std::max(h - 1, 0));

    // Selection outranks hover, here and in the text colour below, so a selected tile looks the
    // same under the mouse.
    g.setColour(selected ? Palette::accent : hovered ? Palette::surfaceRaised : Palette::surface);
    g.fillRoundedRectangle(body, 4.0f);
    if (! selected)
    {
        g.setColour(Palette::outline);
        g.drawRoundedRectangle(body, 4.0f, 1.0f);
    }
    // The translucent tint goes over the body but before icons and name, which stay at full
    // strength. A selected tile is already filled with the accent, so it is tinted with the text
    // colour instead.
    if (midiNoteHeld)
    {
        g.setColour(selected ? Palette::textOnAccent.withAlpha((juce::uint8) 0x2e)
                             : Palette::accent.withAlpha((juce::uint8) 0x38));
        g.fillRoundedRectangle(body, 4.0f);
    }

    const auto text = selected ? Palette::textOnAccent : hovered ? Palette::textPrimary : Palette::textSecondary;
    // The lock state takes part in the layout: a locked tile gives up 16 px of its name box, and a
    // longer name is cut with an ellipsis.
    const auto boxes = InstrumentThumbnailBoxes::forTile(w, h, locked);
    (midiRouted ? midiIcon : sampleIcon).draw(g, selected ? Palette::textOnAccent : Palette::textMuted, boxes.typeIcon);
    if (locked)
        lockIcon.draw(g, text, boxes.lockIcon);

    g.setColour(text);
    g.setFont(selected ? theme::Fonts::semiBold(12.0f, 0.04f) : theme::Fonts::regular(12.0f, 0.04f));
    g.drawText(name, boxes.name, juce::Justification::centredLeft, true);
}
} // namespace quillon

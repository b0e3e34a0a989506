/*
 * Shows one track of the kit and reports clicks on its two buttons. The panel pushes state in
 * through show(), which repaints just on a change, and hears back through onLock and onReroll; the
 * row changes no kit state itself. The lock state is kept in the button's toggle state, which
 * paint() and show() both read. Text and buttons share the width by buttonsWidth, so paint() and
 * resized() have to agree on it.
 */
#include "ui/instrument/kit/DrumKitTrackRow.h"

#include <algorithm>

#include "model/Keys.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/LockIcon.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
namespace
{
// The macro joins string literals at compile time, so the path data passed in must be a literal
// too.
#define QUILLON_REROLL_PATH(d)                                                                                \
    "<path d=\"" d "\" stroke=\"currentColor\" fill=\"none\" stroke-width=\"1.75\" stroke-linecap=\"round\" " \
    "stroke-linejoin=\"round\"/>"
const char* const rerollIcon = QUILLON_REROLL_PATH("M20 11a8 8 0 0 0-14.6-4.5L4 8") QUILLON_REROLL_PATH("M4 3v5h5")
    QUILLON_REROLL_PATH("M4 13a8 8 0 0 0 14.6 4.5L20 16") QUILLON_REROLL_PATH("M20 21v-5h-5");
#undef QUILLON_REROLL_PATH

// Two 24 wide buttons and the gap of 4 between them take 52; the other 2 keep the text off the
// lock. Changing the sizes in resized() means changing this.
constexpr int buttonsWidth = 54;
constexpr int maxNameWidth = 62;
} // namespace

DrumKitView::TrackRow::TrackRow(int trackIndex)
    : track(trackIndex), lockButton("Lock", theme::lockIconSvg), rerollButton("Re-roll", rerollIcon)
{
    lockButton.iconSize = 13.0f;
    lockButton.showsOnState = true;
    lockButton.setTooltip(helpText("kits.lock"));
    // The callback is tested at click time because the panel sets it after the row is built.
    lockButton.onClick = [this] {
        if (onLock)
            onLock();
    };
    addAndMakeVisible(lockButton);

    rerollButton.iconSize = 14.0f;
    rerollButton.setTooltip(helpText("kits.reroll"));
    rerollButton.onClick = [this] {
        if (onReroll)
            onReroll();
    };
    addAndMakeVisible(rerollButton);
}

bool DrumKitView::TrackRow::show(const juce::String& name, bool isMissing, bool locked)
{
    if (name == soundName && isMissing == missing && locked == lockButton.getToggleState())
        return false;
    soundName = name;
    missing = isMissing;
    // Without dontSendNotification this would run onClick, and a mere refresh would flip the lock
    // back through onLock.
    lockButton.setToggleState(locked, juce::dontSendNotification);
    lockButton.setTooltip(helpText(locked ? "kits.lock.on" : "kits.lock"));
    setTooltip(missing ? name + " not found" : juce::String());
    repaint();
    return true;
}

// Never negative: a width of 342 leaves 288 for text, a width of 40 leaves 0.
int DrumKitView::TrackRow::textWidth() const { return std::max(getWidth(), buttonsWidth) - buttonsWidth; }

int DrumKitView::TrackRow::nameWidth() const { return std::min(textWidth(), maxNameWidth); }

void DrumKitView::TrackRow::paint(juce::Graphics& g)
{
    const int a = textWidth(), n = nameWidth(), h = getHeight();
    if (a <= 0)
        return;

    g.setFont(theme::Fonts::regular(12.0f));
    g.setColour(theme::Palette::textSecondary);
    g.drawText(defaultPadNames(track), 0, 0, n, h, juce::Justification::centredLeft, true);

    g.setFont(theme::Fonts::regular(13.0f));
    if (soundName.isEmpty())
    {
        g.setColour(theme::Palette::textMuted);
        g.drawText("No sample", n, 0, a - n, h, juce::Justification::centredLeft, true);
        return;
    }
    if (missing)
        g.setColour(theme::Palette::warning);
    else
        g.setColour(lockButton.getToggleState() ? theme::Palette::textSecondary : theme::Palette::textPrimary);
    g.drawText(missing ? soundName + " (not found)" : soundName, n, 0, a - n, h, juce::Justification::centredLeft,
               true);
}

void DrumKitView::TrackRow::resized()
{
    const int w = getWidth(), h = std::max(0, getHeight() - 2);
    // On a narrow row the re-roll button gets its space first: at width 20 it takes all 20,
    // lockRight is -4 and the lock's width is clamped to 0.
    const int rerollWidth = std::min(24, w);
    rerollButton.setBounds(w - rerollWidth, 1, rerollWidth, h);
    const int lockRight = w - rerollWidth - 4;
    const int lockWidth = std::clamp(lockRight, 0, 24);
    lockButton.setBounds(lockRight - lockWidth, 1, lockWidth, h);
}
} // namespace quillon

/*
 * Draws one pad and turns presses, drags and drops on it into delegate calls. The mark setters and
 * the hover tracking write plain fields and ask for a repaint when a value changes; paint then
 * reads those fields and decides which mark wins. Hit tests, tooltip and drawing share the same
 * name and badge rectangles, so they have to change together. A rename runs from beginRename to
 * _endRename, which hands the text to the callback on a later turn of the message loop.
 */
#include "ui/beateditor/BeatThumbnailViewV2.h"

#include <cmath>

#include "model/PadEdits.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/MakeIcon.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/theme/LockIcon.h"
#include "ui/shell/theme/PanelDrawing.h"
#include "ui/shell/widgets/ClickRules.h"

namespace quillon
{
namespace
{
// Pixels the pointer must travel from the press before a drag starts. The distance is cut to a
// whole number first: a move of (9, 9) is 12.7, counts as 12 and starts nothing, while (10, 9) is
// 13.4 and does.
constexpr int dragThreshold = 13;

int textWidth(const juce::Font& font, const juce::String& text)
{
    return juce::roundToInt(font.getStringWidthFloat(text));
}

// Writes the field only when the value differs and reports that, which lets callers skip the
// repaint for a value already held.
template <typename T>
bool update(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
} // namespace

BeatThumbnailViewV2::BeatThumbnailViewV2(int padIndex, BeatThumbnailViewV2Delegate* padDelegate)
    : index(padIndex), delegate(padDelegate)
{
    theme::makeIcon(lockIcon, theme::lockIconSvg);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    // Entering the pad's body leaves hoverPart at 0 and so repaints nothing by itself. This
    // setting brings the repaint that the hover outline and the unlocked lock icon need, as paint
    // reads both from isMouseOver.
    setRepaintsOnMouseActivity(true);
    refreshTooltip();
}

BeatThumbnailViewV2::~BeatThumbnailViewV2() = default;

juce::Rectangle<int> BeatThumbnailViewV2::getNameArea() const
{
    // Measured in the font paint uses for the number, so the name area allows for "16" as well as
    // "1".
    return padstrip::nameArea(textWidth(theme::Fonts::bold(17.0f), juce::String(index + 1)), getWidth());
}

juce::Rectangle<int> BeatThumbnailViewV2::getBadgeArea() const
{
    return padstrip::badgeArea(textWidth(theme::Fonts::semiBold(12.0f), noteText), getHeight());
}

int BeatThumbnailViewV2::partAt(juce::Point<int> p) const
{
    // The lock zone is tested before the badge zone, in the same order as in mouseDown, so the
    // highlight and tooltip match what a press would do.
    if (padstrip::isInLockZone(p, getWidth(), getHeight()))
        return 2;
    if (isMidiMode && padstrip::isInBadgeZone(p, getBadgeArea()))
        return 1;
    return 0;
}

void BeatThumbnailViewV2::refreshTooltip()
{
    if (hoverPart == 2)
    {
        setTooltip(helpText(isLocked ? "pad.lock.on" : "pad.lock"));
        return;
    }
    if (hoverPart == 1)
    {
        setTooltip(helpText("pad.note"));
        return;
    }
    auto text = helpText("pad.body");
    // The full name heads the tooltip only when it is wider than its area, which is when paint
    // shortens it with an ellipsis: a 90 px name in a 60 px area, for example.
    if (name.isNotEmpty() && theme::Fonts::semiBold(13.0f).getStringWidthFloat(name) > (float) getNameArea().getWidth())
        text = name + "\n" + text;
    setTooltip(text);
}

void BeatThumbnailViewV2::setHoverPart(int part)
{
    // Moves within one part stop here, so the tooltip and the repaint cost nothing until the
    // pointer crosses into another part.
    if (! update(hoverPart, part))
        return;
    refreshTooltip();
    repaint();
}

//==================================================================================================
void BeatThumbnailViewV2::mouseMove(const juce::MouseEvent& event) { setHoverPart(partAt(event.getPosition())); }

// Leaving counts as being over the body, which clears the lock or badge highlight.
void BeatThumbnailViewV2::mouseExit(const juce::MouseEvent&) { setHoverPart(0); }

void BeatThumbnailViewV2::mouseDown(const juce::MouseEvent& event)
{
    mouseDownPosition = event.getPosition();
    isDragging = false;
    if (delegate == nullptr)
        return;

    // The popup test comes first, so a context press over the lock or the badge opens the menu and
    // toggles or learns nothing.
    if (opensPopupMenu(event))
        delegate->onDidRightClickThumbnail(index, event.getPosition());
    else if (padstrip::isInLockZone(event.getPosition(), getWidth(), getHeight()))
        delegate->onDidToggleThumbnailLock(index);
    else if (isMidiMode && padstrip::isInBadgeZone(event.getPosition(), getBadgeArea()))
        delegate->onDidClickThumbnailNote(index);
    else
        delegate->onDidClickThumbnail(index);
}

void BeatThumbnailViewV2::mouseDrag(const juce::MouseEvent& event)
{
    // isDragging limits each press to one drag start; the next mouseDown clears it.
    if (isDragging || (int) event.getPosition().getDistanceFrom(mouseDownPosition) < dragThreshold)
        return;
    isDragging = true;
    if (delegate != nullptr)
        delegate->onDidStartDraggingThumbnail(index);
}

//==================================================================================================
void BeatThumbnailViewV2::paint(juce::Graphics& g)
{
    using theme::Palette;
    const bool light = theme::lightThemeApplied();
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    // The half-pixel inset puts a 1 px outline on whole pixels: at width 60 the path runs from 0.5
    // to 59.5, and the stroke covers 0 to 1 and 59 to 60.
    const juce::Rectangle<float> r(0.5f, 0.5f, w - 1.0f, h - 1.0f);
    const bool blinking = isQueued && isQueueBlink;

    // An empty pad looks sunken, with a darker fill and a shadow that fades out below its top
    // edge. Only a pad with content is raised and takes the selected tint; an empty selected pad
    // shows its state by outline and number.
    if (isEmpty)
    {
        g.setColour(Palette::panel.interpolatedWith(juce::Colours::black, light ? 0.055f : 0.16f));
        g.fillRoundedRectangle(r, 6.0f);
        g.setGradientFill(
            juce::ColourGradient::vertical(juce::Colours::black.withAlpha((juce::uint8)(light ? 0x1A : 0x47)), 1.5f,
                                           juce::Colours::transparentBlack, 6.5f));
        g.drawRoundedRectangle(1.5f, 1.5f, w - 3.0f, h - 3.0f, 5.0f, 1.5f);
    }
    else
    {
        const auto base =
            isSelected ? Palette::surface.interpolatedWith(Palette::accent, light ? 0.10f : 0.07f) : Palette::surface;
        theme::fillRaised(g, base, w - 1.0f, h - 1.0f, 6.0f);
    }

    if (isDropTarget)
    {
        g.setColour(Palette::surfaceRaised);
        g.fillRoundedRectangle(r, 6.0f);
    }
    // Drawn after the drop highlight, so the blink lies on top when both apply.
    if (blinking)
    {
        g.setColour(Palette::accentSoft);
        g.fillRoundedRectangle(r, 6.0f);
    }

    if (blinking || isSelected)
    {
        g.setColour(Palette::accent);
        g.drawRoundedRectangle(1.0f, 1.0f, w - 2.0f, h - 2.0f, 6.0f, 2.0f);
    }
    else
    {
        // A queued pad keeps a thin accent line between blinks, so it stays marked in both phases.
        // Hover and drop target come after it.
        g.setColour(isQueued                            ? Palette::accent
                    : isMouseOver(true) || isDropTarget ? Palette::textMuted
                                                        : Palette::outline);
        g.drawRoundedRectangle(r, 6.0f, 1.0f);
    }

    g.setFont(theme::Fonts::bold(17.0f));
    g.setColour(blinking                 ? Palette::accentText
                : isSelected || isQueued ? Palette::accent
                : isEmpty                ? Palette::textMuted
                                         : Palette::textPrimary);
    g.drawText(juce::String(index + 1), juce::Rectangle<float>(9.0f, 5.0f, w - 18.0f, 20.0f),
               juce::Justification::centredLeft, false);

    if (isQueued && queueCountdown > 0)
    {
        // The countdown takes half the pad's height, up to 30: a 48 px pad gets 24, an 80 px pad
        // gets 30.
        g.setFont(theme::Fonts::bold(std::min(h * 0.5f, 30.0f)));
        g.setColour(blinking ? Palette::accentText : Palette::accent);
        g.drawText(juce::String(queueCountdown), getLocalBounds(), juce::Justification::centred, false);
    }

    // The name is left out while the editor is open, since the editor covers the same place.
    if (name.isNotEmpty() && renameEditor == nullptr)
    {
        g.setFont(theme::Fonts::semiBold(13.0f));
        g.setColour(isEmpty ? Palette::textMuted : Palette::textSecondary);
        g.drawText(name, getNameArea(), juce::Justification::centredLeft, true);
    }

    if (isMidiMode)
    {
        const auto badge = getBadgeArea().toFloat();
        // A pad waiting to learn its note outranks hover, and hover outranks the empty look.
        g.setColour(isNoteLearnTarget ? Palette::accent
                    : hoverPart == 1  ? Palette::outline
                    : isEmpty         ? Palette::surface
                                      : Palette::surfaceRaised);
        g.fillRoundedRectangle(badge, 3.0f);
        g.setFont(theme::Fonts::semiBold(12.0f));
        g.setColour(isNoteLearnTarget ? Palette::textOnAccent
                    : hoverPart == 1  ? Palette::textPrimary
                                      : Palette::textSecondary);
        g.drawText(noteText, badge, juce::Justification::centred, false);
    }

    if (hoverPart == 2)
    {
        g.setColour(Palette::surfaceRaised);
        // This 18 px square leaves a 2 px margin around the 14 px icon drawn below; move the two
        // together.
        g.fillRoundedRectangle(w - 26.0f, h - 24.0f, 18.0f, 18.0f, 3.0f);
    }
    const bool hovered = isMouseOver(true);
    if (lockIcon != nullptr && (isLocked || hovered))
    {
        const auto wanted = isLocked ? Palette::textPrimary : Palette::textMuted;
        if (wanted != lockIconColour)
        {
            // replaceColour finds the old colour by matching it, so lockIconColour must name the
            // colour the drawing has now. Changing one without the other would leave the icon
            // stuck in its old colour.
            lockIcon->replaceColour(lockIconColour, wanted);
            lockIconColour = wanted;
        }
        lockIcon->drawWithin(g, { w - 24.0f, h - 22.0f, 14.0f, 14.0f }, juce::RectanglePlacement::centred, 1.0f);
    }
}

//==================================================================================================
bool BeatThumbnailViewV2::acceptsDrop(const SourceDetails& details) const
{
    const int source = padstrip::padFromDragDescription(details.description);
    const auto* pad = dynamic_cast<const BeatThumbnailViewV2*>(details.sourceComponent.get());
    // The text must agree with the source view's own index, and a shared delegate is what marks a
    // pad of the same strip. Text "3" from pad 3 is taken by pad 5 and refused by pad 3 itself. A
    // source view that is gone gives null and is refused.
    return source >= 0 && source != index && pad != nullptr && pad->index == source && pad->delegate == delegate;
}

bool BeatThumbnailViewV2::isInterestedInDragSource(const SourceDetails& details) { return acceptsDrop(details); }

void BeatThumbnailViewV2::itemDragEnter(const SourceDetails&)
{
    isDropTarget = true;
    repaint();
}

void BeatThumbnailViewV2::itemDragExit(const SourceDetails&)
{
    isDropTarget = false;
    repaint();
}

void BeatThumbnailViewV2::itemDropped(const SourceDetails& details)
{
    isDropTarget = false;
    repaint();
    // Tested again because the source view is held weakly and may have gone since the drag
    // entered.
    if (acceptsDrop(details) && delegate != nullptr)
        delegate->onDidDropBeat(padstrip::padFromDragDescription(details.description), index);
}

//==================================================================================================
void BeatThumbnailViewV2::beginRename(std::function<void(const juce::String&)> callback)
{
    // A rename still open is dropped without its callback being called: the new callback replaces
    // it and its editor is destroyed.
    onRename = std::move(callback);
    renameEditor.reset();
    isEndingRename = false;

    using theme::Palette;
    renameEditor = std::make_unique<juce::TextEditor>("padName");
    auto& editor = *renameEditor;
    editor.setFont(theme::Fonts::semiBold(13.0f));
    editor.setColour(juce::TextEditor::backgroundColourId, Palette::surface);
    editor.setColour(juce::TextEditor::textColourId, Palette::textPrimary);
    editor.setColour(juce::TextEditor::outlineColourId, Palette::outline);
    editor.setColour(juce::TextEditor::focusedOutlineColourId, Palette::accent);
    editor.setIndents(4, 1);
    editor.setInputRestrictions(padedits::maxNameLength);
    editor.setTextToShowWhenEmpty("Name", Palette::textMuted);
    editor.setText(name, false);
    editor.selectAll();
    editor.onReturnKey = [this] { _endRename(true); };
    editor.onEscapeKey = [this] { _endRename(false); };
    // Losing the focus commits like Return; only Escape throws the text away.
    editor.onFocusLost = [this] { _endRename(true); };

    const auto area = getNameArea();
    addAndMakeVisible(editor);
    // Starting 4 px left of the name area makes up for the editor's 4 px indent, so the text stays
    // close to where paint shows it.
    editor.setBounds(area.getX() - 4, 5, area.getWidth() + 4, 19);
    editor.grabKeyboardFocus();
    repaint();
}

void BeatThumbnailViewV2::_endRename(bool commit)
{
    // Only the first end counts. Without this, the focus loss that can follow Escape would commit
    // the text that was just discarded.
    if (renameEditor == nullptr || isEndingRename)
        return;
    isEndingRename = true;
    // Text and callback are taken now, because the editor is destroyed before the callback runs.
    const auto text = renameEditor->getText();
    auto callback = std::move(onRename);
    onRename = nullptr;
    // The editor is still inside its own key or focus handler: it goes on the next turn.
    juce::MessageManager::callAsync(
        [safe = juce::Component::SafePointer<BeatThumbnailViewV2>(this), commit, text, callback = std::move(callback)] {
            if (safe == nullptr)
                return;
            safe->renameEditor.reset();
            safe->isEndingRename = false;
            safe->repaint();
            if (commit && callback)
                callback(text);
        });
}

//==================================================================================================
template <typename T>
bool BeatThumbnailViewV2::changeMark(T& field, const T& value, bool tooltipShowsIt)
{
    if (! update(field, value))
        return false;
    if (tooltipShowsIt)
        refreshTooltip();
    repaint();
    return true;
}

// Lock and name pass true because the tooltip depends on them: the lock state picks its help text,
// and a long name is shown in it. The other marks only need the repaint.
bool BeatThumbnailViewV2::setSelected(bool on) { return changeMark(isSelected, on, false); }
bool BeatThumbnailViewV2::setEmpty(bool on) { return changeMark(isEmpty, on, false); }
bool BeatThumbnailViewV2::setLocked(bool on) { return changeMark(isLocked, on, true); }
bool BeatThumbnailViewV2::setMidiMode(bool on) { return changeMark(isMidiMode, on, false); }
bool BeatThumbnailViewV2::setNoteLearnTarget(bool on) { return changeMark(isNoteLearnTarget, on, false); }
bool BeatThumbnailViewV2::setNoteText(const juce::String& text) { return changeMark(noteText, text, false); }
bool BeatThumbnailViewV2::setPadName(const juce::String& text) { return changeMark(name, text, true); }

bool BeatThumbnailViewV2::setQueuedMark(const padstrip::QueuedMark& mark)
{
    // The three fields are compared as one mark, so a tick that changes both blink and countdown
    // costs one repaint.
    const padstrip::QueuedMark current { isQueued, isQueueBlink, queueCountdown };
    if (current == mark)
        return false;
    isQueued = mark.queued;
    isQueueBlink = mark.blink;
    queueCountdown = mark.countdown;
    repaint();
    return true;
}
} // namespace quillon

/*
 * Acts on the press: a pop-up click calls onRightClick, any other press passes its modifiers to
 * onClickWithModifiers.
 */
#include "ui/beateditor/TrackNameButton.h"

#include "ui/shell/widgets/ClickRules.h"

namespace quillon
{
void TrackNameButton::mouseDown(const juce::MouseEvent& event)
{
    if (opensPopupMenu(event))
    {
        if (onRightClick)
            onRightClick();
    }
    else if (onClickWithModifiers)
        onClickWithModifiers(event.mods);
}
} // namespace quillon

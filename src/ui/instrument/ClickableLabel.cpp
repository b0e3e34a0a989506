/*
 * Fires onClick on the press, not the release; an empty callback is skipped.
 */
#include "ui/instrument/ClickableLabel.h"

namespace quillon
{
void ClickableLabel::mouseDown(const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}
} // namespace quillon

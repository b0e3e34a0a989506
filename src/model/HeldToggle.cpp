/*
 * Sets or clears one bit of a held mask in the project state and then notifies the service, even
 * if the mask stayed the same.
 */
#include "model/HeldToggle.h"

#include "model/ProjectStateService.h"

namespace quillon
{
void toggleHeld(ProjectStateService& service, const juce::Identifier& heldKey, int index, int count, bool held)
{
    // Masks are positive ints: no more than 31 items.
    if (index < 0 || index >= count || index > 30)
        return;

    auto projectState = service.getProjectState();
    const int mask = projectState.getProperty(heldKey, 0);
    const int bit = 1 << index;
    // With mask 5, releasing item 2 clears bit 4 and leaves 1; releasing item 0 as well leaves 0,
    // which removes the property.
    const int changed = held ? (mask | bit) : (mask & ~bit);
    if (changed != 0)
        projectState.setProperty(heldKey, changed, nullptr);
    else
        projectState.removeProperty(heldKey, nullptr);
    service.notifyHeldChanged();
}
} // namespace quillon

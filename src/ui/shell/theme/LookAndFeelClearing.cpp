#include "ui/shell/theme/LookAndFeelClearing.h"

namespace quillon::theme
{
void clearLookAndFeelRecursively(juce::Component& component)
{
    // Setting none where none is set changes nothing and sends no notification.
    component.setLookAndFeel(nullptr);
    for (int i = 0; i < component.getNumChildComponents(); ++i)
        if (auto* child = component.getChildComponent(i))
            clearLookAndFeelRecursively(*child);
}
} // namespace quillon::theme

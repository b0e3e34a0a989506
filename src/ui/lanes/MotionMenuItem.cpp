#include "ui/lanes/MotionMenuItem.h"

namespace quillon
{
MotionMenuItem::MotionMenuItem(const juce::String& itemText, std::function<void(bool)> highlightCallback)
    : juce::PopupMenu::CustomComponent(true), text(itemText), onHighlight(std::move(highlightCallback))
{
}

MotionMenuItem::~MotionMenuItem() = default;

void MotionMenuItem::paint(juce::Graphics& g)
{
    const bool highlighted = isItemHighlighted();
    if (highlighted != lastHighlighted)
    {
        lastHighlighted = highlighted;
        // Posted, so the receiver may change what the menu shows without re-entering this paint.
        if (onHighlight)
            juce::MessageManager::callAsync([callback = onHighlight, highlighted] { callback(highlighted); });
    }

    const auto* menuItem = getItem();
    const bool active = menuItem == nullptr || menuItem->isEnabled;
    getLookAndFeel().drawPopupMenuItem(g, getLocalBounds(), false, active, highlighted, false, false, text, {},
                                       nullptr, nullptr);
}

void MotionMenuItem::getIdealSize(int& width, int& height)
{
    // A standard item height of 0 lets the look-and-feel size the item as it sizes a plain one.
    getLookAndFeel().getIdealPopupMenuItemSize(text, false, 0, width, height);
}
} // namespace quillon

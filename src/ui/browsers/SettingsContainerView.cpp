/*
 * Lays the card out and draws around it. resized() centres the card, paint() fills the backdrop
 * and then draws the shadow at the card's bounds, and mouseDown() tests those same bounds to tell
 * a press on the card from one beside it. A null card is allowed throughout.
 */
#include "ui/browsers/SettingsContainerView.h"

#include "ui/shell/theme/Palette.h"

namespace quillon
{
SettingsContainerView::SettingsContainerView(std::unique_ptr<AboutComponent> card) : about(std::move(card))
{
    setOpaque(false);
    // Fixed at construction from the theme applied then: 0x33 is 20 % opacity, 0x80 about 50 %.
    const auto alpha = (juce::uint8)(theme::lightThemeApplied() ? 0x33 : 0x80);
    shadow.shadow = juce::DropShadow(juce::Colours::black.withAlpha(alpha), 20, { 0, 7 });
    if (about != nullptr)
        addAndMakeVisible(*about);
}

SettingsContainerView::~SettingsContainerView() = default;

juce::Rectangle<int> SettingsContainerView::cardBounds(int width, int height)
{
    return { width / 2 - AboutComponent::cardWidth / 2, height / 2 - AboutComponent::cardHeight / 2,
             AboutComponent::cardWidth, AboutComponent::cardHeight };
}

void SettingsContainerView::mouseDown(const juce::MouseEvent& event)
{
    // Converted to this component's coordinates, the ones the card's bounds are in.
    if (about != nullptr && about->getBounds().contains(event.getEventRelativeTo(this).getPosition()))
        return;
    if (auto* parent = getParentComponent())
        parent->removeChildComponent(this);
}

void SettingsContainerView::paint(juce::Graphics& g)
{
    g.fillAll(theme::Palette::windowBackground.withAlpha((juce::uint8) 0x99));
    if (about != nullptr && ! about->getBounds().isEmpty())
        shadow.draw(g, about->getBounds().toFloat(), 10.0f);
}

void SettingsContainerView::resized()
{
    if (about != nullptr)
        about->setBounds(cardBounds(getWidth(), getHeight()));
}
} // namespace quillon

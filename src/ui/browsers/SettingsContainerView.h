#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/browsers/AboutComponent.h"
#include "ui/shell/theme/CachedShadow.h"

namespace quillon
{
// The settings overlay over the whole root view: it dims the view, centres the card with its
// shadow, and takes itself off its parent on a press outside the card. Its owner keeps it until
// the next opening.
class SettingsContainerView : public juce::Component
{
public:
    explicit SettingsContainerView(std::unique_ptr<AboutComponent> card);
    ~SettingsContainerView() override;

    // The card's place for a container of this size: centred, at its own size.
    static juce::Rectangle<int> cardBounds(int width, int height);

    theme::CachedShadow shadow;
    std::unique_ptr<AboutComponent> about;

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;
};
} // namespace quillon

/*
 * Hands the preset panel to the popup backdrop and gives it back under its own type by an
 * unchecked downcast.
 */
#include "ui/browsers/PresetBrowserContainerView.h"

#include "ui/browsers/PresetBrowserComponent.h"

namespace quillon
{
void PresetBrowserContainerView::setContent(std::unique_ptr<PresetBrowserComponent> content)
{
    setPanel(std::move(content));
}

PresetBrowserComponent* PresetBrowserContainerView::getContent() const noexcept
{
    return static_cast<PresetBrowserComponent*>(getPanel());
}
} // namespace quillon

#include "ui/browsers/PresetBrowserContainerView.h"

#include "ui/browsers/PresetBrowserComponent.h"

namespace quillon
{
void PresetBrowserContainerView::setContent(std::unique_ptr<PresetBrowserComponent> panel)
{
    setPanel(std::move(panel));
}

PresetBrowserComponent* PresetBrowserContainerView::getContent() const noexcept
{
    return static_cast<PresetBrowserComponent*>(getPanel());
}
} // namespace quillon

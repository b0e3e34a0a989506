#pragma once

#include "ui/browsers/PopupBackdrop.h"

namespace quillon
{
class PresetBrowserComponent;

// The preset popup's backdrop: the panel sits at `contentBounds` below the preset selector.
class PresetBrowserContainerView : public PopupBackdrop
{
public:
    using PopupBackdrop::PopupBackdrop;

    void setContent(std::unique_ptr<PresetBrowserComponent> panel);
    PresetBrowserComponent* getContent() const noexcept;
};
} // namespace quillon

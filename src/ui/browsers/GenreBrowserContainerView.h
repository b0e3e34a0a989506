#pragma once

#include "ui/browsers/GenreBrowserComponentDelegate.h"
#include "ui/browsers/PopupBackdrop.h"

namespace quillon
{
class GenreBrowserComponent;
class ProjectStateService;

// The genre popup's backdrop: the panel sits at `contentBounds` above the genre button, and the
// popup closes when a genre is chosen.
class GenreBrowserContainerView : public PopupBackdrop,
                                  public GenreBrowserComponentDelegate
{
public:
    GenreBrowserContainerView(ProjectStateService& projectState, juce::Rectangle<int> contentBounds,
                              std::function<void()> onClose);

    // Rows times row height plus the panel's margins.
    static constexpr int contentHeight = 4 * 19 + 26;

    void setContent(std::unique_ptr<GenreBrowserComponent> panel);
    GenreBrowserComponent* getContent() const noexcept;

    void onDidSelectGenre(const juce::String& genre) override;

    ProjectStateService& projectState;
};
} // namespace quillon

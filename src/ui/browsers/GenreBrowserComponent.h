#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/browsers/GenreBrowserComponentDelegate.h"
#include "ui/browsers/HoverableListBox.h"
#include "ui/browsers/PresetListBoxModel.h"

namespace quillon
{
class ProjectStateService;

// The genre popup's panel: one list of the genres the generator offers. A click makes the genre
// the selected prompt's and tells the delegate.
class GenreBrowserComponent : public juce::Component
{
public:
    GenreBrowserComponent(ProjectStateService& projectState, GenreBrowserComponentDelegate* delegate);
    ~GenreBrowserComponent() override;

    static constexpr int rowHeight = 19;

    void onGenreClicked(const juce::String& genre, int row);
    void resized() override;

    ProjectStateService& projectState;
    std::unique_ptr<PresetListBoxModel> namesModel;
    HoverableListBox list;
    GenreBrowserComponentDelegate* delegate;

private:
    JUCE_DECLARE_NON_COPYABLE(GenreBrowserComponent)
};
} // namespace quillon

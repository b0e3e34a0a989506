#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/browsers/CategoryListBoxModel.h"
#include "ui/browsers/HoverableListBox.h"
#include "ui/browsers/PresetListBoxModel.h"
#include "ui/shell/theme/FlatButtonLookAndFeel.h"

namespace quillon
{
class PresetService;

// The preset popup's panel: the Factory and User categories, the names of the shown one and
// DELETE for a user preset. A click on a name loads it and leaves the popup open.
class PresetBrowserComponent : public juce::Component
{
public:
    explicit PresetBrowserComponent(PresetService& service);
    ~PresetBrowserComponent() override;

    static constexpr int namesRowHeight = 19;
    static constexpr int categoriesRowHeight = 22;

    // Lists the user presets again, keeping the category.
    void reloadUserPresets();
    void _selectCurrentPreset();
    // Asks before moving the selected user preset to the trash.
    void _confirmDelete();

    void onCategoryClicked(int row);
    void onPresetClicked(const juce::String& name, int row);

    void resized() override;

    PresetService& service;
    juce::String nameTooltip;
    juce::StringArray categories;
    juce::StringArray names;
    std::unique_ptr<CategoryListBoxModel> categoryModel;
    HoverableListBox categoryList;
    std::unique_ptr<PresetListBoxModel> namesModel;
    HoverableListBox namesList;
    int category = 0;
    theme::FlatButtonLookAndFeel buttonLook;
    juce::TextButton deleteButton { "DELETE" };

private:
    void showNames(const juce::StringArray& newNames);
    void updateDeleteButton();
    void deleteConfirmed(const juce::String& name, int row);

    JUCE_DECLARE_NON_COPYABLE(PresetBrowserComponent)
};
} // namespace quillon

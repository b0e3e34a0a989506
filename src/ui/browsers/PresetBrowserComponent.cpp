/*
 * Shows categories beside the preset names of the chosen one and loads a preset on a click. The
 * field `category` decides what the names list holds, and each change of names is followed by
 * selecting the current preset, which also updates the delete button. Deletion passes through a
 * confirm box that answers later. The lists borrow their models, so models are swapped and
 * released in a set order.
 */
#include "ui/browsers/PresetBrowserComponent.h"

#include "model/PresetService.h"
#include "ui/browsers/PresetBrowserLists.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/ConfirmBoxPresenter.h"

namespace quillon
{
PresetBrowserComponent::PresetBrowserComponent(PresetService& presets)
    : service(presets), nameTooltip(helpText("presets.row")), categories(presetbrowser::categoryNames())
{
    // Set before the lists are filled, because the selected category row and the first names both
    // come from it.
    category = presetbrowser::categoryOfCurrentPreset(service);

    categoryModel = std::make_unique<CategoryListBoxModel>(
        categories, [this](const juce::String&, int row) { onCategoryClicked(row); });
    categoryModel->rowTooltip = helpText("presets.category");
    categoryModel->hoverBox = &categoryList;
    categoryList.setModel(categoryModel.get());
    categoryList.setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    categoryList.setRowHeight(categoriesRowHeight);
    categoryList.updateContent();
    categoryList.selectRow(category, true);
    addAndMakeVisible(categoryList);

    namesList.setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    namesList.setRowHeight(namesRowHeight);
    addAndMakeVisible(namesList);
    showNames(presetbrowser::namesOf(service, category));

    deleteButton.setLookAndFeel(&buttonLook);
    deleteButton.setTooltip(helpText("presets.delete"));
    deleteButton.onClick = [this] { _confirmDelete(); };
    addAndMakeVisible(deleteButton);

    // Comes last, as it looks for the current preset in the names just shown and sets the delete
    // button's state.
    _selectCurrentPreset();
}

PresetBrowserComponent::~PresetBrowserComponent()
{
    // The button lets go of buttonLook before the members are destroyed.
    deleteButton.setLookAndFeel(nullptr);
    // The lists must not paint through models that go first.
    categoryList.setModel(nullptr);
    namesList.setModel(nullptr);
}

void PresetBrowserComponent::showNames(const juce::StringArray& newNames)
{
    names = newNames;
    auto model = std::make_unique<PresetListBoxModel>(
        names, [this](const juce::String& name, int row) { onPresetClicked(name, row); });
    model->rowTooltip = nameTooltip;
    model->hoverBox = &namesList;
    // The list moves to the new model before the assignment below frees the old one; the other way
    // round it would hold a dangling pointer for a moment.
    namesList.setModel(model.get());
    namesModel = std::move(model);
    namesList.updateContent();
}

// Fills the list with user presets whatever `category` says, so a caller showing another category
// must call showNames again afterwards, as onCategoryClicked does.
void PresetBrowserComponent::reloadUserPresets()
{
    showNames(service.getUserPresetNames());
    _selectCurrentPreset();
}

void PresetBrowserComponent::_selectCurrentPreset()
{
    const int row = presetbrowser::rowOfCurrentPreset(service, category, names);
    // A negative row means that the current preset is not in this list; an older selection must
    // not remain then.
    if (row >= 0)
        namesList.selectRow(row, true);
    else
        namesList.deselectAllRows();
    // The button depends on the selected row, so it is updated after the selection.
    updateDeleteButton();
}

void PresetBrowserComponent::updateDeleteButton()
{
    deleteButton.setEnabled(presetbrowser::canDelete(category, namesList.getSelectedRow(), names.size()));
}

void PresetBrowserComponent::onCategoryClicked(int row)
{
    reloadUserPresets();
    categoryList.selectRow(row, true);
    // _selectCurrentPreset reads this field, so it must match the names shown before that call.
    category = row;
    showNames(presetbrowser::namesOf(service, category));
    _selectCurrentPreset();
}

// The row is selected only once the preset has loaded. If loading fails, the selection is not
// moved here, and the user category is listed afresh.
void PresetBrowserComponent::onPresetClicked(const juce::String& name, int row)
{
    if (! presetbrowser::loadListedPreset(service, category, name, row))
    {
        // The file went away since the list was made: show what is there now.
        if (category == presetbrowser::user)
            reloadUserPresets();
        return;
    }
    namesList.selectRow(row, true);
    updateDeleteButton();
}

void PresetBrowserComponent::_confirmDelete()
{
    const int row = namesList.getSelectedRow();
    if (category != presetbrowser::user || row < 0 || row >= names.size())
        return;
    // Copied, because the names may be replaced while the box is open.
    const auto name = names[row];
    ConfirmBoxRequest request;
    request.title = "Delete preset";
    request.message = "Move the preset \"" + name + "\" to the Trash?";
    request.confirmText = "Delete";
    request.cancelText = "Cancel";
    // The call returns before the answer comes. The browser may be gone by then, which the safe
    // pointer detects, and a refusal does nothing.
    showConfirmBoxAsync(request, this,
                        [safe = juce::Component::SafePointer<PresetBrowserComponent>(this), name, row](bool confirmed) {
                            if (confirmed && safe != nullptr)
                                safe->deleteConfirmed(name, row);
                        });
}

void PresetBrowserComponent::deleteConfirmed(const juce::String& name, int row)
{
    // Failures leave everything as it was, and say why; the list shows what the folder holds
    // either way.
    const auto result = presetbrowser::deleteUserPreset(service, name, row);
    // The text is posted only for an outcome other than `moved`, and only if a receiver is set.
    if (result.outcome != presetbrowser::DeleteOutcome::moved && service.postMessage)
        service.postMessage(result.text);
    reloadUserPresets();
}

void PresetBrowserComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    // The button sits in a corner of at most 60 by 34, and the lists share the space below it at
    // one quarter to three. At 400 by 300 the button is 44 by 18 at x = 348, the categories are 96
    // wide at x = 2 and the names 296 wide at x = 102, both 246 high.
    const int m = std::min(w, 60), t = std::min(h, 34);
    deleteButton.setBounds(w - m + 8, 8, std::max(0, m - 16), std::max(0, t - 16));
    const int listHeight = std::max(0, h - t - 20);
    categoryList.setBounds(2, t + 10, std::max(0, w / 4 - 4), listHeight);
    namesList.setBounds(w / 4 + 2, t + 10, std::max(0, w - w / 4 - 4), listHeight);
    namesList.getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, theme::Palette::surfaceRaised);
}
} // namespace quillon

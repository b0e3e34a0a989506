#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/shell/widgets/MenuModel.h"

namespace quillon
{
// Every popup menu of the editor is shown through this: with the shared themed look, and the
// callback later on the message thread with the chosen id, or 0 when the menu was dismissed.
void showThemedMenuAsync(juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                         std::function<void(int)> callback);

// Shows a menu model through the current presenter: the themed framework menu, or the one a test
// installed to read and answer it without a window.
void showThemedMenuAsync(const MenuModel& menu, const juce::PopupMenu::Options& options,
                         std::function<void(int)> callback);

// As above, but on screen `screenMenu` is shown in place of the model's plain form: the same ids
// and texts with richer items (previews, custom components). A test presenter reads the model.
void showThemedMenuAsync(const MenuModel& menu, juce::PopupMenu screenMenu, const juce::PopupMenu::Options& options,
                         std::function<void(int)> callback);

// The seam between menu models and the screen.
class MenuPresenter
{
public:
    virtual ~MenuPresenter() = default;
    virtual void show(const MenuModel& menu, const juce::PopupMenu::Options& options,
                      std::function<void(int)> callback) = 0;
};

// Installs a presenter for its lifetime, then puts the previous one back. Message thread only.
class ScopedMenuPresenter
{
public:
    explicit ScopedMenuPresenter(MenuPresenter& presenter);
    ~ScopedMenuPresenter();

    ScopedMenuPresenter(const ScopedMenuPresenter&) = delete;
    ScopedMenuPresenter& operator=(const ScopedMenuPresenter&) = delete;

private:
    MenuPresenter* previous;
};
} // namespace quillon

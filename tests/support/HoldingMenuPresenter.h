#pragma once

#include <functional>
#include <vector>

#include "ui/shell/widgets/ThemedMenu.h"

namespace quillon::test
{
// Keeps the menus it is shown and their callbacks, so a test reads a menu and answers it later,
// as a real menu does.
struct HoldingMenuPresenter : MenuPresenter
{
    std::vector<MenuModel> shown;
    std::vector<std::function<void(int)>> callbacks;

    void show(const MenuModel& menu, const juce::PopupMenu::Options&, std::function<void(int)> callback) override
    {
        shown.push_back(menu);
        callbacks.push_back(std::move(callback));
    }
};
} // namespace quillon::test

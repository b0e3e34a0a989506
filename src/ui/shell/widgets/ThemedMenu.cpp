/*
 * Shows popup menus asynchronously in the shared look, or hands them to an installed presenter.
 * Both model overloads check that presenter first and otherwise end in the plain PopupMenu
 * overload, which never consults it. The scoped installer swaps the one global pointer they read,
 * which has no lock.
 */
#include "ui/shell/widgets/ThemedMenu.h"

#include "ui/shell/theme/AppLookAndFeel.h"

namespace quillon
{
namespace
{
// Not owned, so the presenter must outlive its installation; null sends menus to the screen.
MenuPresenter* installedMenu = nullptr;
} // namespace

void showThemedMenuAsync(juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                         std::function<void(int)> callback)
{
    // The menu keeps only a weak reference; the callback holds the look alive until it runs.
    auto lookAndFeel = theme::AppLookAndFeel::getShared();
    menu.setLookAndFeel(lookAndFeel.get());
    menu.showMenuAsync(options, [lookAndFeel, callback = std::move(callback)](int result) {
        if (callback)
            callback(result);
    });
}

void showThemedMenuAsync(const MenuModel& menu, const juce::PopupMenu::Options& options,
                         std::function<void(int)> callback)
{
    if (installedMenu != nullptr)
    {
        installedMenu->show(menu, options, std::move(callback));
        return;
    }
    auto popup = menu.toPopupMenu();
    showThemedMenuAsync(popup, options, std::move(callback));
}

void showThemedMenuAsync(const MenuModel& menu, juce::PopupMenu screenMenu, const juce::PopupMenu::Options& options,
                         std::function<void(int)> callback)
{
    if (installedMenu != nullptr)
    {
        installedMenu->show(menu, options, std::move(callback));
        return;
    }
    showThemedMenuAsync(screenMenu, options, std::move(callback));
}

// Installers nest like a stack: destroying the inner one restores the outer's presenter.
// Destroying the outer first would let the inner one's destructor reinstall the outer's presenter.
ScopedMenuPresenter::ScopedMenuPresenter(MenuPresenter& presenter) : previous(installedMenu)
{
    installedMenu = &presenter;
}

ScopedMenuPresenter::~ScopedMenuPresenter() { installedMenu = previous; }
} // namespace quillon

/*
 * Routes a confirm request either to the installed presenter or to JUCE's asynchronous alert
 * window. The choice is made at the time of the call, from one file-wide pointer that
 * ScopedConfirmPresenter sets and restores.
 */
#include "ui/shell/widgets/ConfirmBox.h"

namespace quillon
{
namespace
{
// Not owned: the presenter must outlive the scope object that installed it.
ConfirmPresenter* installedPresenter = nullptr;
} // namespace

void showConfirmBoxAsync(const ConfirmRequest& request, juce::Component* associatedComponent,
                         std::function<void(bool confirmed)> callback)
{
    if (installedPresenter != nullptr)
    {
        installedPresenter->show(request, associatedComponent, std::move(callback));
        return;
    }
    const auto options = juce::MessageBoxOptions()
                             .withIconType(juce::MessageBoxIconType::QuestionIcon)
                             .withTitle(request.title)
                             .withMessage(request.message)
                             .withButton(request.confirmText)
                             .withButton(request.cancelText)
                             .withAssociatedComponent(associatedComponent);
    // The first button answers 1, the second 0.
    juce::AlertWindow::showAsync(options, [callback = std::move(callback)](int result) {
        if (callback)
            callback(result == 1);
    });
}

// Scopes may nest, but must end in reverse order, since each puts back the pointer it found.
ScopedConfirmPresenter::ScopedConfirmPresenter(ConfirmPresenter& presenter) : previous(installedPresenter)
{
    installedPresenter = &presenter;
}

ScopedConfirmPresenter::~ScopedConfirmPresenter() { installedPresenter = previous; }
} // namespace quillon

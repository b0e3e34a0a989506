/*
 * Asks a question with one or two buttons, through the installed presenter if there is one and
 * otherwise through JUCE's asynchronous alert window. Its presenter pointer is separate from the
 * one used for ConfirmRequest, so installing one kind does not redirect the other; the request
 * type selects the overload.
 */
#include "ui/shell/widgets/ConfirmBoxPresenter.h"

namespace quillon
{
namespace
{
ConfirmBoxPresenter* installedConfirmBox = nullptr;
} // namespace

ConfirmBoxRequest replaceFileQuestion(const juce::String& title, const juce::File& existing)
{
    ConfirmBoxRequest question;
    question.icon = juce::MessageBoxIconType::WarningIcon;
    question.title = title;
    question.message = "\"" + existing.getFileName() + "\" already exists. Replace it?";
    question.confirmText = "Replace";
    question.cancelText = "Cancel";
    return question;
}

void showConfirmBoxAsync(const ConfirmBoxRequest& request, juce::Component* associated,
                         std::function<void(bool confirmed)> done)
{
    if (installedConfirmBox != nullptr)
    {
        installedConfirmBox->show(request, associated, std::move(done));
        return;
    }
    auto options = juce::MessageBoxOptions()
                       .withIconType(request.icon)
                       .withTitle(request.title)
                       .withMessage(request.message)
                       .withButton(request.confirmText)
                       .withAssociatedComponent(associated);
    // An empty cancelText leaves the second button out, which turns the question into a notice.
    if (request.cancelText.isNotEmpty())
        options = options.withButton(request.cancelText);
    // Worked out now and captured by value, because the request is only a reference and may be
    // gone when the answer arrives.
    const bool twoButtons = request.cancelText.isNotEmpty();
    // With two buttons the first answers 1 and the second 0; a single button answers 0 or 1.
    juce::AlertWindow::showAsync(options, [done = std::move(done), twoButtons](int result) {
        // A notice reports true however it is closed.
        if (done)
            done(twoButtons ? result == 1 : true);
    });
}

// Nested scopes must end in reverse order for the right presenter to come back.
ScopedConfirmBoxPresenter::ScopedConfirmBoxPresenter(ConfirmBoxPresenter& presenter) : previous(installedConfirmBox)
{
    installedConfirmBox = &presenter;
}

ScopedConfirmBoxPresenter::~ScopedConfirmBoxPresenter() { installedConfirmBox = previous; }
} // namespace quillon

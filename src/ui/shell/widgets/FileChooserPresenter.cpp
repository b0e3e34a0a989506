/*
 * Routes save and open dialog requests to an installed presenter or, without one, to a
 * juce::FileChooser, and passes the result to the caller's callback. Both functions check one
 * file-wide pointer first; when it is set, the presenter answers and the holder is left untouched.
 * The scoped class sets that pointer and puts the earlier value back, so nested scopes must end in
 * the reverse order of their creation.
 */
#include "ui/shell/widgets/FileChooserPresenter.h"

namespace quillon
{
namespace
{
// Not owned, so a presenter must outlive the scope that installed it. Null selects the framework's
// chooser.
FileChooserPresenter* installedFileChooser = nullptr;
} // namespace

void showSaveDialogAsync(const SaveDialogRequest& request, std::unique_ptr<juce::FileChooser>& holder,
                         std::function<void(const juce::File&)> done)
{
    if (installedFileChooser != nullptr)
    {
        installedFileChooser->showSave(request, std::move(done));
        return;
    }
    // launchAsync returns before the user has answered, so the chooser must live in the caller's
    // holder and not on this stack.
    holder = std::make_unique<juce::FileChooser>(request.title, request.initialFile, request.filePatterns);
    holder->launchAsync(juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                            | juce::FileBrowserComponent::warnAboutOverwriting,
                        [done = std::move(done)](const juce::FileChooser& chooser) {
                            // After a cancel getResult() is an empty File, so the callback still
                            // runs and has to check for that.
                            if (done)
                                done(chooser.getResult());
                        });
}

void showOpenDialogAsync(const OpenDialogRequest& request, std::unique_ptr<juce::FileChooser>& holder,
                         std::function<void(const juce::File&)> done)
{
    if (installedFileChooser != nullptr)
    {
        installedFileChooser->showOpen(request, std::move(done));
        return;
    }
    holder = std::make_unique<juce::FileChooser>(request.title, request.initialLocation, request.filePatterns);
    const int flags = juce::FileBrowserComponent::openMode
                      | (request.chooseFolder ? juce::FileBrowserComponent::canSelectDirectories
                                              : juce::FileBrowserComponent::canSelectFiles);
    holder->launchAsync(flags, [done = std::move(done)](const juce::FileChooser& chooser) {
        if (done)
            done(chooser.getResult());
    });
}

ScopedFileChooserPresenter::ScopedFileChooserPresenter(FileChooserPresenter& presenter) : previous(installedFileChooser)
{
    installedFileChooser = &presenter;
}

ScopedFileChooserPresenter::~ScopedFileChooserPresenter() { installedFileChooser = previous; }
} // namespace quillon

/*
 * Routes save requests to an installed dialog, or to a native chooser created on first use. One
 * file-wide pointer holds the override, and each scope object remembers the value it replaced, so
 * nested scopes must end in reverse order.
 */
#include "ui/shell/widgets/SaveFileDialog.h"

namespace quillon
{
namespace
{
struct PlatformSaveDialog : SaveFileDialog
{
    void chooseFileToSave(std::unique_ptr<juce::FileChooser>& keeper, const Request& request,
                          std::function<void(const juce::File&)> done) override
    {
        // launchAsync returns while the dialog is still open, so the chooser has to live in the
        // caller's keeper. Assigning here destroys any chooser it held before.
        keeper = std::make_unique<juce::FileChooser>(request.title, request.startFolder, request.patterns, true, false,
                                                     request.parent);
        keeper->launchAsync(juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                | juce::FileBrowserComponent::warnAboutOverwriting,
                            [done = std::move(done)](const juce::FileChooser& chooser) { done(chooser.getResult()); });
    }
};

SaveFileDialog* installed = nullptr;
} // namespace

SaveFileDialog& SaveFileDialog::current()
{
    static PlatformSaveDialog platform;
    return installed != nullptr ? *installed : platform;
}

ScopedSaveFileDialog::ScopedSaveFileDialog(SaveFileDialog& dialog) : previous(installed) { installed = &dialog; }

ScopedSaveFileDialog::~ScopedSaveFileDialog() { installed = previous; }
} // namespace quillon

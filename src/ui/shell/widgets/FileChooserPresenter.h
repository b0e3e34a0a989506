#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// What a save dialog asks for.
struct SaveDialogRequest
{
    juce::String title;
    juce::File initialFile;
    juce::String filePatterns; // "*.kvmotion"
};

// The seam between views and the platform's file dialogs, so tests can answer them.
class FileChooserPresenter
{
public:
    virtual ~FileChooserPresenter() = default;
    // Calls `done` once with the chosen file, or an empty File when the dialog was cancelled.
    virtual void showSave(const SaveDialogRequest& request, std::function<void(const juce::File&)> done) = 0;
};

// Opens a save dialog for files with a warning before overwriting: through the installed presenter,
// or a framework chooser kept in `holder` (which replaces any earlier one) while it is open.
void showSaveDialogAsync(const SaveDialogRequest& request, std::unique_ptr<juce::FileChooser>& holder,
                         std::function<void(const juce::File&)> done);

// Installs a presenter for its lifetime, then puts the previous one back. Message thread only.
class ScopedFileChooserPresenter
{
public:
    explicit ScopedFileChooserPresenter(FileChooserPresenter& presenter);
    ~ScopedFileChooserPresenter();

    ScopedFileChooserPresenter(const ScopedFileChooserPresenter&) = delete;
    ScopedFileChooserPresenter& operator=(const ScopedFileChooserPresenter&) = delete;

private:
    FileChooserPresenter* previous;
};
} // namespace quillon

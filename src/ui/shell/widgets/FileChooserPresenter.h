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

// What an open dialog asks for: one existing file, or one folder.
struct OpenDialogRequest
{
    juce::String title;
    juce::File initialLocation; // none: the platform's choice
    juce::String filePatterns; // "*.sfz;*.exs"; empty for folders or any file
    bool chooseFolder = false;
};

// The seam between views and the platform's file dialogs, so tests can answer them.
class FileChooserPresenter
{
public:
    virtual ~FileChooserPresenter() = default;
    // Calls `done` once with the chosen file, or an empty File when the dialog was cancelled.
    virtual void showSave(const SaveDialogRequest& request, std::function<void(const juce::File&)> done) = 0;
    // Calls `done` once with the chosen file or folder, or an empty File when cancelled. A
    // presenter made only for save dialogs cancels every open dialog.
    virtual void showOpen(const OpenDialogRequest& request, std::function<void(const juce::File&)> done)
    {
        juce::ignoreUnused(request);
        if (done)
            done({});
    }
};

// Opens a save dialog for files with a warning before overwriting: through the installed presenter,
// or a framework chooser kept in `holder` (which replaces any earlier one) while it is open.
void showSaveDialogAsync(const SaveDialogRequest& request, std::unique_ptr<juce::FileChooser>& holder,
                         std::function<void(const juce::File&)> done);

// Opens an open dialog through the installed presenter, or a framework chooser kept in `holder`
// (which replaces any earlier one) while it is open. `done` gets the first result.
void showOpenDialogAsync(const OpenDialogRequest& request, std::unique_ptr<juce::FileChooser>& holder,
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

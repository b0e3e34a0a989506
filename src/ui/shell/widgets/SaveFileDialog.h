#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// The seam for asking the user where to save a file. The program shows the platform's dialog,
// kept alive in the caller's `keeper` while it is open; tests install a dialog that answers at
// once. `done` runs on the message thread with the chosen file, or an empty file when cancelled.
class SaveFileDialog
{
public:
    struct Request
    {
        juce::String title;
        juce::File startFolder;
        juce::String patterns;
        juce::Component* parent = nullptr;
    };

    virtual ~SaveFileDialog() = default;
    virtual void chooseFileToSave(std::unique_ptr<juce::FileChooser>& keeper, const Request& request,
                                  std::function<void(const juce::File&)> done) = 0;

    // The installed dialog, or the platform's.
    static SaveFileDialog& current();
};

// Installs a dialog for its lifetime, then puts the previous one back. Message thread only.
class ScopedSaveFileDialog
{
public:
    explicit ScopedSaveFileDialog(SaveFileDialog& dialog);
    ~ScopedSaveFileDialog();

    ScopedSaveFileDialog(const ScopedSaveFileDialog&) = delete;
    ScopedSaveFileDialog& operator=(const ScopedSaveFileDialog&) = delete;

private:
    SaveFileDialog* previous;
};
} // namespace quillon

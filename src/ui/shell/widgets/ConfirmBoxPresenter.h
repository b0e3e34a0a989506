#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// A message box with one or two buttons.
struct ConfirmBoxRequest
{
    juce::MessageBoxIconType icon = juce::MessageBoxIconType::QuestionIcon;
    juce::String title;
    juce::String message;
    juce::String confirmText = "OK";
    juce::String cancelText; // empty: a single button, as a notice
};

// The question before a save replaces an existing file the save dialog did not ask about:
// `title` ("Replace motion"), '"<file name>" already exists. Replace it?', Replace and Cancel.
ConfirmBoxRequest replaceFileQuestion(const juce::String& title, const juce::File& existing);

// The seam between views and the platform's message boxes, so tests can read and answer them.
class ConfirmBoxPresenter
{
public:
    virtual ~ConfirmBoxPresenter() = default;
    // Calls `done` once: true when the first (confirm) button was chosen.
    virtual void show(const ConfirmBoxRequest& request, juce::Component* associated,
                      std::function<void(bool confirmed)> done) = 0;
};

// Shows the box asynchronously through the installed presenter, or as the framework's alert window.
void showConfirmBoxAsync(const ConfirmBoxRequest& request, juce::Component* associated,
                         std::function<void(bool confirmed)> done);

// Installs a presenter for its lifetime, then puts the previous one back. Message thread only.
class ScopedConfirmBoxPresenter
{
public:
    explicit ScopedConfirmBoxPresenter(ConfirmBoxPresenter& presenter);
    ~ScopedConfirmBoxPresenter();

    ScopedConfirmBoxPresenter(const ScopedConfirmBoxPresenter&) = delete;
    ScopedConfirmBoxPresenter& operator=(const ScopedConfirmBoxPresenter&) = delete;

private:
    ConfirmBoxPresenter* previous;
};
} // namespace quillon

#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// A question the user confirms or cancels, as data: what views ask, and what tests read and
// answer without a window.
struct ConfirmRequest
{
    juce::String title;
    juce::String message;
    juce::String confirmText;
    juce::String cancelText;
};

// The seam between confirm requests and the screen.
class ConfirmPresenter
{
public:
    virtual ~ConfirmPresenter() = default;
    virtual void show(const ConfirmRequest& request, juce::Component* associatedComponent,
                      std::function<void(bool confirmed)> callback) = 0;
};

// Asks asynchronously: the framework's question box tied to `associatedComponent`, or the presenter
// a test installed. The callback runs later on the message thread, with false when the box was
// cancelled or dismissed.
void showConfirmBoxAsync(const ConfirmRequest& request, juce::Component* associatedComponent,
                         std::function<void(bool confirmed)> callback);

// Installs a presenter for its lifetime, then puts the previous one back. Message thread only.
class ScopedConfirmPresenter
{
public:
    explicit ScopedConfirmPresenter(ConfirmPresenter& presenter);
    ~ScopedConfirmPresenter();

    ScopedConfirmPresenter(const ScopedConfirmPresenter&) = delete;
    ScopedConfirmPresenter& operator=(const ScopedConfirmPresenter&) = delete;

private:
    ConfirmPresenter* previous;
};
} // namespace quillon

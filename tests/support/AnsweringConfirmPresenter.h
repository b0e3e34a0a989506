#pragma once

#include <functional>
#include <vector>

#include "ui/shell/widgets/ConfirmBoxPresenter.h"

namespace quillon::test
{
// Answers confirm boxes as a test says, and keeps what they asked.
struct AnsweringConfirmPresenter final : ConfirmBoxPresenter
{
    void show(const ConfirmBoxRequest& request, juce::Component* associated,
              std::function<void(bool)> callback) override
    {
        requests.push_back(request);
        associatedComponents.push_back(associated);
        pending.push_back(std::move(callback));
    }

    // Answers the oldest open question.
    void answer(bool confirmed)
    {
        auto callback = std::move(pending.front());
        pending.erase(pending.begin());
        callback(confirmed);
    }

    std::vector<ConfirmBoxRequest> requests;
    std::vector<juce::Component*> associatedComponents;
    std::vector<std::function<void(bool)>> pending;
};
} // namespace quillon::test

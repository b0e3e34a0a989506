#pragma once

#include <vector>

#include "platform/Launcher.h"

namespace quillon::test
{
// A launcher that starts nothing and keeps every argument list it was given.
struct RecordingLauncher final : platform::Launcher
{
    bool launch(const juce::StringArray& arguments) override
    {
        launched.push_back(arguments);
        return true;
    }

    std::vector<juce::StringArray> launched;
};
} // namespace quillon::test

#pragma once

#include <juce_core/juce_core.h>

namespace quillon::platform
{
// Starts a program with a list of arguments, each passed to it as one argument, never through a
// shell. The seam lets tests see what would be started without starting anything.
class Launcher
{
public:
    virtual ~Launcher() = default;

    // arguments[0] is the program, looked up on PATH. False when it could not be started.
    virtual bool launch(const juce::StringArray& arguments) = 0;
};
} // namespace quillon::platform

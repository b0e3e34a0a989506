#pragma once

#include <memory>
#include <vector>

#include "platform/Launcher.h"

namespace quillon::platform
{
// Starts programs as child processes with their argument lists handed to exec unchanged. The
// children's output goes nowhere. Finished children are reaped at the next launch, so a desktop
// helper that has exited does not linger as a zombie of the host.
class ChildProcessLauncher final : public Launcher
{
public:
    ChildProcessLauncher() = default;
    ~ChildProcessLauncher() override;

    bool launch(const juce::StringArray& arguments) override;

    // Forgets the children that have exited; returns how many still run.
    int reapFinished();

private:
    std::vector<std::unique_ptr<juce::ChildProcess>> running;

    JUCE_DECLARE_NON_COPYABLE(ChildProcessLauncher)
};

// The launcher the program uses for desktop actions; lives until the program ends.
Launcher& systemLauncher();
} // namespace quillon::platform

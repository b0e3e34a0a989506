#include "platform/ChildProcessLauncher.h"

#include <unistd.h>

namespace quillon::platform
{
namespace
{
// A fork always succeeds even when exec will not find the program, so look first and report it.
bool isOnPath(const juce::String& program)
{
    if (program.containsChar('/'))
        return ::access(program.toRawUTF8(), X_OK) == 0;
    const auto path = juce::SystemStats::getEnvironmentVariable("PATH", "/usr/bin:/bin");
    for (const auto& folder : juce::StringArray::fromTokens(path, ":", {}))
    {
        if (! juce::File::isAbsolutePath(folder))
            continue;
        const auto candidate = juce::File(folder).getChildFile(program);
        if (candidate.existsAsFile() && ::access(candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return true;
    }
    return false;
}
} // namespace

ChildProcessLauncher::~ChildProcessLauncher() { reapFinished(); }

bool ChildProcessLauncher::launch(const juce::StringArray& arguments)
{
    reapFinished();
    // The child drops empty arguments, which would shift every later one into another place.
    if (arguments.isEmpty() || arguments.contains({}) || ! isOnPath(arguments[0]))
        return false;

    auto process = std::make_unique<juce::ChildProcess>();
    if (! process->start(arguments, 0))
        return false;
    running.push_back(std::move(process));
    return true;
}

int ChildProcessLauncher::reapFinished()
{
    // isRunning waits for a child that has exited without blocking.
    running.erase(
        std::remove_if(running.begin(), running.end(), [](const auto& process) { return ! process->isRunning(); }),
        running.end());
    return (int) running.size();
}

Launcher& systemLauncher()
{
    static ChildProcessLauncher launcher;
    return launcher;
}
} // namespace quillon::platform

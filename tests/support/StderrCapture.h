#pragma once

#include <juce_core/juce_core.h>

namespace quillon::test
{
// Sends everything written to standard error into a temporary file for the life of the object (or
// until text() is first called), then restores it; text() gives what was written.
class StderrCapture
{
public:
    StderrCapture();
    ~StderrCapture();

    juce::String text();

private:
    void restore();

    juce::TemporaryFile file;
    int savedFd = -1;
    juce::String captured;
};
} // namespace quillon::test

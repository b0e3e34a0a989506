#pragma once

#include <juce_core/juce_core.h>

namespace quillon::test
{
// Points every user folder of the program at a fresh temporary folder for the life of the object,
// then back at whatever they pointed at before.
class TemporaryUserFolder
{
public:
    TemporaryUserFolder();
    ~TemporaryUserFolder();

    const juce::File& root() const noexcept { return folder; }

private:
    juce::File folder, previousRoot;
};
} // namespace quillon::test

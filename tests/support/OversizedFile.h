#pragma once

#include <juce_core/juce_core.h>

namespace quillon::test
{
// Writes a sparse file of about `bytes` that starts with `head` and ends with `tail`: a file far
// too large to read that takes no room on the disk.
inline bool writeOversizedFile(const juce::File& file, const juce::String& head, juce::int64 bytes,
                               const juce::String& tail)
{
    juce::FileOutputStream out(file);
    if (! out.openedOk() || ! out.setPosition(0) || ! out.truncate().wasOk())
        return false;
    out.writeText(head, false, false, nullptr);
    out.setPosition(bytes);
    out.writeText(tail, false, false, nullptr);
    out.flush();
    return out.getStatus().wasOk();
}
} // namespace quillon::test

#pragma once

#include <optional>
#include <string>

#include <juce_core/juce_core.h>

namespace quillon
{
// A file's state on disk: its path, device and inode, size, and modification and status-change
// times. The status-change time moves on every write and cannot be set back, unlike the
// modification time, so a file written or replaced since never keeps its identity.
struct FileIdentity
{
    std::string path;
    unsigned long long device = 0, inode = 0;
    long long size = 0;
    long long modifiedSeconds = 0, modifiedNanoseconds = 0, changedSeconds = 0, changedNanoseconds = 0;

    bool operator<(const FileIdentity& other) const;
    bool operator==(const FileIdentity& other) const;

    // The file as it is on disk now; nothing for a file that is missing or not a regular file.
    static std::optional<FileIdentity> of(const juce::File& file);

    // One line of text (the path last) and back; nothing for a line that is not one.
    std::string toText() const;
    static std::optional<FileIdentity> fromText(const std::string& line);
};
} // namespace quillon

#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <juce_core/juce_core.h>

#include "engine/csound/opcodes/SampleTable.h"
#include "support/FileIdentity.h"

namespace quillon
{
// Decoded sample files kept once for the whole process, so that instances and layers that load
// the same unchanged file (above all the factory samples every new instance starts with) read
// and decode it once and share the read-only samples. A file is known by its path, its device
// and inode, its size and its modification and status-change times, so a file rewritten or
// replaced is decoded afresh, even when its modification time was set back. An entry lives only
// while a table uses its samples. Any thread but the audio thread.
class SharedSampleCache
{
public:
    using FileIdentity = quillon::FileIdentity;

    // The file as it is on disk now; nothing for a file that is missing or not a regular file.
    static std::optional<FileIdentity> identify(const juce::File& file) { return FileIdentity::of(file); }

    // A table sharing the samples of the file in state `identity`, or null when no table holds them.
    static std::unique_ptr<SampleTable> find(const FileIdentity& identity);

    // Offers the values of `table`, just decoded from the file in state `identity` (taken before it
    // was read), to later loads of that file.
    static void share(const FileIdentity& identity, const SampleTable& table);
};
} // namespace quillon

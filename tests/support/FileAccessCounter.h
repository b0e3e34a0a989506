#pragma once

namespace quillon::test
{
// Counts the files the current thread opens while it lives (open, openat and fopen, as called from
// any library), and apart from them its looks at files on disk (the stat and access calls, as
// juce::File's exists, isDirectory, getSize or getLastModificationTime make them). The test
// executable replaces those functions for this; other threads are not counted.
class ScopedFileOpenCount
{
public:
    ScopedFileOpenCount() noexcept;
    ~ScopedFileOpenCount();

    int count() const noexcept { return counts.opens; }
    int looks() const noexcept { return counts.looks; }
    // The opens among them that may write: for writing, or creating, truncating or appending.
    int writes() const noexcept { return counts.writes; }
    // Every call that reaches the file system, which a stalled disk would stall.
    int fileSystemCalls() const noexcept { return counts.opens + counts.looks; }

    ScopedFileOpenCount(const ScopedFileOpenCount&) = delete;
    ScopedFileOpenCount& operator=(const ScopedFileOpenCount&) = delete;

    struct Counts
    {
        int opens = 0, looks = 0, writes = 0;
    };

private:
    Counts counts;
    Counts* previous = nullptr;
};
} // namespace quillon::test

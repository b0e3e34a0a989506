#pragma once

namespace quillon::test
{
// Counts the files the current thread opens while it lives (open, openat and fopen, as called from
// any library). The test executable replaces those functions for this; other threads are not
// counted.
class ScopedFileOpenCount
{
public:
    ScopedFileOpenCount() noexcept;
    ~ScopedFileOpenCount();

    int count() const noexcept { return opens; }

    ScopedFileOpenCount (const ScopedFileOpenCount&) = delete;
    ScopedFileOpenCount& operator= (const ScopedFileOpenCount&) = delete;

private:
    int opens = 0;
    int* previous = nullptr;
};
} // namespace quillon::test

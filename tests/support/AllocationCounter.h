#pragma once

namespace quillon::test
{
// Counts the heap allocations (operator new and the C library's malloc family) that the current
// thread makes while it lives. The test executable replaces both for this; other threads are not
// counted.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount() noexcept;
    ~ScopedAllocationCount();

    int count() const noexcept { return allocations; }
    // Frees (operator delete and free) made on this thread meanwhile.
    int releases() const noexcept { return frees; }

    ScopedAllocationCount(const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator=(const ScopedAllocationCount&) = delete;

private:
    int allocations = 0;
    int frees = 0;
    int* previous = nullptr;
    int* previousFrees = nullptr;
};

// Counts a free made by the test executable's operator delete. Only a sanitizer build needs it:
// elsewhere the counter's own free sees every release.
void countSanitizedRelease(void* p) noexcept;
} // namespace quillon::test

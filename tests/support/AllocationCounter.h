#pragma once

#include <string>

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

    // Allocations made with the code of the attributed module (below) on the stack, or with a stack
    // too deep to tell; with no module attributed, all of them.
    int ownCount() const noexcept { return allocations - outside; }
    // Allocations made with none of the attributed module's code on the stack: a host's own work.
    int outsideCount() const noexcept { return outside; }

    // The call stack of the first own allocation, or else of the first outside one (taking it
    // allocates nothing once primeStackCapture() has run). Empty in a sanitizer build.
    static constexpr int maxFrames = 64;
    int firstStackDepth() const noexcept { return stackDepth; }
    void* const* firstStack() const noexcept { return stack; }

    ScopedAllocationCount(const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator=(const ScopedAllocationCount&) = delete;

private:
    int allocations = 0;
    int outside = 0;
    int frees = 0;
    int* previous = nullptr;
    int* previousFrees = nullptr;
    ScopedAllocationCount* previousOwner = nullptr;
    void* stack[maxFrames] {};
    int stackDepth = 0;
    bool stackIsOwn = false;

    friend void attributeAllocation() noexcept;
};

// Loads what taking a stack needs (the unwinder library), so that the first stack taken inside a
// counted allocation allocates nothing itself. The first counter made calls it.
void primeStackCapture() noexcept;

// From now on an allocation counts as its own only when the code of a shared object loaded from
// inside `folder` (a plug-in's bundle) is on its stack. A host calls into a plug-in on the same
// thread and does work of its own around the call; this tells the two apart. False when no object
// from there is loaded. attributeAllocationsToAll() undoes it.
bool attributeAllocationsToModulesIn(const std::string& folder);
void attributeAllocationsToAll() noexcept;

// The frames of a stack, one line each with module and offset, for a test's failure message
// (allocates: call it outside the counted section).
std::string describeStack(void* const* frames, int depth);

// Counts a free made by the test executable's operator delete. Only a sanitizer build needs it:
// elsewhere the counter's own free sees every release.
void countSanitizedRelease(void* p) noexcept;
} // namespace quillon::test

#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// Constant-initialised, so reading it inside operator new never allocates.
thread_local int* activeCount = nullptr;
thread_local int* activeFrees = nullptr;
} // namespace

// Pairs with the operator delete of DeletionWatch.cpp, which frees with std::free.
void* operator new (std::size_t size)
{
    if (activeCount != nullptr)
        ++*activeCount;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

namespace quillon::test
{
ScopedAllocationCount::ScopedAllocationCount() noexcept : previous (activeCount), previousFrees (activeFrees)
{
    activeCount = &allocations;
    activeFrees = &frees;
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    activeCount = previous;
    activeFrees = previousFrees;
}

void countRelease() noexcept
{
    if (activeFrees != nullptr)
        ++*activeFrees;
}
} // namespace quillon::test

#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// Constant-initialised, so reading it inside operator new never allocates.
thread_local int* activeCount = nullptr;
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
ScopedAllocationCount::ScopedAllocationCount() noexcept : previous (activeCount)
{
    activeCount = &allocations;
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    activeCount = previous;
}
} // namespace quillon::test

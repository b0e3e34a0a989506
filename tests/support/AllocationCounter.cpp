#include "AllocationCounter.h"

#include <cerrno>
#include <cstdlib>
#include <new>

namespace
{
// Constant-initialised, so reading it inside operator new never allocates.
thread_local int* activeCount = nullptr;
thread_local int* activeFrees = nullptr;

[[maybe_unused]] void countAllocation() noexcept
{
    if (activeCount != nullptr)
        ++*activeCount;
}

[[maybe_unused]] void countFree(void* p) noexcept
{
    if (p != nullptr && activeFrees != nullptr)
        ++*activeFrees;
}
} // namespace

// The C library's allocator is replaced too, so that what the engine and the C libraries allocate
// counts as well (glibc keeps its own functions under these names for exactly this). A sanitizer
// build keeps the sanitizer's allocator, which these would bypass: there only C++ allocations count.
#if ! KORVANTA_SANITIZED
extern "C"
{
    void* __libc_malloc(std::size_t);
    void* __libc_calloc(std::size_t, std::size_t);
    void* __libc_realloc(void*, std::size_t);
    void __libc_free(void*);
    void* __libc_memalign(std::size_t, std::size_t);

    void* malloc(std::size_t size)
    {
        countAllocation();
        return __libc_malloc(size);
    }

    void* calloc(std::size_t count, std::size_t size)
    {
        countAllocation();
        return __libc_calloc(count, size);
    }

    // A block that moves is a new one and the old one freed.
    void* realloc(void* p, std::size_t size)
    {
        countFree(p);
        countAllocation();
        return __libc_realloc(p, size);
    }

    void free(void* p)
    {
        countFree(p);
        __libc_free(p);
    }

    void* memalign(std::size_t alignment, std::size_t size)
    {
        countAllocation();
        return __libc_memalign(alignment, size);
    }

    void* aligned_alloc(std::size_t alignment, std::size_t size)
    {
        countAllocation();
        return __libc_memalign(alignment, size);
    }

    int posix_memalign(void** out, std::size_t alignment, std::size_t size)
    {
        if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        countAllocation();
        void* p = __libc_memalign(alignment, size);
        if (p == nullptr)
            return ENOMEM;
        *out = p;
        return 0;
    }
}
#endif

// Counted by malloc. Pairs with the operator delete of DeletionWatch.cpp, which frees with std::free
// (counted by free).
void* operator new(std::size_t size)
{
#if KORVANTA_SANITIZED
    countAllocation();
#endif
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// std::stable_sort takes its buffer from this form and gives it back through the plain operator
// delete, which counts the release. The C++ library's own form calls the operator new above; a
// sanitizer's runtime brings a form of its own that would not count the allocation.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
#if KORVANTA_SANITIZED
    countAllocation();
#endif
    return std::malloc(size == 0 ? 1 : size);
}

namespace quillon::test
{
ScopedAllocationCount::ScopedAllocationCount() noexcept : previous(activeCount), previousFrees(activeFrees)
{
    activeCount = &allocations;
    activeFrees = &frees;
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    activeCount = previous;
    activeFrees = previousFrees;
}

void countSanitizedRelease([[maybe_unused]] void* p) noexcept
{
#if KORVANTA_SANITIZED
    countFree(p);
#endif
}
} // namespace quillon::test

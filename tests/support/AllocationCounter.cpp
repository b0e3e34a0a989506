#include "AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <link.h>
#include <new>

namespace
{
// Constant-initialised, so reading it inside operator new never allocates.
thread_local int* activeCount = nullptr;
thread_local int* activeFrees = nullptr;
thread_local quillon::test::ScopedAllocationCount* activeOwner = nullptr;
thread_local bool takingStack = false;

// The code of the attributed module: set before counting starts, read inside operator new.
struct CodeRange
{
    std::uintptr_t begin = 0, end = 0;
};
constexpr int maxRanges = 16;
CodeRange attributedCode[maxRanges];
std::atomic<int> attributedRanges { 0 };

bool isAttributedCode(const void* frame) noexcept
{
    const auto address = reinterpret_cast<std::uintptr_t>(frame);
    for (int i = 0, n = attributedRanges.load(std::memory_order_acquire); i < n; ++i)
        if (address >= attributedCode[i].begin && address < attributedCode[i].end)
            return true;
    return false;
}
} // namespace

namespace quillon::test
{
void attributeAllocation() noexcept
{
    // backtrace() may allocate the first time it runs: that allocation must not come back here.
    if (activeOwner == nullptr || takingStack)
        return;
    auto& owner = *activeOwner;
    const bool attributing = attributedRanges.load(std::memory_order_acquire) > 0;
    if (! attributing && owner.stackDepth > 0)
        return;

    takingStack = true;
    void* frames[ScopedAllocationCount::maxFrames];
    const int depth = backtrace(frames, ScopedAllocationCount::maxFrames);
    takingStack = false;

    // A stack cut off at the frame limit may hold the module further up: it counts as its own.
    bool own = ! attributing || depth == ScopedAllocationCount::maxFrames;
    for (int i = 0; i < depth && ! own; ++i)
        own = isAttributedCode(frames[i]);
    if (! own)
        ++owner.outside;

    if (owner.stackDepth == 0 || (own && ! owner.stackIsOwn))
    {
        std::copy(frames, frames + depth, owner.stack);
        owner.stackDepth = depth;
        owner.stackIsOwn = own;
    }
}
} // namespace quillon::test

namespace
{
[[maybe_unused]] void countAllocation() noexcept
{
    // What taking a stack allocates is the counter's, not the code's.
    if (activeCount != nullptr && ! takingStack)
    {
        ++*activeCount;
        quillon::test::attributeAllocation();
    }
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
ScopedAllocationCount::ScopedAllocationCount() noexcept
    : previous(activeCount), previousFrees(activeFrees), previousOwner(activeOwner)
{
    static const bool primed = (primeStackCapture(), true);
    (void) primed;
    activeCount = &allocations;
    activeFrees = &frees;
    activeOwner = this;
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    activeCount = previous;
    activeFrees = previousFrees;
    activeOwner = previousOwner;
}

void primeStackCapture() noexcept
{
    void* frames[4];
    backtrace(frames, 4);
}

bool attributeAllocationsToModulesIn(const std::string& folder)
{
    struct Search
    {
        std::string prefix;
        CodeRange found[maxRanges];
        int count = 0;
    } search;
    char resolved[PATH_MAX];
    if (realpath(folder.c_str(), resolved) == nullptr)
        return false;
    search.prefix = std::string(resolved) + "/";

    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& s = *static_cast<Search*>(data);
            char path[PATH_MAX];
            if (info->dlpi_name == nullptr || realpath(info->dlpi_name, path) == nullptr
                || std::string(path).rfind(s.prefix, 0) != 0)
                return 0;
            for (int i = 0; i < info->dlpi_phnum && s.count < maxRanges; ++i)
            {
                const auto& segment = info->dlpi_phdr[i];
                if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0)
                    s.found[s.count++] = { info->dlpi_addr + segment.p_vaddr,
                                           info->dlpi_addr + segment.p_vaddr + segment.p_memsz };
            }
            return 0;
        },
        &search);

    attributedRanges.store(0, std::memory_order_release);
    std::copy(search.found, search.found + search.count, attributedCode);
    attributedRanges.store(search.count, std::memory_order_release);
    return search.count > 0;
}

void attributeAllocationsToAll() noexcept { attributedRanges.store(0, std::memory_order_release); }

std::string describeStack(void* const* frames, int depth)
{
    std::string text;
    char** lines = backtrace_symbols(frames, depth);
    for (int i = 0; i < depth; ++i)
    {
        char address[32];
        std::snprintf(address, sizeof address, "%p", frames[i]);
        text +=
            "  #" + std::to_string(i) + " " + (lines != nullptr ? std::string(lines[i]) : std::string(address)) + "\n";
    }
    std::free(lines);
    return text;
}

void countSanitizedRelease([[maybe_unused]] void* p) noexcept
{
#if KORVANTA_SANITIZED
    countFree(p);
#endif
}
} // namespace quillon::test

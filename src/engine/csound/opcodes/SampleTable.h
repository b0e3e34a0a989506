#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace quillon
{
// Leaves the elements a resize adds unset: a table's samples are all written as its file is read,
// and clearing megabytes first would only be overwritten.
template <typename T>
struct UnsetAllocator : std::allocator<T>
{
    template <typename U>
    struct rebind
    {
        using other = UnsetAllocator<U>;
    };

    UnsetAllocator() = default;
    template <typename U>
    UnsetAllocator(const UnsetAllocator<U>&) noexcept
    {
    }

    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// A sample ready for the engine: `frames` frames of one or two interleaved channels at the engine
// rate, full scale at 1. Made off the audio thread; the engine only ever reads it.
struct SampleTable
{
    using Samples = std::vector<double, UnsetAllocator<double>>;

    int channels = 2;
    int frames = 0;
    Samples data;
    // Samples decoded once and read by many tables (every instance and layer that loads one
    // unchanged file): when set, the engine reads these and `data` stays empty.
    std::shared_ptr<const Samples> sharedData;

    const double* samples() const noexcept { return sharedData != nullptr ? sharedData->data() : data.data(); }
};
} // namespace quillon

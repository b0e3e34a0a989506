#pragma once

#include <cstddef>
#include <cstdint>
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

// How a table holds its values. The engine computes in doubles and turns each value into one as it
// reads it; both compact forms give back exactly the doubles the file readers make of their files
// (a float widens exactly, a 16-bit value times 2^-15 is exact), so the sound is the same.
enum class SampleFormat : uint8_t
{
    float64, // the engine's own tables
    float32, // files read through a reader
    int16, // 16-bit files, and the factory samples straight from their decoded bytes
};

inline constexpr double int16FullScale = 1.0 / 32768.0;

inline double sampleValue(double value) noexcept { return value; }
inline double sampleValue(float value) noexcept { return (double) value; }
inline double sampleValue(int16_t value) noexcept { return (double) value * int16FullScale; }

// A sample ready for the engine: `frames` frames of one or two interleaved channels at the engine
// rate, full scale at 1. Made off the audio thread; the engine only ever reads it. The values are
// read-only once the table is made and belong to `storage`, which every table made from the same
// unchanged file shares (all instances and layers of the process): a table is a view, cheap to
// copy, and the values go with the last table that holds them.
struct SampleTable
{
    using Floats = std::vector<float, UnsetAllocator<float>>;

    int channels = 2;
    int frames = 0;
    SampleFormat format = SampleFormat::float32;
    const void* data = nullptr; // frames * channels values of `format`; null for an empty table
    std::shared_ptr<const void> storage;

    // Makes room for `frames` frames of `channels` float values, unset, and returns where to write
    // them; they are read-only once the table is handed on. Throws std::bad_alloc.
    float* allocateFloats(int tableChannels, int tableFrames)
    {
        auto floats = std::make_shared<Floats>((size_t) tableFrames * (size_t) tableChannels);
        channels = tableChannels;
        frames = tableFrames;
        format = SampleFormat::float32;
        data = floats->data();
        storage = std::move(floats);
        return const_cast<float*>(static_cast<const float*>(data));
    }

    std::size_t valueCount() const noexcept { return data != nullptr ? (size_t) frames * (size_t) channels : 0; }

    // Value `index` (frame * channels + channel) as the engine reads it.
    double valueAt(std::size_t index) const noexcept
    {
        switch (format)
        {
            case SampleFormat::float64: return sampleValue(static_cast<const double*>(data)[index]);
            case SampleFormat::float32: return sampleValue(static_cast<const float*>(data)[index]);
            case SampleFormat::int16: return sampleValue(static_cast<const int16_t*>(data)[index]);
        }
        return 0.0;
    }
};
} // namespace quillon

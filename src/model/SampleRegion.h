#pragma once

#include <optional>

#include <juce_data_structures/juce_data_structures.h>

namespace quillon::sample
{
// The part of a track's sample that plays, as fractions of its length.
struct Region
{
    float start = 0.0f;
    float end = 1.0f;
    bool reverse = false;
    bool loop = false;

    bool operator==(const Region& other) const noexcept
    {
        return start == other.start && end == other.end && reverse == other.reverse && loop == other.loop;
    }
    bool operator!=(const Region& other) const noexcept { return ! (*this == other); }

    // The whole sample, forwards, once: such a region is not stored.
    bool isDefault() const noexcept { return *this == Region {}; }
};

inline constexpr float kMaxRegionStart = 0.995f;
inline constexpr float kMinRegionLength = 0.005f;

// start into 0..0.995, then end into start + 0.005 .. 1. A NaN start reads 0, a NaN end 1.
Region clampRegion(Region region) noexcept;

// The stored text "start end reverse loop": six decimals, flags as 0 or 1, "." whatever the locale.
juce::String formatRegion(const Region& region);

// A stored text read as "%f %f %d %d" (any float notation, a non-zero flag counts as set) and clamped;
// a text without all four fields, or empty, reads as the default region. Extra fields are ignored.
Region parseRegion(const juce::String& text);

// The older five-field form ("%f %f %d %d %f" with a fifth field above 0) rewritten: the text to
// store instead, empty when the region is the default and must be removed. nullopt when the text
// is not in that form and stays as it is.
std::optional<juce::String> migrateLegacyRegionText(const juce::String& text);

// The region of a track from the SampleRegions node; an invalid node or missing property reads as the default.
Region readSampleRegion(const juce::ValueTree& sampleRegions, int track);
} // namespace quillon::sample

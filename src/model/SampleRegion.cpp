/*
 * Turns the stored text of a sample region into a Region and back. Reading scans as many fields as
 * it can; parseRegion then asks for four of them and migrateLegacyRegionText for five, and both
 * pass the values through clampRegion, so a region read from text keeps a minimum length within
 * the sample.
 */
#include "model/SampleRegion.h"

#include <algorithm>
#include <cmath>

#include "model/NumberText.h"
#include "model/PadContentKeys.h"

namespace quillon::sample
{
namespace
{
struct ScannedRegion
{
    float start = 0.0f, end = 1.0f;
    int reverse = 0, loop = 0;
    float fifth = 0.0f;
    int fieldsRead = 0;
};

// The fields of "%f %f %d %d %f", as many as read before the first that fails.
ScannedRegion scan(const juce::String& text)
{
    ScannedRegion r;
    const char* p = text.toRawUTF8();
    if (! numbertext::readFloat(p, r.start))
        return r;
    ++r.fieldsRead;
    if (! numbertext::readFloat(p, r.end))
        return r;
    ++r.fieldsRead;
    if (! numbertext::readInt(p, r.reverse))
        return r;
    ++r.fieldsRead;
    if (! numbertext::readInt(p, r.loop))
        return r;
    ++r.fieldsRead;
    if (! numbertext::readFloat(p, r.fifth))
        return r;
    ++r.fieldsRead;
    return r;
}

Region regionOf(const ScannedRegion& scanned)
{
    return clampRegion({ scanned.start, scanned.end, scanned.reverse != 0, scanned.loop != 0 });
}
} // namespace

Region clampRegion(Region region) noexcept
{
    // std::clamp would let a NaN through, since its comparisons with one are false.
    if (std::isnan(region.start))
        region.start = 0.0f;
    if (std::isnan(region.end))
        region.end = 1.0f;

    region.start = std::clamp(region.start, 0.0f, kMaxRegionStart);
    // Uses the start limited above, so 0.5 with an end of 0.2 becomes 0.5 to 0.505. As start stops
    // at 0.995, the lower bound doesn't pass 1, which std::clamp requires.
    region.end = std::clamp(region.end, region.start + kMinRegionLength, 1.0f);
    return region;
}

juce::String formatRegion(const Region& region)
{
    return numbertext::formatFixed(region.start, 6) + " " + numbertext::formatFixed(region.end, 6) + " "
           + (region.reverse ? "1" : "0") + " " + (region.loop ? "1" : "0");
}

Region parseRegion(const juce::String& text)
{
    const auto scanned = scan(text);
    if (scanned.fieldsRead < 4)
        return {};
    return regionOf(scanned);
}

std::optional<juce::String> migrateLegacyRegionText(const juce::String& text)
{
    const auto scanned = scan(text);
    // Written as a negated test so that a NaN in the fifth field is refused too.
    if (scanned.fieldsRead < 5 || ! (scanned.fifth > 0.0f))
        return std::nullopt;

    const auto region = regionOf(scanned);
    return region.isDefault() ? juce::String() : formatRegion(region);
}

Region readSampleRegion(const juce::ValueTree& sampleRegions, int track)
{
    if (! sampleRegions.isValid())
        return {};
    return parseRegion(sampleRegions.getProperty(regionKey(track)).toString());
}
} // namespace quillon::sample

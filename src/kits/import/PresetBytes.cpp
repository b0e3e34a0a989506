/*
 * Helpers that keep damaged or oversized preset files from upsetting the readers: a bounded file
 * read, a limit on zones, and conversions for text and numbers. An unreadable file gives nothing
 * from tryReadPresetBytes, which readPresetBytes turns into a ParseError; a broken limit throws
 * from either.
 */
#include "kits/import/PresetBytes.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>

#include "kits/import/ParseError.h"

namespace quillon::kitimport
{
std::optional<std::string> tryReadPresetBytes(const juce::File& file)
{
    const std::filesystem::path path(file.getFullPathName().toStdString());
    // With an error code these calls report failure instead of throwing, so a file that vanishes
    // midway gives nothing.
    std::error_code error;
    if (! std::filesystem::is_regular_file(path, error))
        return std::nullopt;

    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    if (size > maxPresetBytes)
        throw ParseError("larger than 64 MB");

    std::ifstream in(path, std::ios::binary);
    if (! in)
        return std::nullopt;

    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // Fewer bytes than measured means the file shrank or a read failed; a partial preset is not
    // passed on.
    if (static_cast<std::uintmax_t>(in.gcount()) != size)
        return std::nullopt;
    return bytes;
}

std::string readPresetBytes(const juce::File& file)
{
    auto bytes = tryReadPresetBytes(file);
    if (! bytes)
        throw ParseError("could not be opened");
    return std::move(*bytes);
}

void checkZoneCount(const std::vector<Zone>& zones)
{
    if (zones.size() > maxZones)
        throw ParseError("too many zones");
}
} // namespace quillon::kitimport

namespace quillon::kitimport
{
juce::String textFromBytes(const char* bytes, std::size_t length)
{
    if (length == 0)
        return {};
    if (juce::CharPointer_UTF8::isValidString(bytes, static_cast<int>(std::min<std::size_t>(length, INT32_MAX))))
        return juce::String::fromUTF8(bytes, static_cast<int>(length));

    juce::String text;
    text.preallocateBytes(length * 2);
    // The cast to unsigned char matters where char is signed: byte 0xE9 must become character 233,
    // not a negative value.
    for (std::size_t i = 0; i < length; ++i)
        text += juce::String::charToString(static_cast<juce::juce_wchar>(static_cast<unsigned char>(bytes[i])));
    return text;
}
} // namespace quillon::kitimport

namespace quillon::kitimport
{
namespace
{
// NaN is tested first because it fails both comparisons and would reach the cast. The upper test
// needs >=, as the largest 64-bit integer rounds up to 2^63 as a double, which no longer fits. For
// int, 1e10 gives 2147483647 and -2.9 gives -2.
template <typename Int>
Int cutTo(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    if (value >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}
} // namespace

int cutToInt(double value) { return cutTo<int>(value); }
juce::int64 cutToInt64(double value) { return cutTo<juce::int64>(value); }
} // namespace quillon::kitimport

/*
 * Turns a motion file into a template, or into nothing at the first broken rule. The path runs
 * from read, which checks kind and size and loads the bytes, through decodeText to parse, which
 * fills a template line by line and lets isAcceptable judge the whole. Curve lines go through
 * parseCurve and parsePoint, whose empty results pass straight up and end the parse. No state is
 * kept between calls.
 */
#include "patterns/MotionFileReader.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "model/NumberText.h"
#include "model/Sizes.h"

namespace quillon::motionfile
{
namespace
{
constexpr const char* kHeader = "KVMOTION 1";
constexpr const char* kDefaultGroup = "USER";

// A fixed set, so the result does not depend on the C locale, and the bytes of multi-byte UTF-8
// characters simply count as non-space.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A final newline adds no empty last line: "a\nb\n" gives two lines, and empty text gives none. A
// CR before the newline stays on the line, and parse takes it off.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < text.size())
    {
        const size_t end = text.find('\n', begin);
        if (end == std::string::npos)
        {
            lines.push_back(text.substr(begin));
            break;
        }
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

std::vector<std::string> splitWords(const char* p)
{
    std::vector<std::string> words;
    while (*p != 0)
    {
        while (*p != 0 && isSpace(*p))
            ++p;
        const char* start = p;
        while (*p != 0 && ! isSpace(*p))
            ++p;
        // Trailing spaces end in an empty run, which must not become a token, since parsePoint
        // would refuse it and the whole file with it.
        if (p != start)
            words.emplace_back(start, p);
    }
    return words;
}

// "x:y" with y "x" for a point without a value; text after either number is ignored.
std::optional<motion::Point> parsePoint(const std::string& token)
{
    const size_t colon = token.find(':');
    if (colon == std::string::npos)
        return std::nullopt;

    const std::string xText = token.substr(0, colon);
    const std::string yText = token.substr(colon + 1);

    motion::Point point;
    const char* xp = xText.c_str();
    if (! numbertext::readFloat(xp, point.x))
        return std::nullopt;

    if (yText == "x")
    {
        point.y = std::numeric_limits<float>::quiet_NaN();
        return point;
    }

    const char* yp = yText.c_str();
    if (! numbertext::readFloat(yp, point.y))
        return std::nullopt;
    return point;
}

// The rest of a "curve" line: param relative hold, then point tokens in increasing x.
std::optional<motion::Curve> parseCurve(const char* p)
{
    int param = 0, relative = 0, hold = 0;
    // These calls rely on p moving past each number, so their order is the field order and p is
    // left at the first point token.
    if (! numbertext::readInt(p, param) || ! numbertext::readInt(p, relative) || ! numbertext::readInt(p, hold))
        return std::nullopt;
    if (param < 0 || param >= kNumLockParameters)
        return std::nullopt;

    motion::Curve curve { param, relative != 0, hold != 0, {} };
    for (const auto& token : splitWords(p))
    {
        const auto point = parsePoint(token);
        if (! point)
            return std::nullopt;
        // Written as a negated "greater than" so that a NaN x is refused along with an equal or
        // smaller one. Strictly rising x also keeps the divisor of a ramp between two points above
        // zero.
        if (! curve.points.empty() && ! (point->x > curve.points.back().x))
            return std::nullopt;
        curve.points.push_back(*point);
    }
    return curve;
}

// Runs only after the last line has been read, because a "bars" line may come after the curves
// whose points it limits.
bool isAcceptable(const motion::Template& motion)
{
    if (motion.bars != 1 && motion.bars != 2 && motion.bars != 4 && motion.bars != 8)
        return false;
    if (motion.curves.empty() || motion.name.empty())
        return false;

    // Both ends are allowed: with 2 bars x may run from 0 to 32, so a ramp can aim at the closing
    // edge although the last position sampled is 31. A NaN x fails the range test too, which
    // covers a curve's first point.
    const float length = (float) motion.lengthInSteps();
    for (const auto& curve : motion.curves)
        for (const auto& point : curve.points)
            if (! (point.x >= 0.0f && point.x <= length))
                return false;
    return true;
}

// The bytes as text: UTF-8 (a leading byte-order mark dropped) or UTF-16 with its mark; nothing
// for binary data.
std::optional<std::string> decodeText(const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const unsigned char*>(data.getData());
    const size_t size = data.getSize();

    // The UTF-16 marks are tested first, because plain letters in UTF-16 contain zero bytes and
    // the binary check further down would refuse them.
    if (size >= 2 && ((bytes[0] == 0xff && bytes[1] == 0xfe) || (bytes[0] == 0xfe && bytes[1] == 0xff)))
        return juce::String::createStringFromData(bytes, (int) size).toStdString();

    size_t start = 0;
    if (size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
        start = 3;

    const auto* text = reinterpret_cast<const char*>(bytes) + start;
    const size_t length = size - start;
    if (length == 0)
        return std::string(); // an empty block has no bytes to look at
    if (std::memchr(text, 0, length) != nullptr || ! juce::CharPointer_UTF8::isValidString(text, (int) length))
        return std::nullopt;

    return std::string(text, length);
}
} // namespace

std::optional<motion::Template> parse(const std::string& text)
{
    const auto lines = splitLines(text);
    // Only the first ten characters are compared, so a CR left at the end of the header line does
    // not matter.
    if (lines.empty() || lines.front().compare(0, 10, kHeader) != 0)
        return std::nullopt;

    // The starting count of 0 bars fails isAcceptable, so a file without a "bars" line is refused,
    // as is one without a name. A missing "group" line just leaves the default group.
    motion::Template motion { {}, kDefaultGroup, 0, {} };

    for (size_t i = 1; i < lines.size(); ++i)
    {
        std::string line = lines[i];
        if (! line.empty() && line.back() == '\r')
            line.pop_back();

        size_t keywordStart = 0;
        while (keywordStart < line.size() && isSpace(line[keywordStart]))
            ++keywordStart;
        size_t keywordEnd = keywordStart;
        while (keywordEnd < line.size() && ! isSpace(line[keywordEnd]))
            ++keywordEnd;

        const std::string keyword = line.substr(keywordStart, keywordEnd - keywordStart);
        // Exactly one separator is dropped and further spaces belong to the value, so "name", two
        // spaces and "A" give " A". A keyword with nothing after it gives an empty value.
        const std::string value = keywordEnd + 1 <= line.size() ? line.substr(keywordEnd + 1) : std::string();
        const char* rest = line.c_str() + keywordEnd;

        if (keyword == "name")
        {
            // A repeated "name", "group" or "bars" line replaces the earlier value, whereas each
            // "curve" line adds another curve.
            motion.name = value;
        }
        else if (keyword == "group")
        {
            motion.group = value;
        }
        else if (keyword == "bars")
        {
            // An unreadable count leaves the file without a valid length.
            if (! numbertext::readInt(rest, motion.bars))
                motion.bars = 0;
        }
        else if (keyword == "curve")
        {
            auto curve = parseCurve(rest);
            if (! curve)
                return std::nullopt;
            motion.curves.push_back(std::move(*curve));
        }
    }

    if (! isAcceptable(motion))
        return std::nullopt;
    return motion;
}

std::optional<motion::Template> read(const juce::File& file)
{
    // Only regular files: a pipe or a device under the right name would block the read or never end.
    std::error_code error;
    if (! std::filesystem::is_regular_file(file.getFullPathName().toStdString(), error))
        return std::nullopt;
    if (file.getSize() > kMaxFileBytes)
        return std::nullopt;

    juce::FileInputStream stream(file);
    if (! stream.openedOk())
        return std::nullopt;

    juce::MemoryBlock data;
    // One byte more than the limit is requested, so a file that grew after the size check shows up
    // as too large instead of being cut short unnoticed.
    stream.readIntoMemoryBlock(data, (juce::pointer_sized_int) kMaxFileBytes + 1);
    if ((juce::int64) data.getSize() > kMaxFileBytes)
        return std::nullopt;

    const auto text = decodeText(data);
    if (! text)
        return std::nullopt;
    return parse(*text);
}
} // namespace quillon::motionfile

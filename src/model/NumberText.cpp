/*
 * Formats and reads decimal numbers with std::to_chars and std::from_chars, so the text does not
 * depend on the locale. The readers skip white space, take an optional sign and the number after
 * it, and move the caller's pointer only on success; on failure pointer and output stay as they
 * were. Input must be zero-terminated, because scanning stops on a character and checks no length.
 */
#include "model/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

namespace quillon::numbertext
{
namespace
{
bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }
bool isSpace(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

const char* skipSpace(const char* p) noexcept
{
    while (isSpace(*p))
        ++p;
    return p;
}

// End of the decimal number starting at p (after any sign), or p when there is none. Also tells
// whether its magnitude is at least 1, which decides overflow from underflow when it is out of range.
const char* scanDecimal(const char* p, bool& atLeastOne) noexcept
{
    const char* q = p;
    long magnitude = 0; // decimal exponent of the leading digit, roughly
    bool anyDigit = false, leadingFound = false;
    long zerosAfterPoint = 0;

    for (; isDigit(*q); ++q)
    {
        anyDigit = true;
        if (*q != '0' || leadingFound)
        {
            leadingFound = true;
            ++magnitude;
        }
    }
    if (*q == '.')
    {
        ++q;
        for (; isDigit(*q); ++q)
        {
            anyDigit = true;
            if (! leadingFound)
            {
                if (*q == '0')
                    ++zerosAfterPoint;
                else
                    leadingFound = true;
            }
        }
    }
    if (! anyDigit)
        return p;

    // Digits before the point count up, zeros right after it count down: 123.4 gives 3, 0.5 gives
    // 0 and 0.05 gives -1. The exponent is added later, so 0.05e2 ends at 1 and is at least one.
    if (magnitude == 0)
        magnitude = -zerosAfterPoint;

    if (*q == 'e' || *q == 'E')
    {
        const char* e = q + 1;
        bool negative = false;
        if (*e == '+' || *e == '-')
            negative = (*e++ == '-');
        // An "e" without digits behind it is not part of the number: "2em" ends after the 2.
        if (isDigit(*e))
        {
            long exponent = 0;
            // The cap keeps a long run of exponent digits from overflowing.
            for (; isDigit(*e); ++e)
                exponent = std::min(exponent * 10 + (*e - '0'), 100000L);
            magnitude += negative ? -exponent : exponent;
            q = e;
        }
    }
    atLeastOne = magnitude > 0;
    return q;
}
} // namespace

juce::String formatFixed(double value, int decimals)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
    // The largest doubles have 309 digits before the point; when the decimals no longer fit in the
    // buffer, the text becomes "0".
    if (result.ec != std::errc())
        return "0";
    return juce::String(buffer, (size_t) (result.ptr - buffer));
}

char* writeShortest(char* dest, char* end, double value) noexcept
{
    if (dest == nullptr || end <= dest)
        return nullptr;
    if (! std::isfinite(value))
        value = 0.0;

    // Without a precision, this writes the fewest digits that read back as the same double, and no
    // exponent. No terminating zero is written; the returned pointer marks the end.
    const auto result = std::to_chars(dest, end, value, std::chars_format::fixed);
    return result.ec == std::errc() ? result.ptr : nullptr;
}

bool readDouble(const char*& p, double& out) noexcept
{
    const char* start = skipSpace(p);
    const char* q = start;
    bool negative = false;
    // The sign is taken here because std::from_chars does not accept a leading "+".
    if (*q == '+' || *q == '-')
        negative = (*q++ == '-');

    bool atLeastOne = false;
    const char* end = scanDecimal(q, atLeastOne);
    if (end == q)
        return false;

    double value = 0.0;
    const auto result = std::from_chars(q, end, value, std::chars_format::general);
    // std::from_chars leaves value unchanged when out of range, so the scanned magnitude decides:
    // 1e999 becomes infinity, 1e-999 becomes 0.
    if (result.ec == std::errc::result_out_of_range)
        value = atLeastOne ? std::numeric_limits<double>::infinity() : 0.0;
    else if (result.ec != std::errc())
        return false;

    out = negative ? -value : value;
    p = end;
    return true;
}

bool readFloat(const char*& p, float& out) noexcept
{
    double value = 0.0;
    if (! readDouble(p, value))
        return false;

    // Converting a double beyond float's range is undefined behaviour, so infinity is set
    // explicitly.
    if (std::abs(value) > (double) FLT_MAX)
        out = value < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    else
        out = (float) value;
    return true;
}

bool readInt(const char*& p, int& out) noexcept
{
    const char* q = skipSpace(p);
    bool negative = false;
    if (*q == '+' || *q == '-')
        negative = (*q++ == '-');
    if (! isDigit(*q))
        return false;

    long long value = 0;
    // The cap is the magnitude of INT_MIN, so -2147483648 reads exactly while larger positive
    // numbers end at 2147483647. It also keeps the sum from overflowing.
    for (; isDigit(*q); ++q)
        value = std::min(value * 10 + (*q - '0'), (long long) INT_MAX + 1);

    if (negative)
        value = -value;
    out = (int) std::clamp(value, (long long) INT_MIN, (long long) INT_MAX);
    p = q;
    return true;
}
} // namespace quillon::numbertext

/*
 * Turns one text line of the beat library into a checked record, either a pattern or a percussion
 * loop or fill. The line is cut into tokens: the leading ones form a head, where one bad number
 * rejects the line, and the rest are hits, where a bad one is skipped and reading goes on. Pattern
 * hits are wrapped and merged as they arrive, then sorted and given a median velocity per track;
 * percussion hits are stored in the order they come. Tokens are views into the caller's text,
 * which must stay alive during the call.
 */
#include "generator/LibraryLineReader.h"

#include <algorithm>
#include <climits>

namespace quillon
{
namespace
{
// A carriage return counts as blank, so a line with a Windows ending reads the same as one
// without. A newline does not, so the text has to be split into lines beforehand.
constexpr bool isBlank(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

constexpr bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// Hands out the blank-separated tokens of a line, one at a time.
class TokenReader
{
public:
    explicit TokenReader(std::string_view lineText) noexcept : rest(lineText) {}

    // Skips blanks, then takes everything up to the next one. The token is never empty on success,
    // and on false it is left as it was.
    bool next(std::string_view& token) noexcept
    {
        size_t start = 0;
        while (start < rest.size() && isBlank(rest[start]))
            ++start;

        if (start == rest.size())
            return false;

        auto end = start;
        while (end < rest.size() && ! isBlank(rest[end]))
            ++end;

        token = rest.substr(start, end - start);
        rest.remove_prefix(end);
        return true;
    }

private:
    std::string_view rest;
};

// Reads an optionally signed decimal number at the start of text. Numbers beyond the int range
// saturate, so absurd values fail the range checks instead of wrapping. Returns the characters
// used, 0 when there is no number.
size_t readLeadingInt(std::string_view text, int& value) noexcept
{
    size_t pos = 0;
    bool negative = false;

    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';

    const auto firstDigit = pos;
    long long magnitude = 0;

    // Capping after each digit keeps the product well inside long long however many digits follow.
    // The cap is one above INT_MAX so that INT_MIN can still be reached with a minus sign.
    for (; pos < text.size() && isDigit(text[pos]); ++pos)
        magnitude = std::min(magnitude * 10 + (text[pos] - '0'), (long long) INT_MAX + 1);

    if (pos == firstDigit)
        return 0;

    const auto signedValue = negative ? -magnitude : magnitude;
    value = (int) std::clamp(signedValue, (long long) INT_MIN, (long long) INT_MAX);
    return pos;
}

// The whole token must be used, so "12a" fails. The token must not be empty, which TokenReader
// ensures, because zero characters used would match a length of zero.
bool readWholeInt(std::string_view token, int& value) noexcept
{
    int number = 0;
    if (readLeadingInt(token, number) != token.size())
        return false;

    value = number;
    return true;
}

// Masks are plain bit sets: no sign, saturating at all bits set.
bool readWholeUnsigned(std::string_view token, unsigned& value) noexcept
{
    // One leading plus is accepted. A minus fails the digit check below, and a plus alone is
    // caught by the empty test.
    if (! token.empty() && token.front() == '+')
        token.remove_prefix(1);

    if (token.empty())
        return false;

    unsigned long long number = 0;
    for (auto c : token)
    {
        if (! isDigit(c))
            return false;
        number = std::min(number * 10 + (unsigned long long) (c - '0'), (unsigned long long) UINT_MAX);
    }

    value = (unsigned) number;
    return true;
}

// A hit is four dot-separated numbers; anything after the fourth is ignored.
bool readHitToken(std::string_view token, std::array<int, 4>& numbers) noexcept
{
    // A dot comes off before each number but the first, so "3.12.-5.90" gives 3, 12, -5 and 90. A
    // failure can leave the first numbers overwritten, so callers use them only on true.
    for (size_t i = 0; i < numbers.size(); ++i)
    {
        if (i > 0)
        {
            if (token.empty() || token.front() != '.')
                return false;
            token.remove_prefix(1);
        }

        const auto used = readLeadingInt(token, numbers[i]);
        if (used == 0)
            return false;
        token.remove_prefix(used);
    }

    return true;
}

// The array's size sets how many tokens are taken, and a missing token fails like a bad one.
template <size_t N>
bool readHead(TokenReader& tokens, std::array<int, N>& numbers) noexcept
{
    std::string_view token;

    for (auto& number : numbers)
        if (! tokens.next(token) || ! readWholeInt(token, number))
            return false;

    return true;
}

bool isOneOf(int value, std::initializer_list<int> allowed) noexcept
{
    return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

void addPatternHit(PatternRecord& record, int trackIndex, int stepInPattern, int offset, int velocity)
{
    // With 16 steps to a bar, step 21 lands in bar 1 on step 5. The step must lie within the
    // pattern, or the index would leave the bars.
    auto& bar = record.bars[(size_t) (stepInPattern / kStepsPerBar)];
    const auto step = stepInPattern % kStepsPerBar;

    auto existing = std::find_if(bar.begin(), bar.end(),
                                 [&](const LibraryEvent& e) { return e.track == trackIndex && e.step == step; });

    if (existing != bar.end())
    {
        // A second hit on the same place plays as one more ratchet of the first.
        existing->ratchets = std::min(existing->ratchets, 3) + 1;
        // Merged hits give up their offset and keep the louder velocity, so a pair at 70 and 95
        // plays at 95. The ratchet count stops at 4.
        existing->offset = 0;
        existing->velocity = std::max(existing->velocity, velocity);
        return;
    }

    bar.push_back({ trackIndex, step, offset, velocity, 1 });
    record.tracks.insert(trackIndex);
}

void computeMedianVelocities(PatternRecord& record)
{
    for (auto trackIndex : record.tracks)
    {
        std::vector<int> velocities;

        for (const auto& bar : record.bars)
            for (const auto& event : bar)
                if (event.track == trackIndex)
                    velocities.push_back(event.velocity);

        std::sort(velocities.begin(), velocities.end());
        // Takes the upper median: for 60, 70, 80 and 90, index 2 gives 80. There is at least one
        // velocity, since a track enters the set only along with a hit.
        record.medianVelocity[(size_t) trackIndex] = velocities[velocities.size() / 2];
    }
}
} // namespace

std::optional<PatternRecord> readPatternLine(std::string_view line)
{
    TokenReader tokens(line);
    std::array<int, 5> head {};

    if (! readHead(tokens, head))
        return std::nullopt;

    const auto [genre, dense, tension, group, numBars] = head;

    // numBars has to pass before it sizes the bars and becomes the divisor for wrapping steps.
    if (genre < 0 || genre >= kNumLibraryGenres || group < 0 || group >= kNumInstrumentGroups
        || ! isOneOf(numBars, { 1, 2, 4 }) || ! isOneOf(dense, { 0, 1 }) || ! isOneOf(tension, { 0, 1 }))
        return std::nullopt;

    PatternRecord record;
    record.genre = genre;
    record.dense = dense;
    record.tension = tension;
    record.group = group;
    record.bars.resize((size_t) numBars);

    const auto patternSteps = kStepsPerBar * numBars;
    std::string_view token;
    std::array<int, 4> hit {};

    while (tokens.next(token))
    {
        if (! readHitToken(token, hit))
            continue;

        auto [trackIndex, step, offset, velocity] = hit;

        if (trackIndex < 0 || trackIndex >= kNumTracks || step < 0)
            continue;

        // Steps wrap within the pattern; a late offset is played as the next step on time.
        step %= patternSteps;
        // The step is already wrapped, so adding 1 cannot overflow even for a saturated number. In
        // a pattern of 32 steps, step 31 with offset 25 becomes step 0, while an offset of 20
        // stays on its step.
        if (offset > 20)
        {
            step = (step + 1) % patternSteps;
            offset = 0;
        }
        offset = std::max(offset, 0);

        addPatternHit(record, trackIndex, step, offset, std::clamp(velocity, 1, 127));
    }

    if (record.tracks.empty())
        return std::nullopt;

    // Sorting waits until all hits are in, since merging can still change an event's values.
    for (auto& bar : record.bars)
        std::sort(bar.begin(), bar.end(), libraryEventOrder);

    computeMedianVelocities(record);
    return record;
}

std::optional<PercussionRecord> readPercussionLine(std::string_view afterTag, bool isLoop)
{
    TokenReader tokens(afterTag);
    std::string_view token;
    std::array<int, 1> category {};
    std::array<int, 1> length {};
    unsigned genreMask = 0;
    unsigned levelMask = 0;

    // The checks run left to right, and that order is the order of the fields on the line, so they
    // cannot be rearranged.
    if (! readHead(tokens, category) || ! tokens.next(token) || ! readWholeUnsigned(token, genreMask)
        || ! tokens.next(token) || ! readWholeUnsigned(token, levelMask) || ! readHead(tokens, length))
        return std::nullopt;

    if (category[0] < 0 || category[0] >= kNumPercussionCategories)
        return std::nullopt;

    // The last head number is a length in bars for a loop but a start step within the bar for a
    // fill.
    if (isLoop ? ! isOneOf(length[0], { 1, 2 }) : (length[0] < 0 || length[0] >= kStepsPerBar))
        return std::nullopt;

    PercussionRecord record;
    record.category = category[0];
    record.genreMask = genreMask;
    record.levelMask = levelMask;
    record.barsOrStart = length[0];

    const auto stepRange = isLoop ? kStepsPerBar * length[0] : kStepsPerBar;
    const auto& allowedTracks = percussionTracksForCategory(record.category);
    std::array<int, 4> hit {};

    while (tokens.next(token))
    {
        if (! readHitToken(token, hit))
            continue;

        const auto [trackIndex, step, velocity, ratchets] = hit;

        // Steps outside the range are dropped, not wrapped as in patterns, and the track must be
        // one the category allows. Repeated hits stay separate events.
        if (step < 0 || step >= stepRange
            || std::find(allowedTracks.begin(), allowedTracks.end(), trackIndex) == allowedTracks.end())
            continue;

        // This hit format has no offset, so it is set to 0.
        record.events.push_back({ trackIndex, step, 0, std::clamp(velocity, 1, 127), std::clamp(ratchets, 1, 4) });
    }

    return record;
}
} // namespace quillon

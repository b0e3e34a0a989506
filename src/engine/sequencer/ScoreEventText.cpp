/*
 * Builds a score statement in a fixed buffer, each number written after a space over the previous
 * closing NUL, until one does not fit.
 */
#include "engine/sequencer/ScoreEventText.h"

#include "model/NumberText.h"

namespace quillon::engine
{
ScoreEventText::ScoreEventText() noexcept
{
    text[0] = 'i';
    text[1] = 0;
    size = 1;
}

ScoreEventText& ScoreEventText::add(double value) noexcept
{
    // Once a field has failed, nothing more is appended, so a later p-field cannot slide into its
    // place.
    if (overflowed)
        return *this;

    // Room for the separator, the number and the closing NUL.
    char* const begin = text + size;
    char* const limit = text + capacity - 1;
    if (begin + 1 >= limit)
    {
        overflowed = true;
        return *this;
    }

    *begin = ' ';
    char* const end = numbertext::writeShortest(begin + 1, limit, value);
    if (end == nullptr)
    {
        *begin = 0;
        overflowed = true;
        return *this;
    }

    *end = 0;
    size = (int) (end - text);
    return *this;
}
} // namespace quillon::engine

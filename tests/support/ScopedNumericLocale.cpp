/*
 * Switches the process to a German number format for a scope and then restores the earlier one.
 */
#include "support/ScopedNumericLocale.h"

#include <clocale>
#include <cstdio>

namespace quillon::test
{
ScopedNumericLocale::ScopedNumericLocale()
{
    // Kept for the destructor, since later setlocale calls may overwrite the returned string.
    if (const char* current = std::setlocale(LC_NUMERIC, nullptr))
        previous = current;

    // Systems spell the locale differently; the first one accepted wins.
    for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "de_DE" })
        if (std::setlocale(LC_NUMERIC, name) != nullptr)
        {
            active = true;
            break;
        }
}

ScopedNumericLocale::~ScopedNumericLocale() { std::setlocale(LC_NUMERIC, previous.empty() ? "C" : previous.c_str()); }

std::string ScopedNumericLocale::printfHalf()
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.1f", 0.5);
    return buffer;
}
} // namespace quillon::test

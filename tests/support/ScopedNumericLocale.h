#pragma once

#include <string>

namespace quillon::test
{
// Switches LC_NUMERIC of the process to a comma-decimal locale (de_DE.UTF-8) for one scope, so
// tests can check that stored texts do not follow the locale. isActive() says whether the locale
// could be set; the project's setup script generates it.
class ScopedNumericLocale
{
public:
    ScopedNumericLocale();
    ~ScopedNumericLocale();

    ScopedNumericLocale(const ScopedNumericLocale&) = delete;
    ScopedNumericLocale& operator=(const ScopedNumericLocale&) = delete;

    bool isActive() const noexcept { return active; }

    // What printf makes of 0.5 right now: "0,5" while the locale is active.
    static std::string printfHalf();

private:
    std::string previous;
    bool active = false;
};
} // namespace quillon::test

#pragma once

#include <cstddef>
#include <functional>

#include "kits/import/ParseError.h"

namespace quillon::kitimport
{
// Throws ParseError "cancelled" when the predicate says the job should stop.
inline void throwIfCancelled(const std::function<bool()>& shouldCancel)
{
    if (shouldCancel != nullptr && shouldCancel())
        throw ParseError("cancelled");
}

// A reader's look at its job's cancel predicate inside its loops: step() asks it every
// `interval` steps, now() at once; both throw ParseError "cancelled" once it says so, which the
// job turns into a failed result nobody is shown.
class CancelCheck
{
public:
    explicit CancelCheck(const std::function<bool()>& shouldCancelIn, std::size_t intervalIn = 4096)
        : shouldCancel(shouldCancelIn), interval(intervalIn)
    {
    }

    void step()
    {
        if (++steps % interval == 0)
            now();
    }

    void now() const { throwIfCancelled(shouldCancel); }

private:
    const std::function<bool()>& shouldCancel;
    const std::size_t interval;
    std::size_t steps = 0;
};
} // namespace quillon::kitimport

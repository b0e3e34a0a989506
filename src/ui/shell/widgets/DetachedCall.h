#pragma once

#include <functional>
#include <utility>

namespace quillon
{
// Calls a copy of `callback`. An overlay's close or a list's click may destroy the object that
// holds the callback (the owner resets its pointer inside it); the running closure must not be
// that object's member then. Pass arguments by value when they live in that object too.
template <typename Signature, typename... Args>
void callDetached(const std::function<Signature>& callback, Args&&... args)
{
    if (auto copy = callback)
        copy(std::forward<Args>(args)...);
}
} // namespace quillon

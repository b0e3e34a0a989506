#pragma once

#include <memory>

#include <juce_core/juce_core.h>

namespace quillon::theme
{
// One object of type T per process while anyone holds it: the first caller builds it (through
// `make`), later callers share it, and after the last holder lets go the next call builds a fresh
// one. Each type has its own weak pointer and spin lock, so concurrent first calls build one object.
template <typename T, typename Make>
std::shared_ptr<T> sharedInstance(Make&& make)
{
    static std::weak_ptr<T> instance;
    static juce::SpinLock lock;

    const juce::SpinLock::ScopedLockType hold(lock);
    if (auto live = instance.lock())
        return live;
    auto created = make();
    instance = created;
    return created;
}
} // namespace quillon::theme

#pragma once

#include <memory>
#include <mutex>

namespace quillon
{
// Lets a thread that may outlive its owner reach the owner only while it exists. The thread keeps
// a copy of the link; the owner cuts it first thing in its destructor, after which no call through
// any copy reaches it. A call runs under the link's lock, so cut() waits for one in progress:
// keep calls short (a hand-over, never a read).
template <typename Owner>
class OwnerLink
{
public:
    explicit OwnerLink(Owner& owner) : shared(std::make_shared<Shared>()) { shared->owner = &owner; }

    // Runs fn(owner) while the owner is linked; false when it no longer is.
    template <typename Fn>
    bool call(Fn&& fn) const
    {
        const std::lock_guard<std::mutex> hold(shared->lock);
        if (shared->owner == nullptr)
            return false;
        fn(*shared->owner);
        return true;
    }

    void cut()
    {
        const std::lock_guard<std::mutex> hold(shared->lock);
        shared->owner = nullptr;
    }

private:
    struct Shared
    {
        std::mutex lock;
        Owner* owner = nullptr; // guarded by lock
    };
    std::shared_ptr<Shared> shared;
};
} // namespace quillon

#include "engine/processor/InstanceTicker.h"

namespace quillon
{
class InstanceTicker::Timer final : public juce::Timer
{
public:
    explicit Timer(InstanceTicker& t) : ticker(t) {}
    void timerCallback() override { ticker.tickAll(); }

private:
    InstanceTicker& ticker;
};

InstanceTicker::InstanceTicker() : timer(std::make_unique<Timer>(*this)) {}

InstanceTicker::~InstanceTicker() { timer->stopTimer(); }

void InstanceTicker::add(Client& client)
{
    const juce::ScopedLock scope(lock);
    clients.addIfNotAlreadyThere(&client);
    if (! timer->isTimerRunning())
        timer->startTimer(intervalMs);
}

void InstanceTicker::remove(Client& client)
{
    // Waits for a tick under way, which holds the lock.
    const juce::ScopedLock scope(lock);
    clients.removeAllInstancesOf(&client);
    if (clients.isEmpty())
        timer->stopTimer();
}

void InstanceTicker::tickAll()
{
    const juce::ScopedLock scope(lock);
    // By index: a client may add or remove another instance from its tick (the lock is re-entrant).
    for (int i = 0; i < clients.size(); ++i)
        clients.getUnchecked(i)->tick();
}

bool InstanceTicker::isTicking() const { return timer->isTimerRunning(); }
} // namespace quillon

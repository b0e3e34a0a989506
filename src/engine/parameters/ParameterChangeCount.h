#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>

namespace quillon
{
// Counts the value changes of a processor's parameters, whichever thread makes them (a host's
// automation, the window, a state load): the audio thread compares the count with the one it last
// acted on instead of reading every parameter each block.
class ParameterChangeCount final : private juce::AudioProcessorParameter::Listener
{
public:
    ParameterChangeCount() = default;
    ~ParameterChangeCount() override;

    // Listens to every parameter of `processor` until destroyed; the parameters must outlive it.
    void listenTo(juce::AudioProcessor& processor);

    // Any thread. Grows with every change; a change made before its parameter's value is read.
    uint64_t count() const noexcept { return changes.load(std::memory_order_acquire); }

private:
    void parameterValueChanged(int, float) override { changes.fetch_add(1, std::memory_order_acq_rel); }
    void parameterGestureChanged(int, bool) override {}

    juce::Array<juce::AudioProcessorParameter*> parameters;
    std::atomic<uint64_t> changes { 0 };

    JUCE_DECLARE_NON_COPYABLE(ParameterChangeCount)
};
} // namespace quillon

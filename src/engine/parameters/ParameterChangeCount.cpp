#include "engine/parameters/ParameterChangeCount.h"

namespace quillon
{
ParameterChangeCount::~ParameterChangeCount()
{
    for (auto* parameter : parameters)
        parameter->removeListener(this);
}

void ParameterChangeCount::listenTo(juce::AudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        parameter->addListener(this);
        parameters.add(parameter);
    }
    // A change made while the listeners were added counts too.
    changes.fetch_add(1, std::memory_order_acq_rel);
}
} // namespace quillon

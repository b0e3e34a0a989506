#include "engine/processor/KitValues.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/state/ExtraState.h"

namespace quillon
{
KitValues::Sound KitValues::soundOf(const QuillonAudioProcessor& processor, size_t track)
{
    return { processor.customKitOption[track], processor.customKitPath[track] };
}

KitValues KitValues::capture(const QuillonAudioProcessor& processor)
{
    KitValues values;
    for (size_t t = 0; t < (size_t) kNumTracks; ++t)
        values.sounds[t] = soundOf(processor, t);
    for (const auto* parameter : extrastate::kitParameters(processor.parameters))
        values.parameters.push_back(parameter->getValue());
    return values;
}
} // namespace quillon

#include "model/KeyNames.h"

namespace quillon
{
juce::String withPlatformKeyNames(const juce::String& text)
{
#if JUCE_MAC
    return text;
#else
    return text.replace("Cmd+", "Ctrl+").replace("Cmd ", "Ctrl ");
#endif
}
} // namespace quillon

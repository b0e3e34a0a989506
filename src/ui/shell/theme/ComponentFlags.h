#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon::theme
{
// Component properties through which a view picks a widget's look, instead of a subclass.
namespace flags
{
inline constexpr const char* ghost = "ghost"; // flat button without a resting fill
inline constexpr const char* allHeld = "allHeld"; // layer chip whose every lane is held
inline constexpr const char* chip = "chip"; // segmented button drawn as a chip
inline constexpr const char* bipolar = "bipolar"; // knob whose arc starts at its middle
} // namespace flags

// An absent property counts as false.
inline bool hasFlag(const juce::Component& component, const char* name)
{
    return (bool) component.getProperties().getWithDefault(name, false);
}

inline void setFlag(juce::Component& component, const char* name, bool on) { component.getProperties().set(name, on); }
} // namespace quillon::theme

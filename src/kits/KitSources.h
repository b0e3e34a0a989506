#pragma once

// The sound sources that generated kits draw from. Factory and External are never both off: a
// click that would turn off the last one is refused and the toggle springs back.
namespace quillon::kitsources
{
struct Flags
{
    bool factory = true;
    bool external = true;

    bool operator==(const Flags& other) const { return factory == other.factory && external == other.external; }
};

// The flags after the Factory toggle was clicked into `toggleOn`.
inline Flags afterFactoryClick(Flags flags, bool toggleOn)
{
    if (toggleOn || flags.external)
        flags.factory = toggleOn;
    return flags;
}

// The flags after the External toggle was clicked into `toggleOn`.
inline Flags afterExternalClick(Flags flags, bool toggleOn)
{
    if (toggleOn || flags.factory)
        flags.external = toggleOn;
    return flags;
}
} // namespace quillon::kitsources

#pragma once

namespace quillon
{
// Whether this process is JUCE's LV2 manifest helper, which the build runs to write the bundle's
// Turtle files. It makes an instance and an editor only to read their descriptions and never plays
// them, so such an instance leaves the user's folders alone (no factory samples, presets folder or
// settings file).
bool isLv2ManifestHelper();
} // namespace quillon

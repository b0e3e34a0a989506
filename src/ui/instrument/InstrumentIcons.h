#pragma once

// The instrument area's own icon bodies, stroked in currentColor so the views recolour them. The
// chevrons, the keyboard and the padlock are the shared ones of the top bar and the pads.
namespace quillon::icons
{
inline constexpr const char* headphones =
    "<g stroke=\"currentColor\" fill=\"none\" stroke-width=\"1.75\" stroke-linecap=\"round\" "
    "stroke-linejoin=\"round\"><path d=\"M4.5 14v-2a7.5 7.5 0 0 1 15 0v2\"/>"
    "<rect x=\"3.5\" y=\"13.5\" width=\"4\" height=\"6.5\" rx=\"1.6\"/>"
    "<rect x=\"16.5\" y=\"13.5\" width=\"4\" height=\"6.5\" rx=\"1.6\"/></g>";
inline constexpr const char* sampleWave =
    "<path d=\"M3 12h2M7 8v8M11 5v14M15 9v6M19 7v10\" stroke=\"currentColor\" fill=\"none\" stroke-width=\"1.75\" "
    "stroke-linecap=\"round\"/>";
} // namespace quillon::icons

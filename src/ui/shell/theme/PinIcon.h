#pragma once

namespace quillon::theme
{
// The hold pin of rows and lanes (needle and head), stroked in the current colour.
inline constexpr const char* pinIconSvg =
    "<g fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\" "
    "stroke-linejoin=\"round\"><path d=\"M12 17v5\"/><path d=\"M9 4h6l-1 6 3 3v2H7v-2l3-3z\"/></g>";
} // namespace quillon::theme

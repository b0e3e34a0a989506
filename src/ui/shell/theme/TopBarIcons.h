/*
 * Holds the icons as SVG fragments without a root element, for code that wraps them before
 * parsing. Their coordinates lie within a 24 by 24 square, and the outlined ones share their
 * stroke attributes through two macros.
 */
#pragma once

// The top bar's icon bodies, drawn in currentColor so the buttons recolour them.
namespace quillon::icons
{
// The macros are string literals that the compiler joins to their neighbours. The " " between two
// of them is needed, since attributes must be separated by a space. Both are undefined at the end
// so they do not leak into including files.
#define QUILLON_STROKE "stroke=\"currentColor\" stroke-width=\"1.75\" fill=\"none\""
#define QUILLON_ROUND "stroke-linecap=\"round\" stroke-linejoin=\"round\""
inline constexpr const char* undo =
    "<path d=\"M9 14L4 9l5-5\" " QUILLON_STROKE " " QUILLON_ROUND "/>"
    "<path d=\"M4 9h10.5a5.5 5.5 0 0 1 0 11H11\" " QUILLON_STROKE " " QUILLON_ROUND "/>";
// Mirrors `undo` about x = 12: 4 becomes 20 and 9 becomes 15. Change the two together.
inline constexpr const char* redo =
    "<path d=\"M15 14l5-5-5-5\" " QUILLON_STROKE " " QUILLON_ROUND "/>"
    "<path d=\"M20 9H9.5a5.5 5.5 0 0 0 0 11H13\" " QUILLON_STROKE " " QUILLON_ROUND "/>";
inline constexpr const char* settings =
    "<path d=\"M4 7h16M4 12h16M4 17h16\" " QUILLON_STROKE " stroke-linecap=\"round\"/>";
// The two filled blocks are 3 wide and centred on the lines at x 8 and 16, reaching halfway down
// the frame.
inline constexpr const char* midiMode =
    "<rect x=\"3\" y=\"4\" width=\"18\" height=\"16\" rx=\"2\" " QUILLON_STROKE " stroke-linejoin=\"round\"/>"
    "<path d=\"M8 4v16M12 4v16M16 4v16\" " QUILLON_STROKE " stroke-linejoin=\"round\"/>"
    "<path d=\"M6.5 4v8h3V4M14.5 4v8h3V4\" fill=\"currentColor\"/>";
inline constexpr const char* play = "<path d=\"M8 5.5v13a.8.8 0 0 0 1.2.7l10.4-6.5a.8.8 0 0 0 0-1.4L9.2 4.8A.8.8 0 0 0 "
                                    "8 5.5z\" fill=\"currentColor\"/>";
inline constexpr const char* stop = "<rect x=\"6\" y=\"6\" width=\"12\" height=\"12\" rx=\"2\" fill=\"currentColor\"/>";
inline constexpr const char* presetAdd = "<path d=\"M12 5v14M5 12h14\" " QUILLON_STROKE " stroke-linecap=\"round\"/>";
inline constexpr const char* previous = "<path d=\"M15 6l-6 6 6 6\" " QUILLON_STROKE " " QUILLON_ROUND "/>";
inline constexpr const char* next = "<path d=\"M9 6l6 6-6 6\" " QUILLON_STROKE " " QUILLON_ROUND "/>";
inline constexpr const char* instrument =
    "<circle cx=\"12\" cy=\"12\" r=\"7\" " QUILLON_STROKE " stroke-linecap=\"round\"/>"
    "<path d=\"M12 12l3.5-3.5\" " QUILLON_STROKE " stroke-linecap=\"round\"/>"
    "<path d=\"M12 2v1.5M12 20.5V22M2 12h1.5M20.5 12H22\" " QUILLON_STROKE " stroke-linecap=\"round\"/>";
#undef QUILLON_STROKE
#undef QUILLON_ROUND
} // namespace quillon::icons

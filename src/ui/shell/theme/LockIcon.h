#pragma once

namespace quillon::theme
{
// The padlock of locked tracks (body and shackle), stroked in the current colour.
inline constexpr const char* lockIconSvg =
    R"(<rect x="5" y="11" width="14" height="10" rx="2" fill="none" stroke="currentColor" stroke-width="2" )"
    R"(stroke-linecap="round"/><path d="M8 11V8a4 4 0 0 1 8 0v3" fill="none" stroke="currentColor" )"
    R"(stroke-width="2" stroke-linecap="round"/>)";
} // namespace quillon::theme

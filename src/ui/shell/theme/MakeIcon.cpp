/*
 * Wraps an SVG fragment in a complete document, then lets JUCE parse it and build the drawable.
 * The second overload replaces the caller's pointer, even with null on failure.
 */
#include "ui/shell/theme/MakeIcon.h"

namespace quillon::theme
{
std::unique_ptr<juce::Drawable> makeIcon(const char* svgBody)
{
    const auto body = juce::String::fromUTF8(svgBody != nullptr ? svgBody : "").replace("currentColor", "#FFFFFF");
    const auto text = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">" + body + "</svg>";
    if (const auto xml = juce::parseXML(text))
        return juce::Drawable::createFromSVG(*xml);
    return nullptr;
}

void makeIcon(std::unique_ptr<juce::Drawable>& out, const char* svgBody) { out = makeIcon(svgBody); }
} // namespace quillon::theme

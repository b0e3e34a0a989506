/*
 * Loads three embedded typefaces and makes fonts of a given height and spacing from them. Each
 * accessor holds its face in a function-local static, so the resource is read on the first call
 * and later calls share the same face. The regular, semiBold and bold helpers all go through
 * withTypeface.
 */
#include "ui/shell/theme/Fonts.h"

#include "model/EmbeddedResources.h"

namespace quillon::theme
{
namespace
{
// A missing resource falls back to the default sans-serif face rather than drawing nothing.
juce::Typeface::Ptr loadTypeface(const char* resourceName)
{
    // Two failures lead to the fallback below: an empty resource, and bytes that JUCE cannot turn
    // into a typeface.
    const auto bytes = readEmbeddedResource(resourceName);
    if (bytes.getSize() > 0)
        if (auto face = juce::Typeface::createSystemTypefaceFor(bytes.getData(), bytes.getSize()))
            return face;
    return juce::Font().getTypefacePtr();
}

juce::Font withTypeface(const juce::Typeface::Ptr& face, float height, float extraKerning)
{
    // The kerning factor is a proportion of the height: 0.04 at height 13 adds about half a pixel
    // per character.
    return juce::Font(face).withHeight(height).withExtraKerningFactor(extraKerning);
}
} // namespace

juce::Typeface::Ptr Fonts::regularTypeface()
{
    // The fallback face is cached in the same way, so a failed load is not retried.
    static const juce::Typeface::Ptr face = loadTypeface("fonts/RobotoCondensedRegular.ttf_sealed");
    return face;
}

juce::Typeface::Ptr Fonts::semiBoldTypeface()
{
    static const juce::Typeface::Ptr face = loadTypeface("fonts/RobotoCondensedSemiBold.ttf_sealed");
    return face;
}

juce::Typeface::Ptr Fonts::boldTypeface()
{
    static const juce::Typeface::Ptr face = loadTypeface("fonts/RobotoCondensedBold.ttf_sealed");
    return face;
}

juce::Font Fonts::regular(float height, float extraKerning)
{
    return withTypeface(regularTypeface(), height, extraKerning);
}
juce::Font Fonts::semiBold(float height, float extraKerning)
{
    return withTypeface(semiBoldTypeface(), height, extraKerning);
}
juce::Font Fonts::bold(float height, float extraKerning) { return withTypeface(boldTypeface(), height, extraKerning); }
} // namespace quillon::theme

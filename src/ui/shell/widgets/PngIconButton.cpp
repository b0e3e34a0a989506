/*
 * Draws image buttons that scale their picture down to fit. Both classes share one placement
 * calculation, and both paint nothing of the picture when the image is invalid.
 */
#include "ui/shell/widgets/PngIconButton.h"

#include <algorithm>

namespace quillon
{
PngIconButton::PngIconButton(const juce::String& name, juce::Image normal, juce::Image on)
    : juce::Button(name), normalImage(std::move(normal)), onImage(std::move(on))
{
    setWantsKeyboardFocus(false);
    // Without an on image a click does not flip the toggle state, so the button acts as a plain
    // push button.
    setClickingTogglesState(onImage.isValid());
}

juce::Rectangle<int> PngIconButton::imagePlacement(int width, int height, const juce::Image& image)
{
    const double iw = image.getWidth(), ih = image.getHeight();
    // The 1.0 stops enlargement. A 100 x 50 image in a 50 x 50 button gets s = 0.5 and lands at
    // (0, 12), sized 50 x 25, as fractions are cut off. The image must have a non-zero size, which
    // callers ensure by testing isValid first.
    const double s = std::min({ (double) width / iw, (double) height / ih, 1.0 });
    return { (int) (((double) width - iw * s) / 2.0), (int) (((double) height - ih * s) / 2.0), (int) (iw * s),
             (int) (ih * s) };
}

void PngIconButton::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    // The cast picks the 0..255 alpha overload, so this is 1/255 black; a float 1.0 would be
    // opaque.
    g.fillAll(juce::Colours::black.withAlpha((juce::uint8) 1));
    const bool showOn = getToggleState() && onImage.isValid();
    const auto& image = showOn ? onImage : normalImage;
    if (! image.isValid())
        return;

    float opacity = 1.0f;
    if (! isEnabled())
        opacity = (highlighted && fullOpacityOnHover && ! showOn) ? 1.0f : 0.5f;
    g.setOpacity(opacity);
    const auto place = imagePlacement(getWidth(), getHeight(), image);
    g.drawImage(image, place.getX(), place.getY(), place.getWidth(), place.getHeight(), 0, 0, image.getWidth(),
                image.getHeight());
}

StaticPngIconButton::StaticPngIconButton(const juce::String& name, juce::Image picture)
    : juce::Button(name), image(std::move(picture))
{
    setWantsKeyboardFocus(false);
}

void StaticPngIconButton::paintButton(juce::Graphics& g, bool, bool)
{
    g.fillAll(juce::Colours::transparentBlack);
    if (! image.isValid())
        return;
    const auto place = PngIconButton::imagePlacement(getWidth(), getHeight(), image);
    g.drawImage(image, place.getX(), place.getY(), place.getWidth(), place.getHeight(), 0, 0, image.getWidth(),
                image.getHeight());
}
} // namespace quillon

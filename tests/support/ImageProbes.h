#pragma once

#include <functional>

#include <juce_graphics/juce_graphics.h>

namespace quillon::test
{
// A transparent ARGB image and a way to paint into it.
inline juce::Image paintImage(int width, int height, const std::function<void(juce::Graphics&)>& paint)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics g(image);
    paint(g);
    return image;
}

// Sum of the absolute channel differences, alpha included: 0 for the same colour, up to 1020.
inline int colourDistance(juce::Colour a, juce::Colour b)
{
    return std::abs(a.getRed() - b.getRed()) + std::abs(a.getGreen() - b.getGreen())
           + std::abs(a.getBlue() - b.getBlue()) + std::abs(a.getAlpha() - b.getAlpha());
}

// True when the pixel is within `tolerance` of `colour`.
inline bool pixelIs(const juce::Image& image, int x, int y, juce::Colour colour, int tolerance = 12)
{
    return colourDistance(image.getPixelAt(x, y), colour) <= tolerance;
}

// How many pixels of the image are within `tolerance` of `colour`.
inline int countPixels(const juce::Image& image, juce::Colour colour, int tolerance = 12)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += pixelIs(image, x, y, colour, tolerance) ? 1 : 0;
    return count;
}

// True when no pixel of the image has any alpha.
inline bool isBlank(const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() != 0)
                return false;
    return true;
}
} // namespace quillon::test

#pragma once

#include <juce_core/juce_core.h>

namespace quillon::platform
{
// The product's web pages, in one place. An address left empty hides its link.
enum class WebLink
{
    manual,
    support,
    rating,
    about
};

juce::String webLinkAddress(WebLink link);

// True when the link has an address to show.
bool isWebLinkShown(WebLink link);
} // namespace quillon::platform

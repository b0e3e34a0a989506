#include "platform/WebLinks.h"

namespace quillon::platform
{
juce::String webLinkAddress(WebLink link)
{
    // Placeholders until the product has its pages.
    switch (link)
    {
        case WebLink::manual: return "https://ostrel.invalid/korvanta/manual";
        case WebLink::support: return "https://ostrel.invalid/korvanta/support";
        case WebLink::rating: return "https://ostrel.invalid/korvanta/rate";
        case WebLink::about: return "https://ostrel.invalid/korvanta/about";
    }
    return {};
}

bool isWebLinkShown(WebLink link) { return webLinkAddress(link).isNotEmpty(); }
} // namespace quillon::platform

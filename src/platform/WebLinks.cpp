#include "platform/WebLinks.h"

namespace quillon::platform
{
juce::String webLinkAddress(WebLink link)
{
    // The product has no pages yet: every address stays empty, which hides its link. A page's
    // https address goes here once it exists.
    switch (link)
    {
        case WebLink::manual:
        case WebLink::support:
        case WebLink::rating:
        case WebLink::about: return {};
    }
    return {};
}

bool isWebLinkShown(WebLink link) { return webLinkAddress(link).isNotEmpty(); }
} // namespace quillon::platform

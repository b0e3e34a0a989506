// JUCE's own X11 declarations (its display and its loaded Xlib functions), as JUCE's embedding
// components use them: only a file that asks for them gets them, so it is compiled on its own.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ui/editor/EmbeddingWindow.h"

namespace quillon::embedding
{
bool isCutOffByItsHost(juce::ComponentPeer& peer)
{
#if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return false;
    auto* x11 = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;

    auto window = (::Window) peer.getNativeHandle();
    ::XWindowAttributes attributes;
    if (x11->xGetWindowAttributes(display, window, &attributes) == 0)
        return false;
    const juce::Rectangle<int> whole(attributes.width, attributes.height);
    // The part of the window each window above it leaves, in the window's own coordinates.
    auto seen = whole;
    juce::Point<int> origin; // the window's top left in the coordinates of `window`'s parent
    for (int depth = 0; depth < 32; ++depth)
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (x11->xQueryTree(display, window, &root, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            x11->xFree(children);
        if (parent == 0 || parent == root)
            break;
        ::XWindowAttributes parentAttributes;
        if (x11->xGetWindowAttributes(display, window, &attributes) == 0
            || x11->xGetWindowAttributes(display, parent, &parentAttributes) == 0)
            return false;
        origin += { attributes.x, attributes.y };
        seen = seen.getIntersection(juce::Rectangle<int>(parentAttributes.width, parentAttributes.height) - origin);
        window = parent;
    }
    return seen != whole;
#else
    juce::ignoreUnused(peer);
    return false;
#endif
}
} // namespace quillon::embedding

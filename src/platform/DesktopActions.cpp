/*
 * Turns folder, file and web requests into one launch of the platform's opener. Paths first go
 * through nearestExistingFolder and addresses through isOpenableWebLink, then both meet in the
 * private open. The result is the launcher's answer, or false for a refused address.
 */
#include "platform/DesktopActions.h"

namespace quillon::platform
{
DesktopActions::DesktopActions(Launcher& l) : launcher(l) {}

bool DesktopActions::openFolder(const juce::File& folder)
{
    return open(nearestExistingFolder(folder).getFullPathName());
}

bool DesktopActions::revealFile(const juce::File& file)
{
    return open(nearestExistingFolder(file.getParentDirectory()).getFullPathName());
}

bool DesktopActions::openWebLink(const juce::String& address) { return isOpenableWebLink(address) && open(address); }

bool DesktopActions::openWebLink(WebLink link) { return openWebLink(webLinkAddress(link)); }

bool DesktopActions::open(const juce::String& target)
{
#if JUCE_MAC
    return launcher.launch({ "open", target });
#else
    return launcher.launch({ "xdg-open", target });
#endif
}

juce::File nearestExistingFolder(const juce::File& folder)
{
    // Never a file: the opener would run it with whatever program its type names.
    auto candidate = folder == juce::File() ? juce::File("/") : folder;
    while (! candidate.isDirectory())
    {
        const auto parent = candidate.getParentDirectory();
        // The root is its own parent, so this test ends the climb. With only /a present, /a/b/c
        // goes to /a/b and stops at /a.
        if (parent == candidate)
            break;
        candidate = parent;
    }
    return candidate;
}

bool isOpenableWebLink(const juce::String& address)
{
    const juce::String scheme = "https://";
    if (! address.startsWithIgnoreCase(scheme))
        return false;
    for (auto c : address)
        if (c <= ' ' || c == 0x7f)
            return false;
    // Without a later slash the whole rest counts as the host; a slash straight after the scheme
    // leaves it empty, and the address is refused.
    const auto host = address.substring(scheme.length()).upToFirstOccurrenceOf("/", false, false);
    return host.isNotEmpty();
}

juce::String showInFileManagerText()
{
#if JUCE_MAC
    return "Show in Finder";
#else
    return "Show in file manager";
#endif
}
} // namespace quillon::platform

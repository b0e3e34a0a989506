#pragma once

#include "platform/Launcher.h"
#include "platform/WebLinks.h"

namespace quillon::platform
{
// Opens folders, reveals files and opens web pages through the desktop's own opener. Every path
// or address is handed over as one argument of its own, so no name can become a command.
class DesktopActions
{
public:
    explicit DesktopActions(Launcher& launcher);

    // Opens the folder, or the nearest existing folder above it when it is missing or not a folder.
    bool openFolder(const juce::File& folder);

    // Opens the folder that holds the file (the nearest existing one when it has gone).
    bool revealFile(const juce::File& file);

    // Opens the address in the web browser; only https addresses are opened.
    bool openWebLink(const juce::String& address);
    bool openWebLink(WebLink link);

private:
    bool open(const juce::String& target);

    Launcher& launcher;
};

// The folder itself when it exists, otherwise its nearest existing parent (the root at worst).
juce::File nearestExistingFolder(const juce::File& folder);

// True for an https address with a host and no blanks or control characters.
bool isOpenableWebLink(const juce::String& address);

// The menu text of the reveal action: the name of this platform's file manager.
juce::String showInFileManagerText();
} // namespace quillon::platform

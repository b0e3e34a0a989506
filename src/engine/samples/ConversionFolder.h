#pragma once

#include <memory>

#include <juce_core/juce_core.h>

namespace quillon
{
// The per-instance folder of converted samples and path stand-ins. It lives in the shared
// temporary directory, so it is made private to this user and never trusted when someone else's
// file, link or folder already sits at its name.
namespace conversionfolder
{
// Creates the folder (mode 0700) when nothing is at its name; accepts a folder that is already
// there only when it is a real folder (not a link) owned by this user with no access for
// anyone else. False when the folder cannot be used.
bool makePrivate(const juce::File& folder);

// Removes the folder and everything in it when it is a folder of this user; anything else at
// its name (a file, a link, someone else's folder) is left alone. Links inside are removed as
// links: nothing they point to is touched.
void remove(const juce::File& folder);

// The folder, shared: it is removed (as remove() does) when the last holder lets it go. A read
// left to finish alone after its instance has gone holds it, so what it converts goes into a
// folder it shares and leaves nothing behind.
std::shared_ptr<const juce::File> removedAfterLastUse(const juce::File& folder);
} // namespace conversionfolder
} // namespace quillon

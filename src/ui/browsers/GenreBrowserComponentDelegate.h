#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
// Told when the genre list's user picked a genre.
class GenreBrowserComponentDelegate
{
public:
    virtual ~GenreBrowserComponentDelegate() = default;
    virtual void onDidSelectGenre(const juce::String& genre) = 0;
};
} // namespace quillon

#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
class ProjectStateService;

// The genres the genre list offers: the ones the generator picks among for "Random", in order.
juce::StringArray genreListNames();

// Makes `genre` the selected prompt's genre as one undo step "Set prompt genre". The current genre
// is compared as the project reports it ("House" reads "Mixed"), so choosing it changes nothing.
// Returns whether anything changed.
bool choosePromptGenre(ProjectStateService& projectState, const juce::String& genre);
} // namespace quillon

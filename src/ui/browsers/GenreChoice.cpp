/*
 * Takes the list's genres from the generator's own choices and writes a pick into the selected
 * prompt's node. Both refusals come before the transaction begins, so a false result leaves the
 * undo history as it was.
 */
#include "ui/browsers/GenreChoice.h"

#include "model/GeneratorVocabulary.h"
#include "model/Keys.h"
#include "model/ProjectStateService.h"

namespace quillon
{
juce::StringArray genreListNames()
{
    juce::StringArray names;
    for (const auto& genre : randomGenreChoices())
        names.add(genre);
    return names;
}

bool choosePromptGenre(ProjectStateService& projectState, const juce::String& genre)
{
    const int prompt = projectState.getSelectedPrompt();
    if (genre == projectState.getPromptGenre(prompt))
        return false;
    auto node = projectState.getPrompt(prompt);
    if (! node.isValid())
        return false;
    projectState.undoManager.beginNewTransaction("Set prompt genre");
    node.setProperty(keys::PromptGenre, genre, &projectState.undoManager);
    return true;
}
} // namespace quillon

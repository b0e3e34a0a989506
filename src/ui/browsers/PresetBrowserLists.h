#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
class PresetService;

// What the preset browser shows and does, without a window: its two categories, the names of
// each, which preset a click loads, when DELETE is offered and what a confirmed delete does.
namespace presetbrowser
{
enum Category
{
    factory = 0,
    user = 1
};

juce::StringArray categoryNames();
// The factory presets in the service's table order, or the user presets as listed now.
juce::StringArray namesOf(const PresetService& service, int category);
// User when the current preset is a user preset: one loaded from the user list, or a name only
// the user list holds (a name also a factory preset's, not loaded from the user list, is factory).
int categoryOfCurrentPreset(const PresetService& service);
// The row of the current preset in `shown`, the list of `category` on screen; -1 when the current
// preset is not there (it stands in the other list, or nowhere).
int rowOfCurrentPreset(const PresetService& service, int category, const juce::StringArray& shown);

// DELETE is offered for a selected row of the user list only.
bool canDelete(int category, int selectedRow, int numNames);

// Loads the preset `name` of row `row` of the list `category` as one undo step: a factory preset,
// or the file of that user row, also when a factory preset or another row has the same name.
// False when nothing was loaded, for instance because the file has gone since the list was made.
bool loadListedPreset(PresetService& service, int category, const juce::String& name, int row);

enum class DeleteOutcome
{
    moved,
    emptyName,
    missing,
    failed
};

struct DeleteResult
{
    DeleteOutcome outcome;
    juce::String text; // what went wrong, empty when moved
};

// Moves the user preset `name` from the Presets folder to the trash: the file of user row `row`
// while it reads `name`, else the file of that name. The name only ever picks a file directly
// inside that folder. When the current preset is the one moved, the project's preset name becomes
// empty (not an undo step).
DeleteResult deleteUserPreset(PresetService& service, const juce::String& name, int row = -1);
} // namespace presetbrowser
} // namespace quillon

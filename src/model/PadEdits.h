#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
class ProjectStateService;

// Whole-pad edits of the pad strip. Each write is one undo step of its name; pads outside 0..15
// and rendered pads (for writes) are refused and change nothing.
namespace padedits
{
inline constexpr const char* pasteUndoName = "Paste pad";
inline constexpr const char* clearUndoName = "Clear pad";
inline constexpr const char* renameUndoName = "Rename pad";
inline constexpr const char* removeNameUndoName = "Remove pad name";

inline constexpr int maxNameLength = 24;

// A typed pad name as it is stored: trimmed, cut to 24 characters, trimmed again.
juce::String trimmedPadName(const juce::String& typed);

bool padHasEvents(const ProjectStateService& project, int pad);

// The pad's stored length in beats (the cache's when the pad node holds none).
int padBeatCount(const ProjectStateService& project, int pad);

// The pad's stored display name; empty when it has none.
juce::String padName(const ProjectStateService& project, int pad);

// Replaces the service's pad clipboard with the pad's events, locks and FX rows. A rendered pad
// may be copied.
void copyPad(ProjectStateService& project, int pad);

// Writes the clipboard's events, length, locks and FX rows into the pad, keeping its name, note
// and lock flag. False (nothing written) with an empty clipboard.
bool pastePad(ProjectStateService& project, int pad);

// Leaves the pad without events, locks or FX steps, 32 beats long.
bool clearPad(ProjectStateService& project, int pad);

// Names the pad with the typed text trimmed to at most 24 characters; an empty result removes the
// name. A name equal to the current one writes nothing.
bool renamePad(ProjectStateService& project, int pad, const juce::String& typed);
} // namespace padedits
} // namespace quillon

#pragma once

#include <vector>

#include <juce_core/juce_core.h>

#include "patterns/StepEdits.h"

// What the editors offer of the step-edit catalogue: menu texts with their bound edits, the edits
// of the draw gestures and the undo names they are committed under. Kept free of any view, so the
// menus and lanes only lay these out.
namespace quillon::stepedit
{
// A menu entry; an entry without an edit is a separator.
struct CatalogueEntry
{
    juce::String text;
    EventEdit edit;

    bool isSeparator() const { return edit == nullptr; }
};

struct CatalogueSubmenu
{
    juce::String name;
    std::vector<CatalogueEntry> entries;
};

// The step menu's submenus "Steps", "Velocity", "Timing" and "Ratchet". The random items share the
// seed drawn when the menu opens.
std::vector<CatalogueSubmenu> makeStepMenuCatalogue(unsigned seed);

// "Region: " + the item text: how a step-menu item is named in the undo history.
juce::String stepMenuUndoName(const juce::String& itemText);

inline const juce::String kPasteUndoName { "Paste" };
inline const juce::String kPasteToAllPadsUndoName { "Paste to all pads" };

// The three lanes of the per-step parameter editor.
enum class ParameterLane
{
    velocity,
    timing,
    ratchet
};

// "Velocity", "Timing", "Ratchet".
juce::String laneName(ParameterLane lane);

// The lane menu's entries; each is committed under its own text.
std::vector<CatalogueEntry> makeLaneMenuEntries(ParameterLane lane, unsigned seed);

// The edit that gives every event the value of `source`; empty when the lane offers none for it
// (a ratchet has no free timing offset).
EventEdit makeSetAllEdit(ParameterLane lane, const BeatEventV3& source);
juce::String setAllUndoName(ParameterLane lane);

// Drawing steps on or off over a range of the step grid.
EventEdit makeDrawStepsEdit(bool on);

// The lane value that a drag to height h (0 bottom .. 1 top) stands for: a velocity 1..127, an
// offset 0..20, or a ratchet count 1..4 where 1 means no ratchet.
int laneValueFromHeight(ParameterLane lane, double height);

// The edit that writes a lane value onto the dragged steps.
EventEdit makeLaneValueEdit(ParameterLane lane, int value);
} // namespace quillon::stepedit

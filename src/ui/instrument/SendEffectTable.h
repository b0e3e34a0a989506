#pragma once

#include <optional>

#include <juce_core/juce_core.h>

#include "ui/instrument/SendValueTexts.h"
#include "ui/shell/widgets/MenuModel.h"

// The send buses' effects as the send-effect panel shows them: names, knob captions, value texts
// and the knob settings an effect starts from when it is chosen.
namespace quillon::sendfx
{
inline constexpr int kNumEffects = 16;
inline constexpr int kOff = -1; // the second slot's "Off"
inline constexpr int kOffMenuId = 1;

struct Knob
{
    const char* caption;
    sendtext::Kind kind;
    float defaultValue; // normalised
};

struct Effect
{
    const char* name; // in menus and tooltips; the host parameter's choice text
    const char* buttonText; // on the slot's button
    Knob a, b;
};

// Effect 0..15; an index outside is clamped.
const Effect& effect(int index);

// The help-text slug of a name: lower case, blanks as "-", anything else outside a-z, 0-9 and "-"
// dropped ("Tape echo" gives "tape-echo").
juce::String slug(const juce::String& name);

// "sendfx.<slug>.a" or ".b" for knob 0 (A) or 1 (B) of an effect.
juce::String knobHelpKey(int index, int which);

// The slot's choice parameter holds the effect index directly in the first slot; in the second,
// choice 0 is Off and 1..16 are the effects.
int indexForChoice(int choice, bool second) noexcept;
int choiceForIndex(int index, bool second) noexcept;

// The effect menu of a slot: "Off" (second slot only, id 1), then the effects grouped by kind with
// id = index + 2; the current index is ticked.
MenuModel menu(int currentIndex, bool second);

// The index a menu result chooses, or nothing when the result chooses nothing the slot can take
// (dismissed, unknown, Off in the first slot).
std::optional<int> indexForMenuResult(int result, bool second) noexcept;

// The slot button's text: "Off" or the effect's button text.
juce::String buttonText(int index);

// The slot button's tooltip: the slot's help text, after the effect's full name and a line break
// when the button shows it shortened.
juce::String buttonTooltip(int index, bool second);
} // namespace quillon::sendfx

/*
 * Holds the fixed table of send effects and converts between the three numberings a slot deals
 * with: the effect index, the value of the slot's choice parameter and the menu item id. A menu is
 * built from the current index, its result comes back through indexForMenuResult as an index, and
 * choiceForIndex turns that into a parameter choice. Only the second slot has an Off state, so its
 * choices are shifted by one, while menu ids mean the same in both slots.
 */
#include "ui/instrument/SendEffectTable.h"

#include <algorithm>
#include <array>

#include "ui/shell/help/HelpTexts.h"

namespace quillon::sendfx
{
namespace
{
using K = sendtext::Kind;

// A row's position is its effect index. Moving a row changes what a choice value selects and which
// effect each number in menuOrder stands for.
const std::array<Effect, kNumEffects> effects { {
    { "Room", "Room", { "Size", K::percent, 0.588235f }, { "Damp", K::percent, 0.7f } },
    { "Reverb", "Reverb", { "Decay", K::percent, 0.877551f }, { "Tone", K::tone, 0.830482f } },
    { "Delay", "Delay", { "Feedback", K::percent, 0.789474f }, { "Time", K::division, 0.6f } },
    { "Grit", "Grit", { "Drive", K::percent, 0.5f }, { "Tone", K::tone, 0.580482f } },
    { "Tape echo", "Tape", { "Feedback", K::percent, 0.555556f }, { "Time", K::division, 0.8f } },
    { "Gated", "Gated", { "Size", K::percent, 0.5f }, { "Gate", K::gateTime, 0.363636f } },
    { "Lo-fi", "Lo-fi", { "Crush", K::percent, 0.5f }, { "Tone", K::tone, 0.646241f } },
    { "Resonator", "Reson", { "Pitch", K::note, 0.333333f }, { "Feedback", K::percent, 0.5f } },
    { "Chorus", "Chorus", { "Rate", K::chorusRate, 0.611385f }, { "Depth", K::percent, 0.5f } },
    { "Flanger", "Flanger", { "Rate", K::flangerRate, 0.436295f }, { "Feedback", K::percent, 0.555556f } },
    { "Reverse", "Reverse", { "Feedback", K::percent, 0.470588f }, { "Time", K::division, 1.0f } },
    { "Wider", "Wider", { "Width", K::percent, 0.6f }, { "Tone", K::tone, 0.830482f } },
    { "Ensemble", "Ensemble", { "Depth", K::percent, 0.5f }, { "Tone", K::tone, 0.75f } },
    { "Plate", "Plate", { "Decay", K::percent, 0.692308f }, { "Tone", K::tone, 0.646241f } },
    { "Ducked reverb", "Ducked", { "Decay", K::percent, 0.877551f }, { "Period", K::period, 0.5f } },
    { "Ring mod", "Ring", { "Freq", K::ringFrequency, 0.559823f }, { "Shape", K::percent, 0.0f } },
} };

// Menu order by kind: spaces, echoes, dirt, modulation, then the resonator; -1 is a separator.
constexpr std::array<int, 20> menuOrder { 0, 13, 1, 5, 14, -1, 2, 4, 10, -1, 3, 6, 15, -1, 8, 9, 11, 12, -1, 7 };
} // namespace

// kOff is clamped to 0 too and would give "Room", so buttonText and buttonTooltip test for it
// before they call this.
const Effect& effect(int index) { return effects[(size_t) std::clamp(index, 0, kNumEffects - 1)]; }

juce::String slug(const juce::String& name)
{
    // Blanks must become hyphens before the filter runs, or it would drop them and join the words.
    return name.toLowerCase().replaceCharacter(' ', '-').retainCharacters("abcdefghijklmnopqrstuvwxyz0123456789-");
}

juce::String knobHelpKey(int index, int which)
{
    return "sendfx." + slug(effect(index).name) + (which == 0 ? ".a" : ".b");
}

int indexForChoice(int choice, bool second) noexcept { return second ? choice - 1 : choice; }

// Inverse of indexForChoice: in the second slot kOff (-1) becomes choice 0 and index 15 becomes
// 16.
int choiceForIndex(int index, bool second) noexcept { return second ? index + 1 : index; }

MenuModel menu(int currentIndex, bool second)
{
    MenuModel model;
    if (second)
        model.addItem(kOffMenuId, "Off", true, currentIndex == kOff);
    for (const int index : menuOrder)
    {
        // The offset of 2 leaves 0 for a dismissed menu and 1 for Off: "Plate", index 13, gets id
        // 15.
        if (index < 0)
            model.addSeparator();
        else
            model.addItem(index + 2, effects[(size_t) index].name, true, index == currentIndex);
    }
    return model;
}

std::optional<int> indexForMenuResult(int result, bool second) noexcept
{
    const int index = result - 2;
    // Result 1 gives -1, which is kOff and passes for the second slot only; 17 gives 15, the last
    // effect, and anything higher is refused.
    if (result == 0 || index < kOff || index >= kNumEffects || (index == kOff && ! second))
        return std::nullopt;
    return index;
}

juce::String buttonText(int index)
{
    return index == kOff ? juce::String("Off") : juce::String(effect(index).buttonText);
}

juce::String buttonTooltip(int index, bool second)
{
    const auto help = helpText(second ? "send.slot2" : "send.slot1");
    if (index == kOff)
        return help;
    const auto& e = effect(index);
    // This compares the characters, not the pointers: "Tape echo" differs from "Tape" and is
    // spelled out, while "Room" adds nothing.
    if (juce::String(e.name) != e.buttonText)
        return juce::String(e.name) + "\n" + help;
    return help;
}
} // namespace quillon::sendfx

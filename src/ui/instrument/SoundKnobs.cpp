/*
 * Ties each sound knob to its caption, parameter id, place in the editor, LFO target and host
 * parameter. Most lookups go through one constant table that is indexed by the Knob value, while
 * parameterFor picks the parameter object itself. The LFO functions read the current assignments
 * to tell which LFOs drive a track, and knobForLfoTarget leads from such a target back to the
 * knob. Only setAsGesture writes to a parameter.
 */
#include "ui/instrument/SoundKnobs.h"

#include <algorithm>
#include <cmath>

#include "engine/parameters/Parameters.h"
#include "model/Sizes.h"

namespace quillon::soundknobs
{
const std::array<KnobSpec, numKnobs>& table()
{
    // Rows must stand in the order of the Knob enum, because spec() uses the enum value as
    // subscript. Each target from 0 to 10 occurs once, so the first match in knobForLfoTarget is
    // the only one, and no two knobs share both page and position.
    static const std::array<KnobSpec, numKnobs> knobs { {
        { volume, "Volume", "Volume", "InstrumentEditView/Volume", 0, 0, kNoLfoTarget, "sound.volume" },
        { send3, "Send 3", "Filter", "InstrumentEditView/Delay", 1, 3, 9, "sound.send3" },
        { pan, "Pan", "Pan", "InstrumentEditView/Pan", 0, 1, 4, "sound.pan" },
        { pitch, "Pitch", "Pitch", "InstrumentEditView/Pitch", 0, 2, 0, "sound.pitch" },
        { decay, "Decay", "Decay", "InstrumentEditView/Decay", 0, 4, 3, "sound.decay" },
        { drive, "Drive", "MacroA", "InstrumentEditView/MacroA", 0, 7, 5, "sound.drive" },
        { send1, "Send 1", "MacroB", "InstrumentEditView/MacroB", 1, 1, 7, "sound.send1" },
        { send2, "Send 2", "MacroC", "InstrumentEditView/MacroC", 1, 2, 8, "sound.send2" },
        { filter, "Filter", "DJFilter", "InstrumentEditView/Filter", 0, 5, 1, "sound.filter" },
        { reso, "Reso", "Resonance", "InstrumentEditView/Resonance", 0, 6, 2, "sound.reso" },
        { crush, "Crush", "Crush", "InstrumentEditView/Crush", 1, 0, 6, "sound.crush" },
        { choke, "Choke", "Choke", "InstrumentEditView/Choke", 1, 4, kNoLfoTarget, "sound.choke" },
        { attack, "Attack", "Attack", "InstrumentEditView/Attack", 0, 3, 10, "sound.attack" },
    } };
    return knobs;
}

// numKnobs, which knobForLfoTarget returns for no match, is clamped to the last row, Attack, so
// callers have to test for it first.
const KnobSpec& spec(Knob knob) { return table()[(size_t) std::clamp((int) knob, 0, numKnobs - 1)]; }

const std::array<Knob, numKnobs>& bindingOrder()
{
    // Differs from the enum's order in one place: choke comes before filter.
    static const std::array<Knob, numKnobs> order { volume, send3, pan,    pitch, decay, drive, send1,
                                                    send2,  choke, filter, reso,  crush, attack };
    return order;
}

// The track number is appended without offset or separator: Drive on track 3 gives "MacroA3".
juce::String parameterId(Knob knob, int track) { return juce::String(spec(knob).idPrefix) + juce::String(track); }

juce::RangedAudioParameter* parameterFor(const Parameters& p, Knob knob, int track)
{
    // Guards the subscripts below; a track out of range gives null, as numKnobs does.
    if (track < 0 || track >= kNumTracks)
        return nullptr;
    const auto t = (size_t) track;
    switch (knob)
    {
        case volume: return p.volume[t];
        case send3: return p.send3[t];
        case pan: return p.pan[t];
        case pitch: return p.pitch[t];
        case decay: return p.decay[t];
        case drive: return p.drive[t];
        case send1: return p.send1[t];
        case send2: return p.send2[t];
        case filter: return p.djFilter[t];
        case reso: return p.resonance[t];
        case crush: return p.crush[t];
        case choke: return p.choke[t];
        case attack: return p.attack[t];
        case numKnobs: break;
    }
    return nullptr;
}

Knob knobForLfoTarget(int target)
{
    // Without the first test a target of -1 would match Volume, whose entry is kNoLfoTarget.
    for (const auto& k : table())
        if (k.lfoTarget != kNoLfoTarget && k.lfoTarget == target)
            return k.knob;
    return numKnobs;
}

// An attack of 0.4 gives 0.45; from 0.95 up the result stays at 1, and a negative attack still
// gives 0.05.
float decayFloor(float attack) noexcept { return std::min(std::max(attack + 0.05f, 0.05f), 1.0f); }

int nextDriveMode(float currentIndex, int numChoices) noexcept
{
    if (numChoices <= 0)
        return 0;
    // With three choices, index 2 gives (2 + 1) % 3 = 0. The index is rounded first, so 1.9999
    // counts as 2 and not as 1.
    return ((int) std::nearbyint(currentIndex) + 1) % numChoices;
}

juce::String driveCaption(float modeValue)
{
    static const char* names[] = { "Tape", "Tube", "Fuzz" };
    const int index = std::clamp((int) std::nearbyint(modeValue), 0, 2);
    return juce::String(names[index]) + " Drive";
}

juce::Rectangle<int> badgeBounds(juce::Rectangle<int> knobBounds, int lfo) noexcept
{
    const int k = lfo - 1;
    // Badges of 10 units stand 11 apart. LFO 6 has k = 5, so column 1 of row 1: 26 left of the
    // right edge and 23 below the top.
    return { knobBounds.getRight() - 15 - 11 * (k % 4), knobBounds.getY() + 12 + 11 * (k / 4), 10, 10 };
}

std::vector<LfoBadge> badgesForTrack(const Parameters& parameters, int track)
{
    std::vector<LfoBadge> badges;
    for (int k = 1; k <= Parameters::kNumLfos; ++k)
    {
        const int lfoTrack = parameters.lfoTrack[(size_t) k - 1]->getIndex();
        // The LFO's track choice counts from 1, hence track + 1. The range test keeps a track of
        // -1 from matching choice 0.
        if (lfoTrack >= 1 && lfoTrack <= kNumTracks && lfoTrack == track + 1)
            badges.push_back({ k, parameters.lfoTarget[(size_t) k - 1]->getIndex() });
    }
    return badges;
}

juce::String lfoSignature(const Parameters& parameters)
{
    juce::String text;
    // The separators keep neighbouring numbers apart: without them 1 and 12 would read the same as
    // 11 and 2.
    for (int k = 0; k < Parameters::kNumLfos; ++k)
        text << (parameters.lfoTrack[(size_t) k]->getIndex() - 1) << ":" << parameters.lfoTarget[(size_t) k]->getIndex()
             << " ";
    return text;
}

juce::Rectangle<int> knobBounds(Knob knob, int w, int h) noexcept
{
    // A width of 808 gives c = 800 and f = 100, so position 3 starts at x = 304. The page plays no
    // part, so knobs at the same position on both pages share a rectangle. What the division by 8
    // leaves over stays empty at the right.
    const int c = std::max(w - 8, 0);
    const int f = c / 8;
    return { 4 + spec(knob).position * f, h - 60, f, 60 };
}

void setAsGesture(juce::RangedAudioParameter& parameter, float plainValue)
{
    parameter.beginChangeGesture();
    // The host call takes a normalised value, so the plain one is converted through the
    // parameter's own range.
    parameter.setValueNotifyingHost(parameter.convertTo0to1(plainValue));
    parameter.endChangeGesture();
}
} // namespace quillon::soundknobs

/*
 * Holds the fixed description of the step effects: what each parameter is called, its range or
 * choices, and the values of the factory presets. Small builder functions fill the parameter table
 * at compile time, so it needs no setup at run time and cannot change. fxParamDescriptor looks up
 * one parameter and accepts any pair of indices. For divisions a preset stores the length itself
 * and not an index: 4/3 is the value of "1/8T".
 */
#pragma once

#include <array>

namespace quillon
{
inline constexpr int kNumFXEffects = 9;
inline constexpr int kNumFXPresets = 4;
inline constexpr int kNumFXParams = 5; // four of the effect's own, then Level
// Must stay the last parameter index, since every table row and preset ends with Level.
inline constexpr int kFXLevelIndex = 4;
// Six note lengths times straight, triplet and dotted; also the size of every descriptor's choice
// arrays, whatever its choice count.
inline constexpr int kMaxFXChoices = 18;

// The name list, the parameter table and the presets follow this order, so a change here must be
// made in all three.
enum FXEffectIndex : int
{
    kFXRepeat = 0,
    kFXTapeStop,
    kFXPitch,
    kFXVolume,
    kFXChopper,
    kFXBitrot,
    kFXMouth,
    kFXFilter,
    kFXRingMod
};

// One parameter of a step effect. An empty name marks a slot without a parameter; a choice count
// above 0 makes the value one of the choice values (minimum and maximum are then 0).
struct FXParamDescriptor
{
    // Empty rather than null, because isEmpty reads the first character.
    const char* name = "";
    float minimum = 0.0f;
    float maximum = 1.0f;
    const char* unit = "";
    int choiceCount = 0;
    // Only the first choiceCount entries count; the rest stay 0 with null labels.
    std::array<float, kMaxFXChoices> choiceValues {};
    std::array<const char*, kMaxFXChoices> choiceLabels {};

    constexpr bool isChoice() const noexcept { return choiceCount > 0; }
    constexpr bool isEmpty() const noexcept { return name[0] == '\0'; }
};

inline constexpr std::array<const char*, kNumFXEffects> kFXEffectNames { "Repeat", "Tape stop", "Pitch",
                                                                         "Volume", "Chopper",   "Bitrot",
                                                                         "Mouth",  "Filter",    "Ring mod" };

// Fills a note-division choice: lengths counted in sixteenth-note steps.
constexpr void fxDivisionDescriptor(FXParamDescriptor& d, const char* name)
{
    constexpr const char* labels[kMaxFXChoices] = { "1/128", "1/128T", "1/128D", "1/64", "1/64T", "1/64D",
                                                    "1/32",  "1/32T",  "1/32D",  "1/16", "1/16T", "1/16D",
                                                    "1/8",   "1/8T",   "1/8D",   "1/4",  "1/4T",  "1/4D" };
    // Starts from the defaults so that nothing of an earlier use of d remains.
    d = FXParamDescriptor {};
    d.name = name;
    d.minimum = 0.0f;
    d.maximum = 0.0f;
    d.unit = "div";
    d.choiceCount = kMaxFXChoices;
    // In steps of a sixteenth, 1/128 lasts 16 / 128 = 0.125.
    float straight = 0.125f;
    for (int i = 0; i < kMaxFXChoices; i += 3)
    {
        // The first pass gives 0.125, 0.0833 and 0.1875 for 1/128, its triplet and its dotted
        // form. Doubling then gives 1.0 at index 9 (1/16) and 4.0 at index 15 (1/4), in step with
        // the labels.
        d.choiceValues[(size_t) i] = straight;
        d.choiceValues[(size_t) i + 1] = straight * 2.0f / 3.0f;
        d.choiceValues[(size_t) i + 2] = straight * 1.5f;
        straight *= 2.0f;
    }
    for (int i = 0; i < kMaxFXChoices; ++i)
        d.choiceLabels[(size_t) i] = labels[i];
}

namespace fxtable
{
constexpr FXParamDescriptor range(const char* name, float lo, float hi, const char* unit = "")
{
    // The choice count stays 0, so isChoice is false and the value runs from lo to hi.
    FXParamDescriptor d;
    d.name = name;
    d.minimum = lo;
    d.maximum = hi;
    d.unit = unit;
    return d;
}

template <size_t N>
constexpr FXParamDescriptor choices(const char* name, const char* const (&labels)[N])
{
    FXParamDescriptor d;
    d.name = name;
    d.minimum = 0.0f;
    d.maximum = 0.0f;
    // N comes from the label array; in a constant expression more than 18 labels fail to compile,
    // as the writes below would leave the arrays.
    d.choiceCount = (int) N;
    for (size_t i = 0; i < N; ++i)
    {
        // The value is the label's position, so a Mouth preset that starts with 4 means "U".
        d.choiceValues[i] = (float) i;
        d.choiceLabels[i] = labels[i];
    }
    return d;
}

constexpr FXParamDescriptor division(const char* name)
{
    FXParamDescriptor d;
    fxDivisionDescriptor(d, name);
    return d;
}

// A label's position is the value that presets hold, so reordering one of these lists changes what
// existing presets select.
inline constexpr const char* kDirections[] = { "Fwd", "Rev" };
inline constexpr const char* kTapeModes[] = { "Stop", "Start" };
inline constexpr const char* kVolumeModes[] = { "Fade", "Cut" };
inline constexpr const char* kVowels[] = { "A", "E", "I", "O", "U" };
inline constexpr const char* kFilterTypes[] = { "LP", "HP" };
inline constexpr const char* kShapes[] = { "Sine", "Square" };
} // namespace fxtable

// Its range is still the default 0..1, so test isEmpty and not the range to spot a slot without a
// parameter.
inline constexpr FXParamDescriptor kFXEmptyParam {};
inline constexpr FXParamDescriptor kFXLevelParam = fxtable::range("Level", -40.0f, 6.0f, "db");

// Five parameters per effect: its own four, then the shared Level.
inline constexpr std::array<std::array<FXParamDescriptor, kNumFXParams>, kNumFXEffects> kFXParamTable { {
    { fxtable::division("Length"), fxtable::choices("Direction", fxtable::kDirections),
      fxtable::range("Pitch", -12.0f, 12.0f, "st"), fxtable::range("End gain", 0.0f, 1.0f), kFXLevelParam },
    { fxtable::range("Length", 1.0f, 16.0f, "steps"), fxtable::range("Curve", 0.0f, 1.0f),
      fxtable::choices("Mode", fxtable::kTapeModes), kFXEmptyParam, kFXLevelParam },
    { fxtable::range("Start", -12.0f, 12.0f, "st"), fxtable::range("End", -12.0f, 12.0f, "st"),
      fxtable::range("Mix", 0.0f, 1.0f), kFXEmptyParam, kFXLevelParam },
    { fxtable::choices("Mode", fxtable::kVolumeModes), fxtable::range("From", 0.0f, 1.0f),
      fxtable::range("To", 0.0f, 1.0f), fxtable::range("Point", 0.0f, 1.0f), kFXLevelParam },
    { fxtable::division("Chop"), fxtable::range("Gate", 0.1f, 0.9f), fxtable::range("Depth", 0.0f, 1.0f),
      fxtable::range("Pan", 0.0f, 1.0f), kFXLevelParam },
    { fxtable::range("Bits", 2.0f, 16.0f, "bits"), fxtable::range("End bits", 2.0f, 16.0f, "bits"),
      fxtable::range("Rate", 0.0f, 1.0f), fxtable::range("Mix", 0.0f, 1.0f), kFXLevelParam },
    { fxtable::choices("From", fxtable::kVowels), fxtable::choices("To", fxtable::kVowels),
      fxtable::range("Sharp", 0.0f, 1.0f), fxtable::range("Mix", 0.0f, 1.0f), kFXLevelParam },
    { fxtable::choices("Type", fxtable::kFilterTypes), fxtable::range("From", 0.0f, 1.0f, "hz"),
      fxtable::range("To", 0.0f, 1.0f, "hz"), fxtable::range("Reso", 0.0f, 1.0f), kFXLevelParam },
    { fxtable::choices("Shape", fxtable::kShapes), fxtable::range("From", 0.0f, 1.0f, "hz"),
      fxtable::range("To", 0.0f, 1.0f, "hz"), fxtable::range("Mix", 0.0f, 1.0f), kFXLevelParam },
} };

// The descriptor of (effect, parameter): parameter 4 of any effect is Level, 0..3 the table's entry,
// any other pair the empty descriptor.
constexpr const FXParamDescriptor& fxParamDescriptor(int effect, int param) noexcept
{
    // The returned reference is to a constant that lives as long as the program, so callers may
    // keep it.
    if (effect < 0 || effect >= kNumFXEffects || param < 0 || param >= kNumFXParams)
        return kFXEmptyParam;
    // The table rows hold the same Level descriptor, so this gives equal content from one shared
    // object.
    if (param == kFXLevelIndex)
        return kFXLevelParam;
    return kFXParamTable[(size_t) effect][(size_t) param];
}

using FXPreset = std::array<float, kNumFXParams>;
using FXEffectPresets = std::array<FXPreset, kNumFXPresets>;

// Factory presets, [effect][preset][parameter]; the last value is Level in dB.
inline constexpr std::array<FXEffectPresets, kNumFXEffects> kFXDefaultPresets { {
    { { { 1.0f, 0, 0, 1.0f, 0 },
        { 4.0f / 3.0f, 0, 0, 1.0f, 0 },
        { 1.0f, 1.0f, 0, 1.0f, 0 },
        { 1.0f / 6.0f, 0, 12.0f, 0.6f, 0 } } },
    { { { 2.0f, 0.3f, 0, 0, 0 }, { 4.0f, 0.6f, 0, 0, 0 }, { 2.0f, 0.5f, 1.0f, 0, 0 }, { 1.0f, 0, 0, 0, 0 } } },
    { { { 12.0f, 12.0f, 1.0f, 0, 0 },
        { -12.0f, -12.0f, 1.0f, 0, 0 },
        { 0, -12.0f, 1.0f, 0, 0 },
        { -12.0f, 12.0f, 1.0f, 0, 0 } } },
    { { { 0, 1.0f, 0.4f, 1.0f, 0 },
        { 0, 0.4f, 1.0f, 1.0f, 0 },
        { 1.0f, 1.0f, 0, 0.75f, 0 },
        { 1.0f, 0, 1.0f, 0.5f, 0 } } },
    { { { 1.0f, 0.5f, 0.6f, 0, 0 },
        { 0.5f, 0.5f, 1.0f, 0, 0 },
        { 2.0f / 3.0f, 0.25f, 1.0f, 0, 0 },
        { 0.25f, 0.5f, 1.0f, 1.0f, 0 } } },
    { { { 12.0f, 12.0f, 0.2f, 0.5f, 0 },
        { 8.0f, 8.0f, 0.3f, 0.5f, 0 },
        { 12.0f, 4.0f, 0.4f, 1.0f, 0 },
        { 3.0f, 3.0f, 0.9f, 1.0f, 0 } } },
    { { { 4.0f, 0, 0.3f, 0.5f, 0 },
        { 0, 2.0f, 0.4f, 0.6f, -2.0f },
        { 2.0f, 4.0f, 0.6f, 1.0f, -6.0f },
        { 3.0f, 1.0f, 0.9f, 1.0f, -3.0f } } },
    { { { 0, 0, 1.0f, 0, 0 }, { 0, 1.0f, 0, 0, 0 }, { 1.0f, 0, 1.0f, 0, 0 }, { 1.0f, 1.0f, 0, 0, 0 } } },
    { { { 0, 0.2917f, 0.2917f, 0.25f, 0 },
        { 0, 0.3471f, 0.3471f, 0.23f, 0 },
        { 0, 0.5663f, 0.5663f, 0.5f, 0 },
        { 1.0f, 0.3471f, 0.7254f, 1.0f, 0 } } },
} };
} // namespace quillon

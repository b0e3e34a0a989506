/*
 * Turns the stored properties and texts of the FX rack into valid values, and presets back into
 * text. Reading starts from the defaults of a fresh FXRackSettings and lays the stored rows and
 * presets over them. Stored numbers pass through snapFXParamValue, which validateFXRack applies as
 * well, so both routes end in the same ranges.
 */
#include "model/FXRackSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "model/NumberText.h"
#include "model/PadContentKeys.h"

namespace quillon
{
float snapFXParamValue(int effect, int param, float value) noexcept
{
    // Comparisons with NaN are false, so std::clamp would hand it back unchanged.
    if (std::isnan(value))
        value = 0.0f;

    // Has to come before the choice search, which would pick the listed type nearest to the value
    // instead.
    if (effect == kFXFilter && param == 0 && value > 1.5f)
        return 0.0f;

    if (param == kFXLevelIndex)
        return std::clamp(value, kFXLevelParam.minimum, kFXLevelParam.maximum);

    const auto& d = fxParamDescriptor(effect, param);
    if (d.isEmpty())
        return 0.0f;

    if (! d.isChoice())
        return std::clamp(value, d.minimum, d.maximum);

    return d.choiceValues[(size_t) nearestFXChoice(d, value)];
}

int nearestFXChoice(const FXParamDescriptor& d, float value) noexcept
{
    if (std::isnan(value))
        return 0;
    size_t best = 0;
    // The strict comparison keeps the earlier choice on a tie: between choices 0 and 1, a value of
    // 0.5 stays at index 0. A count of 0 or 1 skips the loop.
    for (size_t i = 1; i < (size_t) std::min(d.choiceCount, kMaxFXChoices); ++i)
        if (std::abs(d.choiceValues[i] - value) < std::abs(d.choiceValues[best] - value))
            best = i;
    return (int) best;
}

void makeRowEffectsDistinct(std::array<int32_t, kNumFXRows>& rowEffect) noexcept
{
    std::array<bool, kNumFXEffects> used {};
    for (auto& effect : rowEffect)
    {
        effect = std::clamp(effect, 0, kNumFXEffects - 1);
        // Rows 2, 2, 0, 1 become 2, 0, 1, 3: a replacement can take an effect that a later row
        // asked for, which then moves on too. The search relies on there being at least as many
        // effects as rows.
        if (used[(size_t) effect])
            effect = (int32_t) (std::find(used.begin(), used.end(), false) - used.begin());
        used[(size_t) effect] = true;
    }
}

void validateFXRack(FXRackSettings& rack) noexcept
{
    makeRowEffectsDistinct(rack.rowEffect);
    for (int e = 0; e < kNumFXEffects; ++e)
        for (auto& preset : rack.presets[(size_t) e])
            for (int k = 0; k < kNumFXParams; ++k)
                preset[(size_t) k] = snapFXParamValue(e, k, preset[(size_t) k]);
}

void parseFXPreset(const juce::String& text, int effect, FXPreset& preset)
{
    if (text.isEmpty())
        return;

    const char* p = text.toRawUTF8();
    int fields = 0;
    while (fields < kNumFXParams)
    {
        const char* end = std::strchr(p, ' ');
        // The copy ends at the space, so reading a number cannot run on into the next field. Two
        // spaces in a row make an empty field, which still uses up a slot.
        const auto field = end != nullptr ? std::string(p, (size_t) (end - p)) : std::string(p);
        const char* q = field.c_str();
        float value = 0.0f;
        if (! numbertext::readFloat(q, value))
            value = 0.0f;
        preset[(size_t) fields] = snapFXParamValue(effect, fields, value);
        ++fields;
        if (end == nullptr)
            break;
        p = end + 1;
    }

    // The text "0.5 1" sets slots 0 and 1, leaves the following ones as they were and puts Level
    // at 0.
    if (fields < kNumFXParams)
        preset[kFXLevelIndex] = 0.0f;
}

juce::String formatFXPreset(const FXPreset& preset)
{
    juce::String text;
    for (size_t k = 0; k < preset.size(); ++k)
    {
        if (k > 0)
            text << " ";
        text << numbertext::formatFixed(preset[k], 4);
    }
    return text;
}

FXRackSettings readFXRackSettings(const juce::ValueTree& fxRack)
{
    FXRackSettings rack;
    if (! fxRack.isValid())
        return rack;

    rack.muted = (bool) fxRack.getProperty("Muted", false);
    for (int r = 0; r < kNumFXRows; ++r)
    {
        rack.rowOn[(size_t) r] = (bool) fxRack.getProperty(rowOnKey(r), true);
        rack.rowEffect[(size_t) r] = (int) fxRack.getProperty(rowFxKey(r), rack.rowEffect[(size_t) r]);
    }
    // Runs once all rows are read, because a row's result depends on the rows before it.
    makeRowEffectsDistinct(rack.rowEffect);

    // A missing property turns into an empty text, for which parseFXPreset keeps the defaults.
    for (int e = 0; e < kNumFXEffects; ++e)
        for (int p = 0; p < kNumFXPresets; ++p)
            parseFXPreset(fxRack.getProperty(fxPresetKey(e, p)).toString(), e, rack.presets[(size_t) e][(size_t) p]);

    return rack;
}
} // namespace quillon

/*
 * Small stateless helpers that style captions, read view settings from the project state with
 * fallbacks, and format tempos.
 */
#include "ui/shell/widgets/RootViewHelpers.h"

#include <cmath>

#include "model/Keys.h"
#include "model/NumberText.h"
#include "model/ProjectStateService.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
void styleCaptionLabel(juce::Label& label, const juce::String& text)
{
    label.setText(text, juce::dontSendNotification);
    label.setFont(theme::Fonts::regular(12.0f, 0.1f));
    label.setColour(juce::Label::textColourId, theme::Palette::textSecondary);
    label.setJustificationType(juce::Justification::centred);
}

bool isTooltipEnabled(ProjectStateService& projectState)
{
    return (bool) projectState.temporaryState.getProperty(keys::IsTooltipEnabled, false);
}

int getPadLayers(ProjectStateService& projectState)
{
    const auto project = projectState.getProjectState();
    // An invalid project tree gives the same 7 as a missing property. Stored values outside the
    // range are clamped, so 12 reads as 7 and -1 as 0.
    const int layers = project.isValid() ? (int) project.getProperty(keys::PadLayers, 7) : 7;
    return juce::jlimit(0, 7, layers);
}

juce::String getMessageLabel(ProjectStateService& projectState)
{
    return projectState.superTemporaryState.getProperty(keys::MessageLabel).toString();
}

juce::String tempoText(double bpm)
{
    const double whole = std::round(bpm);
    // Near-whole tempos leave here, so 119.996 shows as 120. The zero stripping below would
    // otherwise turn "120.00" into "120.", as it does not remove the point.
    if (std::abs(bpm - whole) < 0.005)
        return juce::String((long long) whole);
    auto text = numbertext::formatFixed(bpm, 2);
    while (text.endsWithChar('0'))
        text = text.dropLastCharacters(1);
    return text;
}
} // namespace quillon

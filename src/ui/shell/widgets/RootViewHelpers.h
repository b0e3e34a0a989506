#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
class ProjectStateService;

// A caption of the editor's panels: regular 12 px, widened, secondary text colour, centred.
void styleCaptionLabel(juce::Label& label, const juce::String& text);

// "IsTooltipEnabled" of the temporary tree; false when absent.
bool isTooltipEnabled(ProjectStateService& projectState);

// "PadLayers" of the ProjectState tree (bit 0 notes, 1 locks, 2 FX rows); 7 when absent, kept
// within 0..7.
int getPadLayers(ProjectStateService& projectState);

// The status text ("MessageLabel" of the never-saved tree); empty when absent.
juce::String getMessageLabel(ProjectStateService& projectState);

// A tempo as the tempo field shows it: whole numbers without decimals, else up to two decimals
// without trailing zeros (120, 92.5, 97.25).
juce::String tempoText(double bpm);
} // namespace quillon

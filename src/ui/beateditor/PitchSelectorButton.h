#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/beateditor/PitchSelectorComponent.h"

namespace quillon
{
// The pitch button of a track row: shows the track's note ("C1") and opens the pitch selector.
// It stays on while the selector is open; the selector's close turns it off.
class PitchSelectorButton : public juce::Button,
                            public PitchSelectorComponent
{
public:
    PitchSelectorButton();

    // Shows `note` (0..127; anything else is clamped).
    void setNote(int note);
    int getNote() const noexcept { return note; }

    void onDidClosePitchSelector() override;
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    int note = 36;
};
} // namespace quillon

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
class PitchSelectorComponent;

// What a track row tells the beat editor.
class SingleTrackViewDelegate
{
public:
    virtual ~SingleTrackViewDelegate() = default;
    virtual void onDidRightClickTrack(int /*track*/) {}
    virtual void onDidClickTrack(int /*track*/, juce::ModifierKeys /*modifiers*/) {}
    virtual void onDidRightClickStep(int /*track*/, int /*step*/) {}
    // The row's pitch button was clicked: open the pitch selector beside `anchor`.
    virtual void onDidClickTrackPitch(int /*track*/, juce::Component* /*anchor*/, PitchSelectorComponent* /*control*/)
    {
    }
};
} // namespace quillon

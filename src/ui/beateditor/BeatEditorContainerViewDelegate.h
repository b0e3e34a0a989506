#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
class PitchSelectorComponent;

// What the beat editor asks of its owner, the root view.
class BeatEditorContainerViewDelegate
{
public:
    virtual ~BeatEditorContainerViewDelegate() = default;
    virtual void onDidSelectTrackPitch(int track, juce::Component* anchor, PitchSelectorComponent* control) = 0;
    virtual void onDidClickRandomiserButton() = 0;
    virtual void onDidClickWaveButton() = 0;
};
} // namespace quillon

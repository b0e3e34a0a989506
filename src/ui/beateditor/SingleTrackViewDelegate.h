#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// What a track row tells the beat editor.
class SingleTrackViewDelegate
{
public:
    virtual ~SingleTrackViewDelegate() = default;
    virtual void onDidRightClickTrack(int /*track*/) {}
    virtual void onDidClickTrack(int /*track*/, juce::ModifierKeys /*modifiers*/) {}
    virtual void onDidRightClickStep(int /*track*/, int /*step*/) {}
};
} // namespace quillon

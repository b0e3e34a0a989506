#pragma once

#include "support/MouseEvents.h"
#include "ui/editor/export/ExternalFileDrag.h"

namespace quillon::test
{
// An external drag that only records the files it was asked to drag out.
struct RecordingFileDrag : ExternalFileDrag
{
    juce::Array<juce::File> dragged;
    void dragFileOut(const juce::File& file, juce::Component&) override { dragged.add(file); }
};

// A left-button press on `component` at `down`, moved to `up` (when it differs) and released there.
inline void pressAndRelease(juce::Component& component, juce::Point<int> down, juce::Point<int> up)
{
    component.mouseDown(mouseEventAt(component, down.toFloat()));
    if (up != down)
        component.mouseDrag(mouseEventAt(
            component, up.toFloat(), juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 1, down.toFloat()));
    component.mouseUp(mouseEventAt(component, up.toFloat(), {}, 1, down.toFloat()));
}
} // namespace quillon::test

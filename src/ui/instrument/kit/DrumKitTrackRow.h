#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/instrument/kit/DrumKitView.h"
#include "ui/shell/widgets/IconButton.h"

namespace quillon
{
// One track of the kit panel: its name, the sound it plays (or why it plays none), and its lock
// and re-roll buttons. The panel fills it from the kit state.
class DrumKitView::TrackRow : public juce::Component,
                              public juce::SettableTooltipClient
{
public:
    explicit TrackRow(int track);

    std::function<void()> onLock;
    std::function<void()> onReroll;

    const int track;
    juce::String soundName;
    bool missing = false;
    theme::IconButton lockButton;
    theme::IconButton rerollButton;

    // Takes the sound, missing flag and lock state; false, with nothing repainted, when the row
    // already showed them.
    bool show(const juce::String& name, bool isMissing, bool locked);

    // The width left of the buttons, and the part of it the track name takes.
    int textWidth() const;
    int nameWidth() const;

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE(TrackRow)
};
} // namespace quillon

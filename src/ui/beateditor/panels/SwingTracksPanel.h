#pragma once

#include <array>
#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/Sizes.h"
#include "ui/shell/theme/FlatButtonLookAndFeel.h"
#include "ui/shell/widgets/KnobStyleButton.h"

namespace quillon
{
class ProjectStateService;

// The picker below the pads of the tracks that the global swing applies to: a toggle per track,
// "All", "None" and "Done". The buttons only show the project's flags; `refresh` rewrites them.
class SwingTracksPanel : public juce::Component
{
public:
    explicit SwingTracksPanel(ProjectStateService& projectState);
    ~SwingTracksPanel() override;

    // Called by "Done" and by Esc.
    std::function<void()> onDone;

    void refresh();
    // The header's swing amount, 50% .. 75%.
    juce::String headerValueText() const;

    void paint(juce::Graphics&) override;
    void resized() override;
    bool keyPressed(const juce::KeyPress&) override;

    ProjectStateService& projectState;
    theme::FlatButtonLookAndFeel buttonLookAndFeel;
    std::array<std::unique_ptr<KnobStyleButton>, kNumTracks> trackButtons;
    juce::TextButton allButton { "All" }, noneButton { "None" }, doneButton { "Done" };

private:
    void setAll(bool on);
};
} // namespace quillon

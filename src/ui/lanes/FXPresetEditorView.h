#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
class ProjectStateService;

// The FX preset editor shown over the pad grid while the beat editor shows its FX tab, as far as
// its owner uses it: the row and preset it shows and its two callbacks. Drawn as a labelled panel
// until its knobs are built.
class FXPresetEditorView : public juce::Component
{
public:
    explicit FXPresetEditorView(ProjectStateService& projectState);

    std::function<void(int pad)> onPadSelected;
    std::function<void(int row, int preset)> onPresetChosen;

    // Row and preset are kept within 0..3.
    void setRowAndPreset(int row, int preset);
    int getShownRow() const noexcept { return shownRow; }
    int getShownPreset() const noexcept { return shownPreset; }
    void refresh() { repaint(); }

    void paint(juce::Graphics&) override;

private:
    ProjectStateService& projectState;
    int shownRow = 0;
    int shownPreset = 0;
};
} // namespace quillon

#include "ui/lanes/FXPresetEditorView.h"

#include "ui/shell/widgets/StandInPanel.h"

namespace quillon
{
FXPresetEditorView::FXPresetEditorView(ProjectStateService& project) : projectState(project)
{
}

void FXPresetEditorView::setRowAndPreset(int row, int preset)
{
    shownRow = juce::jlimit(0, 3, row);
    shownPreset = juce::jlimit(0, 3, preset);
}

void FXPresetEditorView::paint(juce::Graphics& g)
{
    paintStandInPanel(g, getLocalBounds().toFloat(),
                      "FX preset editor: row " + juce::String(shownRow + 1) + ", preset "
                          + juce::String(shownPreset + 1));
}
} // namespace quillon

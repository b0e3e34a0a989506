#include "ui/beateditor/BeatEditorContainerView.h"

#include "ui/shell/widgets/StandInPanel.h"

namespace quillon
{
namespace
{
constexpr const char* waveIcon =
    "<path d=\"M3 12h2M7 8v8M11 5v14M15 9v6M19 11v2\" stroke=\"currentColor\" stroke-width=\"1.75\" "
    "stroke-linecap=\"round\" fill=\"none\"/>";
} // namespace

BeatEditorContainerView::BeatEditorContainerView(QuillonAudioProcessor& owner, ProjectStateService& project,
                                                 BeatEditorContainerViewDelegate* editorDelegate)
    : waveButton("waveButton", waveIcon), processor(owner), projectState(project), delegate(editorDelegate)
{
    waveButton.onClick = [this] {
        if (delegate != nullptr)
            delegate->onDidClickWaveButton();
    };
    addAndMakeVisible(waveButton);
}

void BeatEditorContainerView::setFXTabShown(bool shown)
{
    if (shown == fxTabShown)
        return;
    fxTabShown = shown;
    repaint();
    if (onFXTabShown)
        onFXTabShown(shown);
}

int BeatEditorContainerView::getFXRowPreset(int row) const
{
    return fxRowPresets[(size_t) juce::jlimit(0, 3, row)];
}

void BeatEditorContainerView::setFXRowPreset(int row, int preset)
{
    if (row < 0 || row > 3)
        return;
    fxRowPresets[(size_t) row] = juce::jlimit(0, 3, preset);
    selectedFXRow = row;
    repaint();
}

void BeatEditorContainerView::paint(juce::Graphics& g)
{
    paintStandInPanel(g, getLocalBounds().toFloat(), fxTabShown ? "Beat editor: FX lanes" : "Beat editor");
}

void BeatEditorContainerView::resized()
{
    waveButton.setBounds(getWidth() - 44, 8, 36, 36);
}
} // namespace quillon

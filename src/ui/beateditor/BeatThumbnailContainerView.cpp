#include "ui/beateditor/BeatThumbnailContainerView.h"

#include "model/ProjectStateService.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/StandInPanel.h"

namespace quillon
{
class BeatThumbnailContainerView::Thumbnail : public juce::Component
{
public:
    Thumbnail(BeatThumbnailContainerView& strip, int padIndex) : owner(strip), pad(padIndex)
    {
        setMouseCursor(juce::MouseCursor::PointingHandCursor);
    }

    void mouseUp(const juce::MouseEvent& event) override
    {
        if (event.mouseWasClicked() && getLocalBounds().contains(event.getPosition()))
            owner.onDidClickThumbnail(pad);
    }

    void paint(juce::Graphics& g) override
    {
        const bool selected = owner.projectState.getSelectedBeat() == pad;
        auto area = getLocalBounds().toFloat().reduced(3.0f);
        g.setColour(selected ? theme::Palette::accentSoft : theme::Palette::surface);
        g.fillRoundedRectangle(area, 8.0f);
        g.setColour(selected ? theme::Palette::accent : theme::Palette::outline);
        g.drawRoundedRectangle(area.reduced(0.5f), 8.0f, selected ? 1.5f : 1.0f);
        g.setColour(selected ? theme::Palette::accentText : theme::Palette::textSecondary);
        g.setFont(theme::Fonts::semiBold(14.0f));
        g.drawText(juce::String(pad + 1), area, juce::Justification::centred, false);
    }

private:
    BeatThumbnailContainerView& owner;
    const int pad;
};

BeatThumbnailContainerView::BeatThumbnailContainerView(QuillonAudioProcessor& owner, ProjectStateService& project,
                                                       BeatThumbnailContainerViewDelegate* stripDelegate)
    : processor(owner), projectState(project), delegate(stripDelegate)
{
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        thumbnails[(size_t) pad] = std::make_unique<Thumbnail>(*this, pad);
        addAndMakeVisible(*thumbnails[(size_t) pad]);
    }
}

BeatThumbnailContainerView::~BeatThumbnailContainerView() = default;

juce::Component& BeatThumbnailContainerView::getThumbnail(int pad)
{
    return *thumbnails[(size_t) pad];
}

void BeatThumbnailContainerView::onDidClickThumbnail(int pad)
{
    if (pad < 0 || pad >= kNumPads)
        return;
    if (projectState.getSelectedBeat() != pad)
    {
        projectState.setSelectedBeat(pad);
        for (auto& thumbnail : thumbnails)
            thumbnail->repaint();
    }
    if (delegate != nullptr)
        delegate->onDidSelectPad(pad);
}

void BeatThumbnailContainerView::paint(juce::Graphics& g)
{
    auto area = getLocalBounds().toFloat();
    g.setColour(theme::Palette::panel);
    g.fillRoundedRectangle(area, 12.0f);
    paintStandInPanel(g, area.withTrimmedTop((float) thumbnailAreaHeight + 8.0f).reduced(8.0f, 0.0f)
                             .withTrimmedBottom(8.0f),
                      "Pad panels");
}

void BeatThumbnailContainerView::resized()
{
    const int cell = thumbnailAreaHeight / 4;
    const int gridWidth = cell * 4;
    const int x0 = (getWidth() - gridWidth) / 2;
    for (int pad = 0; pad < kNumPads; ++pad)
        thumbnails[(size_t) pad]->setBounds(x0 + (pad % 4) * cell, (pad / 4) * cell, cell, cell);
}
} // namespace quillon

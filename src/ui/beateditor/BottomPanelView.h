#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/BeatBars.h"
#include "ui/beateditor/BarOverviewLayout.h"
#include "ui/beateditor/BottomPanelDelegate.h"
#include "ui/beateditor/LoopRangeStrip.h"
#include "ui/beateditor/QuillonComponent.h"
#include "ui/beateditor/SingleBeatThumbnailView.h"

class QuillonAudioProcessor;

namespace quillon
{
class ProjectStateService;
class TransportView;

// The strip under the step editor: the eight bars of the pad as dot grids, the loop range with
// its handles, the bar that plays next and the playhead. A click shows a bar, a drag across bars
// sets the loop range, a double click queues a bar, and in region mode a drag selects whole
// quarters of bars.
class BottomPanelView : public QuillonComponent,
                        public juce::Component,
                        public juce::ValueTree::Listener
{
public:
    class PlayheadComponent : public juce::Component
    {
    public:
        PlayheadComponent() { setInterceptsMouseClicks(false, false); }
        void paint(juce::Graphics& g) override;
    };

    BottomPanelView(QuillonAudioProcessor& processor, ProjectStateService& projectState, BottomPanelDelegate* delegate);
    ~BottomPanelView() override;

    void reload();
    void selectBar(int bar);

    static int getLoopStart(ProjectStateService& state);
    static int getLoopEnd(ProjectStateService& state);
    static void setLoopStart(ProjectStateService& state, int beat, int bar);
    static void setLoopEnd(ProjectStateService& state, int beat, int bar);
    static std::vector<BarGrid> makeBarGrids(ProjectStateService& state, int beat);

    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;

    QuillonAudioProcessor& processor;
    // The transport flags and the player, as the view reads them.
    const TransportView& transport;
    ProjectStateService& projectState;
    float cornerRadius = 6.0f;
    std::function<void()> onRegionChanged;
    std::function<void()> onRegionMenu;
    std::vector<std::unique_ptr<SingleBeatThumbnailView>> thumbnails;
    LoopRangeStrip loopStrip;
    BottomPanelDelegate* delegate = nullptr;
    juce::Rectangle<int> thumbnailArea;
    int regionMode = 0;
    int regionStart = -1, regionEnd = -1, regionBeat = -1;
    int regionAnchorQuarter = -1;
    bool regionPress = false, regionDragged = false;
    bool barDragActive = false;
    int barDragAnchor = -1;
    int barDragStart = -1, barDragEnd = -1;
    int queuedBar = -1;
    PlayheadComponent playhead;

    const overview::Layout& getLayout() const noexcept { return layout; }

private:
    void handleTreeChange(bool isTemporaryState, const juce::Identifier& property);
    int thumbnailAt(juce::Point<int> point) const;
    void copyLoopRangeToStrip();

    overview::Layout layout = overview::layOut(0, 0);
    juce::Point<int> pressPosition;

    JUCE_DECLARE_WEAK_REFERENCEABLE(BottomPanelView)
    JUCE_DECLARE_NON_COPYABLE(BottomPanelView)
};
} // namespace quillon

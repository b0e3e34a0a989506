#pragma once

#include <array>
#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/Sizes.h"
#include "ui/instrument/InstrumentThumbnailView.h"

class QuillonAudioProcessor;

namespace quillon
{
class ProjectStateService;
class TransportView;

// The instrument area's strip of twelve track tiles. A click selects a track (and stores it as
// the processor's instrument track); a right-click asks for the track menu and leaves the
// selection alone. While its timer runs (the area is shown) it polls routings, locks and the
// player's sounding notes every tick.
class InstrumentThumbnailContainerView : public juce::Component,
                                         public juce::Timer
{
public:
    InstrumentThumbnailContainerView(QuillonAudioProcessor& processor, ProjectStateService& projectState,
                                     std::function<void(int)> onSelect);
    ~InstrumentThumbnailContainerView() override;

    std::function<void(int track)> onRightClick;

    void setSelectedTrack(int track);
    int getSelectedTrack() const noexcept { return selectedTrack; }
    InstrumentThumbnailView& getTile(int track) { return *tiles[(size_t) track]; }

    void paint(juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

private:
    void clickTile(int track);

    int selectedTrack = 0;
    QuillonAudioProcessor& processor;
    // The transport flags and the player, as the view reads them.
    const TransportView& transport;
    ProjectStateService& projectState;
    std::array<std::unique_ptr<InstrumentThumbnailView>, kNumTracks> tiles;
    std::function<void(int track)> onSelect;
};
} // namespace quillon

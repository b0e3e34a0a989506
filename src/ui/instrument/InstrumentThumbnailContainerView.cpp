/*
 * Fills the strip with one tile per track and keeps each tile's fields in step with the rest of
 * the program. A click takes the short way: it moves the highlight, stores the track in the
 * processor and then tells the owner. Routing, locks and held notes are polled in the timer
 * callback instead, which repaints a tile just when one of its values differs. The constructor
 * reads the routings but not the locks, so a lock shows up with the first tick after the timer is
 * started.
 */
#include "ui/instrument/InstrumentThumbnailContainerView.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/processor/TransportView.h"
#include "ui/instrument/InstrumentThumbnailLayout.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
namespace
{
// Stores the value and returns true if it differs from the field, which lets the timer skip
// repaints while nothing moves.
template <typename T>
bool update(T& field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
} // namespace

InstrumentThumbnailContainerView::InstrumentThumbnailContainerView(QuillonAudioProcessor& owner,
                                                                   ProjectStateService& project,
                                                                   std::function<void(int)> select)
    : processor(owner), transport(owner.transportView), projectState(project), onSelect(std::move(select))
{
    // paint fills the whole area, so JUCE need not draw what lies behind the strip.
    setOpaque(true);
    for (int t = 0; t < kNumTracks; ++t)
    {
        auto tile = std::make_unique<InstrumentThumbnailView>(
            t, [this](int track) { clickTile(track); },
            [this](int track) {
                if (onRightClick)
                    onRightClick(track);
            });
        tile->midiRouted = projectState.getTrackMidiRouting(t);
        addAndMakeVisible(*tile);
        tiles[(size_t) t] = std::move(tile);
    }
    setSelectedTrack(0);
}

// The tiles are members and go before the Timer base does, so the ticks are stopped first.
InstrumentThumbnailContainerView::~InstrumentThumbnailContainerView() { stopTimer(); }

// Moves the highlight alone: neither the processor nor onSelect hears of it, so the owner can call
// this without setting off a selection. An index that matches no tile leaves all of them
// unselected.
void InstrumentThumbnailContainerView::setSelectedTrack(int track)
{
    for (auto& tile : tiles)
    {
        tile->selected = tile->index == track;
        tile->repaint();
    }
    selectedTrack = track;
}

// onSelect comes last, so a callback that reads the strip or the processor already finds the new
// track.
void InstrumentThumbnailContainerView::clickTile(int track)
{
    setSelectedTrack(track);
    processor.selectedInstrument = track;
    if (onSelect)
        onSelect(track);
}

void InstrumentThumbnailContainerView::paint(juce::Graphics& g) { g.fillAll(theme::Palette::windowBackground); }

void InstrumentThumbnailContainerView::resized()
{
    const auto grid = instrumentThumbnailGrid(getWidth(), getHeight());
    for (int t = 0; t < kNumTracks; ++t)
        tiles[(size_t) t]->setBounds(grid[(size_t) t]);
}

void InstrumentThumbnailContainerView::timerCallback()
{
    for (int t = 0; t < kNumTracks; ++t)
    {
        auto& tile = *tiles[(size_t) t];
        const bool routed = projectState.getTrackMidiRouting(t);
        // A track that plays its sample sounds too, but only notes sent out as MIDI tint the tile.
        const bool held = routed && transport.isSounding(t);
        // The results are joined with |= because a short-circuiting || would leave the later
        // fields stale once an earlier one had changed.
        bool changed = update(tile.midiNoteHeld, held);
        changed |= update(tile.midiRouted, routed);
        changed |= update(tile.locked, processor.kitActions.kitTrackLocked[(size_t) t]);
        if (changed)
            tile.repaint();
    }
}
} // namespace quillon

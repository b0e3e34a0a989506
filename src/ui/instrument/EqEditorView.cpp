#include "ui/instrument/EqEditorView.h"

#include "model/Keys.h"
#include "model/Sizes.h"

namespace quillon
{
EqEditorView::EqEditorView(QuillonAudioProcessor& owner, int editedTrack, std::function<void(int)> trackChanged,
                           std::function<void()> closeAction)
    : StandInOverlay("EQ", std::move(closeAction)),
      processor(owner),
      track(juce::jlimit(0, kNumTracks - 1, editedTrack)),
      onTrackChanged(std::move(trackChanged))
{
    title = "EQ " + defaultPadNames(track);
}
} // namespace quillon

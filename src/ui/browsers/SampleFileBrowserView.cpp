#include "ui/browsers/SampleFileBrowserView.h"

#include "model/Keys.h"
#include "model/Sizes.h"

namespace quillon
{
SampleFileBrowserView::SampleFileBrowserView(QuillonAudioProcessor& owner, int browsedTrack,
                                             std::function<void()> closeAction,
                                             std::function<void(int)> trackChanged, std::function<void()> loaded,
                                             std::function<void(juce::File)> useFolder, juce::File folder)
    : StandInOverlay("Samples", std::move(closeAction)),
      processor(owner),
      track(juce::jlimit(0, kNumTracks - 1, browsedTrack)),
      onTrackChanged(std::move(trackChanged)),
      onLoaded(std::move(loaded)),
      onUseFolder(std::move(useFolder)),
      startFolder(std::move(folder))
{
    title = onUseFolder ? juce::String("Sound folder") : "Samples for " + defaultPadNames(track);
}
} // namespace quillon

#pragma once

#include "ui/shell/widgets/StandInOverlay.h"

class QuillonAudioProcessor;

namespace quillon
{
// The sample browser in place of the pad strip, as far as it is built: its panel for one track,
// its callbacks and close button; the sample list's place takes the keyboard focus. Without a
// folder callback it loads samples onto the track; with one it picks a sound folder.
class SampleFileBrowserView : public StandInOverlay
{
public:
    SampleFileBrowserView(QuillonAudioProcessor& processor, int track, std::function<void()> onClose,
                          std::function<void(int)> onTrackChanged, std::function<void()> onLoaded,
                          std::function<void(juce::File)> onUseFolder, juce::File startFolder);

    QuillonAudioProcessor& processor;
    const int track;
    std::function<void(int)> onTrackChanged;
    std::function<void()> onLoaded;
    std::function<void(juce::File)> onUseFolder;
    const juce::File startFolder;

    juce::Component& sampleList() noexcept { return focusTarget; }
};
} // namespace quillon

#pragma once

#include <functional>
#include <vector>

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "model/SampleRegion.h"

namespace quillon
{
// The shown track's sample with its play region. Handles move the ends, a drag elsewhere sweeps a
// new region, a release snaps the moved ends to zero crossings and a double click gives back the
// whole sample. It writes nothing itself: region edits and dropped files go to the owner, which
// gives it the file, the region and the empty-state text.
class SampleWaveformView : public juce::Component,
                           public juce::SettableTooltipClient,
                           public juce::FileDragAndDropTarget,
                           public juce::ChangeListener
{
public:
    SampleWaveformView();
    ~SampleWaveformView() override;

    std::function<void(juce::File)> onFileDropped;
    std::function<void()> onFileRejected;
    // (region, startsGesture, isFinal)
    std::function<void(const sample::Region&, bool, bool)> onRegionChanged;

    sample::Region region;
    int dragMode = 0;
    float sweepAnchor = 0.0f;
    bool gestureStarted = false;
    // The loaded sample with its channels summed, for snapping; empty when it cannot snap.
    std::vector<float> snapSamples;
    double snapSampleRate = 0.0;
    bool isFileDragOver = false;
    juce::String message;

    // Shows the file at `path`; an empty path, a missing file, a folder or anything that is not a
    // regular file shows nothing.
    void loadFile(const juce::String& path);
    bool isSampleShown() const;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseDoubleClick(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;

    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void fileDragEnter(const juce::StringArray& files, int x, int y) override;
    void fileDragExit(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    void changeListenerCallback(juce::ChangeBroadcaster*) override;

private:
    void readSnapSamples(const juce::File& file);
    void paintRegion(juce::Graphics& g, float innerWidth, float innerHeight);

    juce::AudioFormatManager formatManager;
    juce::AudioThumbnailCache thumbnailCache { 5 };
    juce::AudioThumbnail thumbnail { 512, formatManager, thumbnailCache };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SampleWaveformView)
};
} // namespace quillon

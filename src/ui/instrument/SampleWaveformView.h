#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/SampleRegion.h"
#include "ui/instrument/SampleSummaryCache.h"

namespace quillon
{
// The shown track's sample with its play region. Handles move the ends, a drag elsewhere sweeps a
// new region, a release snaps the moved ends to zero crossings and a double click gives back the
// whole sample. It writes nothing itself: region edits and dropped files go to the owner, which
// gives it the file, the region and the empty-state text. The file is looked at and read off the
// message thread, once for each state of it, into a summary that every later showing of it reuses.
class SampleWaveformView : public juce::Component,
                           public juce::SettableTooltipClient,
                           public juce::FileDragAndDropTarget,
                           private SampleSummaryCache::Listener
{
public:
    SampleWaveformView();
    ~SampleWaveformView() override;

    std::function<void(juce::File)> onFileDropped;
    std::function<void()> onFileRejected;
    // (region, startsGesture, isFinal)
    std::function<void(const sample::Region&, bool, bool)> onRegionChanged;
    // A look at the shown file has come back (see isFileThere()).
    std::function<void()> onFileLooked;

    sample::Region region;
    int dragMode = 0;
    float sweepAnchor = 0.0f;
    bool gestureStarted = false;
    bool isFileDragOver = false;
    juce::String message;

    // Shows the file at `path` as soon as its summary is there (at once what was read of it before,
    // until a new look at it comes back); an empty or relative path, a missing file, a folder or
    // anything that is not a regular file shows nothing. No file-system call on the calling thread.
    void loadFile(const juce::String& path);
    // Whether the last look found something other than a folder at the shown path; false for no
    // path, no answer while the first look at it is on its way.
    std::optional<bool> isFileThere() const;
    bool isSampleShown() const;
    // The shown sample's summary (its peaks and what snapping uses); null while none is shown.
    const SampleSummary* shownSummary() const noexcept { return summary.get(); }
    // True while the file asked for is still being read.
    bool isReadingFile() const;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseDoubleClick(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;

    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void fileDragEnter(const juce::StringArray& files, int x, int y) override;
    void fileDragExit(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

private:
    void sampleSummariesArrived() override;
    void show(std::shared_ptr<const SampleSummary> found);
    void paintWave(juce::Graphics& g, juce::Rectangle<int> area);
    void paintRegion(juce::Graphics& g, float innerWidth, float innerHeight);

    juce::SharedResourcePointer<SampleSummaryCache> summaries;
    juce::File shownFile;
    std::shared_ptr<const SampleSummary> summary;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SampleWaveformView)
};
} // namespace quillon

#pragma once

#include <array>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/Sizes.h"

class QuillonAudioProcessor;

namespace quillon
{
class ProjectStateService;

// What the pad strip tells its owner.
class BeatThumbnailContainerViewDelegate
{
public:
    virtual ~BeatThumbnailContainerViewDelegate() = default;
    virtual void onDidActivatePad(int pad) = 0;
    virtual void onDidSelectPad(int pad) = 0;
};

// The strip of sixteen pads as far as its owner uses it: a 4 x 4 grid of pad thumbnails at the top
// (254 high) that select a pad when clicked, and the panel area below them.
class BeatThumbnailContainerView : public juce::Component
{
public:
    BeatThumbnailContainerView(QuillonAudioProcessor& processor, ProjectStateService& projectState,
                               BeatThumbnailContainerViewDelegate* delegate);
    ~BeatThumbnailContainerView() override;

    static constexpr int thumbnailAreaHeight = 254;

    int getNumPads() const noexcept { return kNumPads; }
    juce::Component& getThumbnail(int pad); // pad 0..15
    int getThumbnailAreaHeight() const noexcept { return thumbnailAreaHeight; }

    // A click on pad `pad`'s thumbnail: makes it the selected pad when it is not, then tells the
    // owner. Pads outside 0..15 are ignored.
    void onDidClickThumbnail(int pad);

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    class Thumbnail;

    QuillonAudioProcessor& processor;
    ProjectStateService& projectState;
    BeatThumbnailContainerViewDelegate* delegate;
    std::array<std::unique_ptr<Thumbnail>, kNumPads> thumbnails;
};
} // namespace quillon

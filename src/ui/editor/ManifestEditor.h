#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The editor the build's LV2 manifest helper gets: it only reads whether a host may resize the
// editor, so this one has the real editor's size limits and nothing else. The real editor would set
// up the desktop (whose settings tool writes a cache into the home) and store its size on closing.
class ManifestEditor : public juce::AudioProcessorEditor
{
public:
    explicit ManifestEditor(juce::AudioProcessor& owner);
    ~ManifestEditor() override;

    void paint(juce::Graphics&) override {}

private:
    // Set as the constrainer, not through setResizeLimits, which would fit the editor to the desktop
    // and so set up the desktop after all.
    juce::ComponentBoundsConstrainer limits;
};

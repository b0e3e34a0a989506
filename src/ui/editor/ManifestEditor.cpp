/*
 * Gives the host an editor that states the size limits and opens at the design size.
 */
#include "ui/editor/ManifestEditor.h"

#include "ui/editor/EditorSizing.h"

namespace sizing = quillon::editorsizing;

ManifestEditor::ManifestEditor(juce::AudioProcessor& owner) : juce::AudioProcessorEditor(owner)
{
    limits.setSizeLimits(sizing::kMinWidth, sizing::kMinHeight, sizing::kMaxWidth, sizing::kMaxHeight);
    setConstrainer(&limits);
    setSize(sizing::kBaseWidth, sizing::kBaseHeight);
}

// Detached first, so the base class keeps no pointer to limits.
ManifestEditor::~ManifestEditor() { setConstrainer(nullptr); }

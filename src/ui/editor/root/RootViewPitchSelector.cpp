// The root view's pitch selector: opened beside a track row's pitch button.
#include "engine/processor/QuillonAudioProcessor.h"
#include "ui/beateditor/PitchSelectorComponent.h"
#include "ui/beateditor/panels/PitchSelectorContainerView.h"
#include "ui/beateditor/panels/PitchSelectorLayout.h"
#include "ui/editor/root/RootViewV2.h"

namespace quillon
{
void RootViewV2::onDidSelectTrackPitch(int track, juce::Component* anchor, PitchSelectorComponent* control)
{
    _checkShowPitchSelectorView(PitchSelectorView::Mode::track, track, anchor, control);
}

void RootViewV2::_checkShowPitchSelectorView(PitchSelectorView::Mode mode, int index, juce::Component* anchor,
                                             PitchSelectorComponent* source)
{
    // The placement works in root coordinates, so the anchor's own bounds are converted first;
    // without an anchor an empty rectangle is passed.
    const auto anchorBounds =
        anchor != nullptr ? getLocalArea(anchor, anchor->getLocalBounds()) : juce::Rectangle<int>();
    const auto panel = pitchSelectorPlacement(anchorBounds, getWidth(), getHeight());
    // Track 3 gives 0x103. The container, the selector and the note learning below must all get
    // this same code.
    const int learnCode = index | 0x100;

    auto container = std::make_unique<PitchSelectorContainerView>(_processor, learnCode);
    if (source != nullptr)
        container->onClose = [this, source] {
            // The move empties _pitchSelector at once, while the posted message keeps the
            // container alive until it is delivered. A shared_ptr is used because the callback has
            // to be copyable.
            source->onDidClosePitchSelector();
            // The container closes from inside its own mouse handler: it goes after this event.
            juce::MessageManager::callAsync([doomed = std::shared_ptr<juce::Component>(std::move(_pitchSelector))] {});
        };
    container->showSelector(
        std::make_unique<PitchSelectorView>(_processor, _projectState, mode, index, std::set<int>(), learnCode), panel);

    // A selector still held from an earlier call is destroyed here.
    _pitchSelector = std::move(container);
    _pitchSelector->setBounds(getLocalBounds());
    addAndMakeVisible(*_pitchSelector);
    _pitchSelector->toFront(false);

    // Listening starts once the selector is in place to show the result.
    NoteLearn(_processor.pitchListen, _processor.lastNoteOn).start(learnCode);
}
} // namespace quillon

// The strip's whole-pad operations: the pad menu, the clipboard, dragging a pad onto another and
// naming a pad.
#include "ui/beateditor/BeatThumbnailContainerView.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "generator/PadVariation.h"
#include "model/PadEdits.h"
#include "ui/beateditor/PadMenu.h"
#include "ui/shell/widgets/ThemedMenu.h"

namespace quillon
{
void BeatThumbnailContainerView::copyPad(ProjectStateService& project, int pad) { padedits::copyPad(project, pad); }

void BeatThumbnailContainerView::pastePad(ProjectStateService& project, int pad) { padedits::pastePad(project, pad); }

void BeatThumbnailContainerView::onDidRightClickThumbnail(int pad, juce::Point<int>)
{
    // A pad that plays rendered audio gets no menu, so none of the menu's edits can start from
    // here.
    if (! ProjectStateService::isPad(pad) || projectState.isRenderedBeat(pad))
        return;

    padmenu::Inputs inputs;
    inputs.pad = pad;
    inputs.name = padedits::padName(projectState, pad);
    inputs.isSelectedPad = pad == projectState.getSelectedBeat();
    inputs.clipboardHoldsPad = projectState.padClipboard != nullptr;
    inputs.padHasEvents = padedits::padHasEvents(projectState, pad);

    // The menu answers after this method has returned, when the strip may be gone, so the callback
    // carries a SafePointer and the pad number. Id 0 is JUCE's answer for a menu closed without a
    // choice.
    showThemedMenuAsync(padmenu::makePadMenu(inputs), juce::PopupMenu::Options().withTargetComponent(pads[pad]),
                        [safe = juce::Component::SafePointer<BeatThumbnailContainerView>(this), pad](int id) {
                            if (safe != nullptr && id != 0)
                                safe->_applyPadMenuResult(pad, id);
                        });
}

void BeatThumbnailContainerView::_applyPadMenuResult(int pad, int id)
{
    if (! ProjectStateService::isPad(pad))
        return;
    switch (id)
    {
        case padmenu::copy: copyPad(projectState, pad); return;
        case padmenu::paste: pastePad(projectState, pad); return;
        case padmenu::clear: padedits::clearPad(projectState, pad); return;
        case padmenu::rename:
            // The pad view only collects the text; the project is written in this callback, which
            // runs later and only when the rename is committed.
            pads[pad]->beginRename(
                [safe = juce::Component::SafePointer<BeatThumbnailContainerView>(this), pad](const juce::String& text) {
                    if (safe != nullptr)
                        padedits::renamePad(safe->projectState, pad, text);
                });
            return;
        default: break;
    }
    // An id that is no vary item gives a strength of 0 or less and falls through with no effect.
    if (const int strength = padmenu::varyStrength(id); strength > 0)
    {
        // The variation reads only the library, which never changes; the generator thread's own
        // workspace is left to it.
        auto& generation = processor.beatGeneration;
        const GeneratorWorkspace workspace { &generation.generator->getLibrary() };
        varyPad(projectState, workspace, pad, generation.makeVariationSettings(pad, strength), generation.rng);
    }
}

void BeatThumbnailContainerView::onDidStartDraggingThumbnail(int pad)
{
    if (! ProjectStateService::isPad(pad) || projectState.isRenderedBeat(pad) || ! startPadDrag)
        return;
    auto& view = *pads[pad];
    // The description is the pad's index as text, so the pad shown as 5 travels as "4". The
    // receiving pad parses it and compares it with the source view's index, so both sides must
    // keep this format.
    startPadDrag(juce::String(pad), view, view.createComponentSnapshot(view.getLocalBounds(), true, 1.0f));
}

void BeatThumbnailContainerView::onDidDropBeat(int sourcePad, int targetPad)
{
    if (sourcePad == targetPad || ! ProjectStateService::isPad(sourcePad) || ! ProjectStateService::isPad(targetPad))
        return;
    // The drop returns first; the copy follows on the next turn of the message loop.
    juce::MessageManager::callAsync(
        [safe = juce::Component::SafePointer<BeatThumbnailContainerView>(this), sourcePad, targetPad] {
            if (safe == nullptr)
                return;
            // The drop goes through the pad clipboard: the copy has to come first, and it replaces
            // what was held there.
            copyPad(safe->projectState, sourcePad);
            pastePad(safe->projectState, targetPad);
            // Ends as if the target had been pressed, after the paste so that the click's handler
            // finds the new content.
            safe->onDidClickThumbnail(targetPad);
        });
}
} // namespace quillon

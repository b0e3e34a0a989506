#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/processor/NoteLearn.h"
#include "export/AudioExportService.h"
#include "model/ProjectStateService.h"
#include "model/Sizes.h"
#include "ui/beateditor/BeatThumbnailContainerViewDelegate.h"
#include "ui/beateditor/BeatThumbnailViewV2.h"
#include "ui/beateditor/BeatThumbnailViewV2Delegate.h"
#include "ui/beateditor/PadStripPanels.h"
#include "ui/beateditor/QuillonComponent.h"
#include "ui/shell/widgets/CallbackTimer.h"

class QuillonAudioProcessor;

namespace quillon
{
class TransportView;
// The strip of sixteen pads in a 4 x 4 grid with one side panel under it. Keeps each pad's marks
// (selected, queued, empty, locked, MIDI note, name) in step with the project and the engine,
// answers the pads' gestures, switches the side panels and tells its owner when a pad is clicked.
// Message thread only; notifications from other threads are posted to it.
class BeatThumbnailContainerView : public QuillonComponent,
                                   public juce::Component,
                                   public juce::ValueTree::Listener,
                                   public juce::DragAndDropContainer,
                                   public BeatThumbnailViewV2Delegate,
                                   public ProjectStateService::Listener,
                                   public AudioExportService::Listener
{
public:
    // `panels` null: the panels of makePadStripPanels.
    BeatThumbnailContainerView(QuillonAudioProcessor& processor, ProjectStateService& projectState,
                               BeatThumbnailContainerViewDelegate* delegate, AudioExportService& exportService,
                               std::unique_ptr<PadStripPanels> panels = nullptr);
    ~BeatThumbnailContainerView() override;

    void resized() override;
    void visibilityChanged() override;
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;

    void onDidSetProjectState() override;
    void onDidSetBeat(int beat) override;
    void onDidSetBeatTrack(int beat, int track) override;
    void onDidChangeBeatPitch(int beat, int note) override;
    void onDidChangeMidiMode() override;
    void onDidChangeSwing() override;
    void onDidChangePadNames() override;

    void onDidClickThumbnail(int pad) override;
    void onDidToggleThumbnailLock(int pad) override;
    void onDidClickThumbnailNote(int pad) override;
    void onDidStartDraggingThumbnail(int pad) override;
    void onDidDropBeat(int sourcePad, int targetPad) override;
    void onDidRightClickThumbnail(int pad, juce::Point<int> position) override;

    void onDidStartExport() override;
    void onDidFinishExport() override;
    void onDidClearBeatAudio(int pad) override;

    // The pad clipboard, for the menu, drops and the owner's copy and paste keys.
    static void copyPad(ProjectStateService& projectState, int pad);
    static void pastePad(ProjectStateService& projectState, int pad);

    int getNumPads() const noexcept { return kNumPads; }
    BeatThumbnailViewV2& getThumbnail(int pad) { return *pads[pad]; } // pad 0..15
    PadStripPanels& getPanels() noexcept { return *panels; }

    // One tick of _queuedPadPoll: the queued pad's countdown and blink from the player.
    void _pollQueuedPad();
    // What the pad menu's item `id` does to `pad`.
    void _applyPadMenuResult(int pad, int id);

    QuillonAudioProcessor& processor;
    // The transport flags and the player, as the view reads them.
    const TransportView& transport;
    ProjectStateService& projectState;
    BeatThumbnailContainerViewDelegate* delegate;
    AudioExportService& exportService;
    std::unique_ptr<PadStripPanels> panels;
    juce::OwnedArray<BeatThumbnailViewV2> pads;
    int padsAreaHeight = 0;
    int selectedPad = 0;
    CallbackTimer _queuedPadPoll;

    // Starts a drag of a pad; a test may answer it instead.
    std::function<void(const juce::var& description, juce::Component& source, const juce::Image& image)> startPadDrag;

private:
    enum class SidePanel
    {
        master,
        padNotes,
        swing
    };

    void reloadAllPads();
    void refreshSelection();
    void refreshMidiMode();
    void refreshPadNames();
    void refreshEmpty(int pad);
    void preloadRenderedPads();
    void stopNoteLearning();
    void onPadNotesClosed();
    void onEditSwing();
    void onSwingDone();
    void showPanel(SidePanel panel, bool focus);
    void handleTreeChange(const juce::Identifier& treeType, const juce::Identifier& property);

    NoteLearn noteLearn;
    juce::ValueTree temporaryState, superTemporaryState;

    JUCE_DECLARE_NON_COPYABLE(BeatThumbnailContainerView)
};
} // namespace quillon

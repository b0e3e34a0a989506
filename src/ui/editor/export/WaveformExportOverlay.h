#pragma once

#include <array>
#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/Sizes.h"
#include "ui/editor/export/ExportOverlayGeometry.h"

namespace quillon
{
// The export panel over the root view: AUDIO (the pad's mix), MIDI, "Sends on stems" and one
// card per track. A click asks for a render; once a file exists, dragging its card drags the file
// out. A click below the panel closes it. The owner binds the callbacks to the export service and
// forwards the service's reports for the open pad.
class WaveformExportOverlay : public juce::Component,
                              public juce::TooltipClient
{
public:
    WaveformExportOverlay();

    std::function<void()> onDismiss;
    std::function<void()> onRequestAudio;
    std::function<void(int)> onRequestStem;
    std::function<juce::String()> midiFileProvider;
    std::function<void()> onStemSendsChanged;

    // Card states.
    static constexpr int idle = 0, rendering = 1, ready = 2, failed = 3;

    int audioState = idle;
    int midiState = idle;
    juce::String audioFile, midiFile;
    juce::Point<int> mouseDownPosition;
    std::array<bool, kNumTracks> stemAvailable {};
    std::array<juce::String, kNumTracks> stemFiles;
    std::array<bool, kNumTracks> stemRendering {};
    std::array<juce::String, kNumTracks> stemStatus;
    juce::String audioStatus, midiStatus;
    int pressedTrack = -1;
    bool pressedAudio = false, pressedMidi = false;
    juce::ToggleButton stemSendsToggle { "Sends on stems" };
    int padIndex = -1;

    // Resets every card for pad `pad`, whose tracks with notes in range are `available`.
    void openForPad(int pad, const std::array<bool, kNumTracks>& available);

    // The export service's reports, forwarded by the owner; reports for another pad change nothing.
    void showExportedFile(int pad, int track, const juce::String& file);
    void showFailedExport(int pad, int track, const juce::String& reason);
    // Stems are rendered again after the sends setting changed; the mix stays.
    void forgetStems();

    ExportOverlayGeometry geometry() const { return { getWidth() }; }
    static bool isExistingFile(const juce::String& path);

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;
    juce::String getTooltip() override;

private:
    void clearPresses();
    void paintCard(juce::Graphics&, juce::Rectangle<int> card, int state, const juce::String& label,
                   const juce::String& status) const;
    void paintStem(juce::Graphics&, int track) const;
};
} // namespace quillon

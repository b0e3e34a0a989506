#pragma once

#include <functional>

#include "ui/editor/export/WaveformExportOverlay.h"

namespace quillon
{
// Connects the export overlay to an export service: opening it for a pad points its cards at that
// pad's renders and MIDI file, the service's reports for that pad reach the cards, and closing it
// drops the renders still queued. `Service` is the audio export service (requestExport,
// cancelQueuedExports, addListener, removeListener and its Listener); tests use a stand-in.
template <typename Service>
class ExportOverlayBinding : private Service::Listener
{
public:
    // `writeMidiFile` writes a pad's MIDI file and gives its path, or an empty text.
    ExportOverlayBinding(WaveformExportOverlay& exportOverlay, Service& exportService,
                         std::function<juce::String(int pad)> writeMidiFile)
        : overlay(exportOverlay), service(exportService), writeMidi(std::move(writeMidiFile))
    {
        service.addListener(this);
        overlay.onStemSendsChanged = [this] { overlay.forgetStems(); };
    }

    ~ExportOverlayBinding() override { service.removeListener(this); }

    // Resets the cards for pad `pad` and points them at its mix, stems and MIDI file.
    void open(int pad, const std::array<bool, kNumTracks>& stemsWithNotesInRange)
    {
        overlay.openForPad(pad, stemsWithNotesInRange);
        overlay.onRequestAudio = [this, pad] { service.requestExport(pad, -1, true); };
        overlay.onRequestStem = [this, pad](int track) {
            service.requestExport(pad, track, overlay.stemSendsToggle.getToggleState());
        };
        overlay.midiFileProvider = [this, pad] { return writeMidi ? writeMidi(pad) : juce::String(); };
    }

    // The overlay closes: renders still waiting are of no use any more.
    void close() { service.cancelQueuedExports(); }

    ExportOverlayBinding(const ExportOverlayBinding&) = delete;
    ExportOverlayBinding& operator=(const ExportOverlayBinding&) = delete;

private:
    void onDidExportFile(int beat, int track, const juce::String& file) override
    {
        overlay.showExportedFile(beat, track, file);
    }

    void onDidFailExport(int beat, int track, const juce::String& reason) override
    {
        overlay.showFailedExport(beat, track, reason);
    }

    WaveformExportOverlay& overlay;
    Service& service;
    std::function<juce::String(int)> writeMidi;
};
} // namespace quillon

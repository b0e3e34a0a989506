#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include <juce_audio_formats/juce_audio_formats.h>

#include "export/ExportRenderer.h"

class QuillonAudioProcessor;

namespace quillon
{
class PadAudioFolders;
struct OfflineEngine;
struct ExportSnapshot;

// Renders one export job on the processor's offline engine: the orchestra document with the
// export options, the layer tables and the export score, run faster than real time into a 16-bit
// WAV file. A mix goes to the pad folder's "original.wav", gets the master bus and its exact length,
// and is then copied onto the target; a stem is rendered to the part file, fitted to length and
// written onto the target. Both reach the target through the checked user file writer, whole or
// not at all. Nothing reaches the target after a stop.
//
// It shares ownership of the processor's offline engine and conversion folder and reads the host
// parameters from the job's snapshot, so a render left to finish alone never touches the processor.
class OfflineExportRenderer final : public ExportRenderer
{
public:
    static constexpr const char* engineOptions = "-m0 -+rtaudio=null -+rtmidi=null -b512 -B512 --ksmps=32";
    static constexpr const char* csdTail = "\ne\n</CsScore>\n</CsoundSynthesizer>\n";

    // The document starts with `documentHead` (the orchestra up to its open score section); by
    // default the embedded orchestra with the export options. Message thread.
    explicit OfflineExportRenderer(QuillonAudioProcessor& processor, juce::String documentHead = {});

    juce::Result render(const ExportSnapshot& job, PadAudioFolders& padFolders, juce::Thread& thread) override;

private:
    juce::Result renderLocked(const ExportSnapshot& job, PadAudioFolders& padFolders, juce::Thread& thread);
    juce::Result finishStem(const ExportSnapshot& job, const juce::File& part);
    juce::Result finishMix(const ExportSnapshot& job, const juce::File& original);

    const std::shared_ptr<OfflineEngine> offline;
    // The processor's conversion folder, held: a render left running after the processor converts
    // into it, and it is removed when the last holder lets it go.
    const std::shared_ptr<const juce::File> conversionFolder;
    // The processor's test gate, taken at construction: runs before the samples are read.
    const std::function<void()> sampleReadGate;
    const juce::String csdHead;
    juce::AudioFormatManager formatManager;
    // The rendered audio read back for its finish, kept between renders: a fresh buffer of a long
    // render costs more in page faults than reading the file into it.
    std::mutex renderedLock;
    juce::AudioBuffer<float> rendered;
};
} // namespace quillon

// Scenes of the sound editor: its two knob pages with a region, LFO badges and assign mode, and the
// MIDI settings of a track routed to MIDI output.
#include <memory>

#include "Scenes.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"
#include "ui/instrument/InstrumentEditView.h"
#include "ui/shell/theme/CustomLookAndFeel.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::snapshot
{
namespace
{
// A decaying two-tone hit, written once into the snapshot tool's temporary user folder.
juce::File hitFile()
{
    // Written on the first call only; later scenes and themes get the same file back.
    static const auto file = [] {
        const auto f = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("snapshot-hit.wav");
        // 22050 samples at 44.1 kHz make half a second.
        juce::AudioBuffer<float> audio(2, 22050);
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            // The envelope falls from 0.9 at the start to about 0.01 at the end, as exp(-0.5 * 9)
            // is 0.011. The 1800 Hz tone has 0.3 of the 60 Hz tone's level.
            const double t = i / 44100.0;
            const float v = (float) (0.9 * std::exp(-t * 9.0)
                                     * (std::sin(2.0 * juce::MathConstants<double>::pi * 60.0 * t)
                                        + 0.3 * std::sin(2.0 * juce::MathConstants<double>::pi * 1800.0 * t)));
            audio.setSample(0, i, v);
            // The right channel is quieter, so the two channels can be told apart in the waveform.
            audio.setSample(1, i, v * 0.8f);
        }
        // A FileOutputStream opens an existing file at its end, so a file left from before would
        // keep its old content in front of the new.
        f.deleteFile();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer(
            wav.createWriterFor(new juce::FileOutputStream(f), 44100.0, 2, 16, {}, 0));
        // The writer owns the stream and completes the WAV header when it is destroyed, on leaving
        // this lambda and so before a caller can load the file. Without a writer the path is still
        // returned, but no audio was written.
        if (writer != nullptr)
            writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples());
        return f;
    }();
    return file;
}

// Track 2 (SNARE) with a looped region, a tube drive and LFOs 1 and 3 on its Pan, 2 on its Send 3;
// track 7 routed to MIDI output on channel 10.
QuillonAudioProcessor& soundProcessor()
{
    static auto instance = [] {
        auto p = std::make_unique<QuillonAudioProcessor>();
        const auto set = [&p](juce::RangedAudioParameter* parameter, float plain) {
            parameter->setValueNotifyingHost(parameter->convertTo0to1(plain));
        };
        auto& params = p->parameters;
        set(params.driveMode[2], 1.0f);
        set(params.drive[2], 0.4f);
        set(params.pan[2], -0.3f);
        set(params.djFilter[2], 0.25f);
        // Each pair is an LFO index from 0 and its target: LFOs 1 and 3 go to 4, Pan, and LFO 2
        // goes to 9, Send 3. The track parameter counts one higher than the arrays, so 3 means
        // index 2.
        for (const auto& [lfo, target] : { std::pair { 0, 4 }, { 2, 4 }, { 1, 9 } })
        {
            set(params.lfoTrack[(size_t) lfo], 3.0f);
            set(params.lfoTarget[(size_t) lfo], (float) target);
        }
        auto& project = *p->projectState;
        project.setSampleRegion(2, { 0.08f, 0.62f, false, true }, false);
        project.setTrackMidiRouted(7, true);
        // Index 7 is the track that the caption calls 8; the channel 10 is given as shown.
        project.setTrackMidiChannel(7, 10);
        return p;
    }();
    return *instance;
}

void paintEditor(juce::Graphics& g, int track, int page, bool assigning, const juce::String& caption)
{
    g.fillAll(theme::Palette::windowBackground);
    label(g, caption, 16, 8);
    auto& processor = soundProcessor();
    CustomLookAndFeel lookAndFeel;
    // This is a static member that outlives the editor. It is set before the view is built, and
    // put back to 0 after painting so that page B doesn't stay selected for a view built later.
    InstrumentEditView::selectedPage = page;
    InstrumentEditView editor(processor, *processor.projectState, lookAndFeel);
    editor.setSize(452, 182);
    editor.setInstrument(track);
    editor.nameLabel.setText(defaultPadNames(track), juce::dontSendNotification);
    editor.waveform.loadFile(hitFile().getFullPathName());
    // The waveform's summary comes from its reader thread.
    for (const auto end = juce::Time::getMillisecondCounter() + 5000;
         editor.waveform.isReadingFile() && juce::Time::getMillisecondCounter() < end;)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    if (assigning)
    {
        // Sets the assign state and its banner directly, with no click on an LFO badge.
        editor.lfoAssignIndex = 4;
        editor.assignBanner.setButtonText("Click to assign. Click here to clear.");
        editor.assignBanner.setVisible(true);
    }
    paintAt(g, editor, 16, 28);
    InstrumentEditView::selectedPage = 0;
}

const SceneRegistration soundEditorScenesRegistration({
    { "sound-editor-page-a", 484, 226,
      [](juce::Graphics& g) {
          paintEditor(g, 2, 0, false, "SNARE, page A: looped region, Tube drive, LFOs 1 and 3 on Pan");
      } },
    { "sound-editor-page-b", 484, 226,
      [](juce::Graphics& g) { paintEditor(g, 2, 1, true, "SNARE, page B in assign mode: LFO 2 on Send 3"); } },
    { "sound-editor-midi", 484, 226,
      [](juce::Graphics& g) { paintEditor(g, 7, 0, false, "track 8 routed to MIDI output, channel 10"); } },
});
} // namespace
} // namespace quillon::snapshot

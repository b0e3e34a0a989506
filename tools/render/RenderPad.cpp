// Renders what the plug-in plays: loads a saved plug-in state, a preset file or a factory preset
// into the processor, plays one pad for some bars at a tempo through a headless host (master bus
// on, as a user hears it) and writes a 24-bit WAV.
//
//     build/tools/KorvantaRender <state file | preset.kvtpreset | factory:<name>> <pad 1..16> <bars> <bpm> <out.wav>
//         [sample rate] [block size]
//     build/tools/KorvantaRender --list
//
// It works in a temporary user folder: nothing of the user's own data is read or changed.
#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdio>

#include "engine/commands/EngineCommand.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Paths.h"
#include "support/CapturedOutput.h"
#include "support/HeadlessHost.h"
#include "support/MessageLoop.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

namespace
{
int fail(const juce::String& text)
{
    std::fprintf(stderr, "KorvantaRender: %s\n", text.toRawUTF8());
    return 1;
}

quillon::PresetService& presets(QuillonAudioProcessor& processor) { return *processor.projectState->presetService; }

// Loads the input into the processor; an empty result means it was taken.
juce::String load(QuillonAudioProcessor& processor, const juce::String& input)
{
    auto& service = presets(processor);
    if (input.startsWith("factory:"))
    {
        const auto name = input.fromFirstOccurrenceOf("factory:", false, false);
        const int index = service.getPresetNames().indexOf(name);
        if (index < 0 || service.isUserPreset(name))
            return "no factory preset \"" + name + "\" (--list shows them)";
        service.loadPreset(index, name);
        return service.presetLoaded ? juce::String() : "the factory preset was refused";
    }

    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile(input);
    if (! file.existsAsFile())
        return "no such file: " + file.getFullPathName();
    if (file.hasFileExtension(".kvtpreset"))
    {
        // Presets load by name from the Presets folder, here the temporary one.
        const auto folder = quillon::paths::presetsFolder();
        folder.createDirectory();
        if (! file.copyFileTo(folder.getChildFile(file.getFileName())))
            return "the preset cannot be copied into the temporary Presets folder";
        const auto name = file.getFileNameWithoutExtension();
        // The user's presets follow the factory ones; one may share a factory preset's name.
        const auto names = service.getPresetNames();
        int index = names.size() - 1;
        while (index >= 0 && names[index] != name)
            --index;
        if (index < 0)
            return "the preset is not listed";
        service.loadPreset(index, name);
        return service.presetLoaded ? juce::String() : "the preset was refused";
    }

    juce::MemoryBlock state;
    if (! file.loadFileAsData(state))
        return "the file cannot be read";
    const auto before = processor.projectState->stateTree.toXmlString();
    processor.setStateInformation(state.getData(), (int) state.getSize());
    return processor.projectState->stateTree.toXmlString() != before ? juce::String() : "the state was refused";
}

} // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceRunning;
    const quillon::test::TemporaryUserFolder userFolder;
    const juce::StringArray args(argv + 1, argc - 1);

    std::unique_ptr<quillon::test::HeadlessHost> host;
    const auto makeHost = [&host](double rate, int block) {
        const quillon::test::CapturedOutput quiet; // the engine prints its whole document when it starts
        host = std::make_unique<quillon::test::HeadlessHost>(rate, block);
    };

    if (args.size() == 1 && args[0] == "--list")
    {
        makeHost(44100.0, 512);
        for (const auto& name : presets(host->processor()).getPresetNames())
            std::printf("factory:%s\n", name.toRawUTF8());
        return 0;
    }
    if (args.size() < 5 || args.size() > 7)
        return fail("usage: KorvantaRender <state file | preset.kvtpreset | factory:<name>> <pad 1..16> <bars> <bpm> "
                    "<out.wav> [sample rate] [block size]   (or --list)");

    const int pad = args[1].getIntValue();
    const int bars = args[2].getIntValue();
    const double bpm = args[3].getDoubleValue();
    const double rate = args.size() > 5 ? args[5].getDoubleValue() : 48000.0;
    const int block = args.size() > 6 ? args[6].getIntValue() : 512;
    if (pad < 1 || pad > 16 || bars < 1 || bars > 512 || ! (bpm >= 20.0 && bpm <= 999.0)
        || ! (rate >= 8000.0 && rate <= 384000.0) || block < 1 || block > 8192)
        return fail("pad 1..16, bars 1..512, bpm 20..999, sample rate 8000..384000, block size 1..8192");

    makeHost(rate, block);
    auto& processor = host->processor();
    if (const auto refused = load(processor, args[0]); refused.isNotEmpty())
        return fail(refused);

    // Let the loaded project reach the engine and its samples load, as between a host's blocks.
    for (int i = 0; i < 20; ++i)
    {
        host->processBlock(block);
        quillon::test::runMessageLoopUntil([] { return false; }, 10);
    }

    auto cue = quillon::EngineCommand::make(quillon::EngineCommand::CueBeat);
    cue.beat = pad - 1;
    processor.pushCommand(cue);
    host->processBlock(block);
    host->clearOutput();

    auto& transport = host->transport();
    transport.bpm = bpm;
    transport.ppqPosition = 0.0;
    transport.playing = true;
    const auto playSamples = (int) std::lround(bars * 4.0 * 60.0 / bpm * rate);
    for (int done = 0; done < playSamples;)
    {
        const int n = std::min(playSamples - done, (int) (0.1 * rate));
        host->render(n);
        quillon::test::drainMessages();
        done += n;
    }
    // The tails ring out after the transport stops.
    transport.playing = false;
    host->render((int) rate);

    const auto audio = host->output();
    const juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile(args[4]);
    if (! quillon::test::writeAudioFile(out, audio, rate, 24))
        return fail("cannot write " + out.getFullPathName());

    const float peak = host->peak();
    double sum = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            sum += (double) audio.getSample(ch, i) * audio.getSample(ch, i);
    const double rms = std::sqrt(sum / std::max(1, 2 * audio.getNumSamples()));
    std::printf("%s: %d bars of pad %d at %g BPM, %.2f s at %g Hz, ", out.getFullPathName().toRawUTF8(), bars, pad, bpm,
                audio.getNumSamples() / rate, rate);
    if (peak > 0.0f)
        std::printf("peak %.1f dBFS, rms %.1f dBFS\n", 20.0 * std::log10(peak), 20.0 * std::log10(rms));
    else
        std::printf("silent\n");
    return 0;
}

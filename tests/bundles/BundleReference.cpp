// The plug-in run without a wrapper, for the bundle tests to compare the wrapped plug-in with:
// writes the state block of a processor whose pad 1 has a kick on every quarter, then plays that
// state through the headless host with a play head that reports every block, and writes what it
// sounded like and the block the restored processor saves (restoring adds what it derives).
//
//   KorvantaBundleReference <folder>  ->  <folder>/state.bin, <folder>/restored.bin,
//                                         <folder>/left.f32 (raw floats)
#include <juce_events/juce_events.h>

#include <cstdio>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/BundleTransportRun.h"
#include "support/CapturedOutput.h"
#include "support/HeadlessHost.h"
#include "support/ProcessorPlayback.h"
#include "support/TemporaryUserFolder.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: KorvantaBundleReference <folder>\n");
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::File folder(juce::String::fromUTF8(argv[1]));
    if (! folder.createDirectory())
        return 1;

    namespace run = quillon::test::bundlerun;
    quillon::test::TemporaryUserFolder userFolder;
    quillon::test::CapturedOutput quiet;

    juce::MemoryBlock state;
    {
        quillon::test::HeadlessHost maker(run::sampleRate, run::blockSize);
        quillon::test::fillPad(maker.processor(), 0, 0, { 0, 4, 8, 12 });
        maker.processor().getStateInformation(state);
    }

    quillon::test::HeadlessHost host(44100.0, run::blockSize);
    host.processor().setStateInformation(state.getData(), (int) state.getSize());
    juce::MemoryBlock restored;
    host.processor().getStateInformation(restored);
    host.prepare(run::sampleRate, run::blockSize);
    for (int b = 0; b < run::stoppedBlocks; ++b)
        host.processBlock(run::blockSize);
    host.clearOutput();
    host.transport().playing = true;
    for (int b = 0; b < run::playingBlocks; ++b)
        host.processBlock(run::blockSize);
    quiet.finish();

    const auto& left = host.channel(0);
    const bool written = folder.getChildFile("state.bin").replaceWithData(state.getData(), state.getSize())
                         && folder.getChildFile("restored.bin").replaceWithData(restored.getData(), restored.getSize())
                         && folder.getChildFile("left.f32").replaceWithData(left.data(), left.size() * sizeof(float));
    return written ? 0 : 1;
}

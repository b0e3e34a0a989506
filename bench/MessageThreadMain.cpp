// The main of the benchmarks that need a message manager: this thread is its message thread.
#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include "ui/editor/EditorInstall.h"

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // Their processors have the editor and set up the window system, as the plug-in's do.
    quillon::installEditor();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

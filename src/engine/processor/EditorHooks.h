#pragma once

namespace juce
{
class AudioProcessorEditor;
}
class QuillonAudioProcessor;

namespace quillon::editorhooks
{
// The editor and the window system's set-up are joined to the engine by the program that has a
// window (the plug-in's entry point, the window tests), so the engine links no view code. Until
// then a processor has no editor and sets up no window system.
using EditorFactory = juce::AudioProcessorEditor* (*) (QuillonAudioProcessor&);
using WindowSystemSetUp = void (*)();

// Installs both; called before the first processor is made, and again with the same functions
// at each later plug-in entry.
void install(EditorFactory factory, WindowSystemSetUp setUp);

EditorFactory editorFactory();
WindowSystemSetUp windowSystemSetUp();
} // namespace quillon::editorhooks

#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include "kits/import/Sound.h"

namespace quillon::kitimport
{
// Where imported sounds play from. WAV and AIFF files are used where they lie; other formats are
// converted once into 24-bit WAV files in "Imported Samples/<preset>/", named after the source.
// Names from the preset pass the file-name rules and get a stand-in when nothing usable is left.
// A record beside each converted file names its source: a later import of that source reuses the
// file, and another source whose name would clash gets "<name> 2.wav" and so on.
class ImportedSampleFiles
{
public:
    explicit ImportedSampleFiles(const juce::String& presetName);

    // The file the sound's track is to play, or an empty File when it could not be made (then
    // failures() says why).
    juce::File fileFor(const Sound& sound);

    // "Couldn't import <source>: <reason>." for each sound whose file could not be made.
    const juce::StringArray& failures() const noexcept { return failureTexts; }

    // The preset's sub-folder (for tests and the view).
    const juce::File& folder() const noexcept { return presetFolder; }

    // A file or folder name from an imported file: legal, and never empty, "." or "..".
    static juce::String safeName(const juce::String& name, const juce::String& standIn);

private:
    juce::File convertedFile(const juce::File& source);
    bool convert(const juce::File& source, const juce::File& target);

    juce::AudioFormatManager formats;
    juce::File presetFolder;
    juce::StringArray failureTexts;
};
} // namespace quillon::kitimport

#pragma once

#include <string>

#include <juce_core/juce_core.h>

class QuillonAudioProcessor;

namespace quillon
{
// The export file of a pad under its content name in the exports folder (see exportFileName and
// contenthash): the saved project, the parameters, the kit files, the mutes and the tempo decide
// the sixteen fingerprint digits. An empty stem leaves the stem part out. Message thread.
juce::File exportFileFor(QuillonAudioProcessor& processor, int beat, const std::string& stem, const char* extension);

// The folder every export goes to; only named here, the writers create it.
juce::File getExportsFolder();

// The part file of a target: "<name without extension>.part.wav" beside it.
juce::File partFileFor(const juce::File& target);
} // namespace quillon

/*
 * Builds export paths by fingerprinting the processor's present content and putting the result,
 * with pad, tempo and stem, into a file name.
 */
#include "export/ExportFiles.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "export/ContentHash.h"
#include "export/ExportNaming.h"
#include "model/Paths.h"

namespace quillon
{
juce::File exportFileFor(QuillonAudioProcessor& processor, int beat, const std::string& stem, const char* extension)
{
    const auto fingerprint = contenthash::exportContentFingerprint(processor);
    return getExportsFolder().getChildFile(exportFileName(beat, processor.getTempo(), stem, fingerprint, extension));
}

juce::File getExportsFolder() { return paths::exportsFolder(); }

juce::File partFileFor(const juce::File& target)
{
    // Only the last extension is dropped, so the dot of a tempo survives: "x_92.5bpm.wav" gives
    // "x_92.5bpm.part.wav".
    return target.getParentDirectory().getChildFile(target.getFileNameWithoutExtension() + ".part.wav");
}
} // namespace quillon

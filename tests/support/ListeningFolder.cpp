/*
 * Builds the path below the binary directory's listening folder and creates missing folders before
 * returning it.
 */
#include "support/ListeningFolder.h"

namespace quillon::test
{
juce::File listeningFolder(const juce::String& name)
{
    const auto folder = juce::File(KORVANTA_BINARY_DIR).getChildFile("listening").getChildFile(name);
    folder.createDirectory();
    return folder;
}
} // namespace quillon::test

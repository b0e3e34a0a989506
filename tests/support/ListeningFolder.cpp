#include "support/ListeningFolder.h"

namespace quillon::test
{
juce::File listeningFolder(const juce::String& name)
{
    return juce::File(KORVANTA_BINARY_DIR).getChildFile("listening").getChildFile(name);
}
} // namespace quillon::test

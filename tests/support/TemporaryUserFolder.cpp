#include "support/TemporaryUserFolder.h"

#include "model/Paths.h"

namespace quillon::test
{
TemporaryUserFolder::TemporaryUserFolder()
    // A random name: test processes run side by side and must never share a folder.
    : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                 .getChildFile("korvanta-test-" + juce::Uuid().toString())),
      previousRoot(paths::rootForTesting())
{
    folder.createDirectory();
    paths::setRootForTesting(folder);
}

TemporaryUserFolder::~TemporaryUserFolder()
{
    paths::setRootForTesting(previousRoot);
    folder.deleteRecursively();
}
} // namespace quillon::test

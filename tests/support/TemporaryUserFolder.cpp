#include "support/TemporaryUserFolder.h"

#include "model/Paths.h"

namespace quillon::test
{
TemporaryUserFolder::TemporaryUserFolder()
    : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                 .getNonexistentChildFile("korvanta-test-", "", false))
{
    folder.createDirectory();
    paths::setRootForTesting(folder);
}

TemporaryUserFolder::~TemporaryUserFolder()
{
    paths::setRootForTesting({});
    folder.deleteRecursively();
}
} // namespace quillon::test

/*
 * Settles the copy's name first, reusing, then ".bad", then a free sibling, and writes only at the
 * end.
 */
#include "support/KeepAside.h"

#include "support/OutsideAudio.h"
#include "support/UserFileWriter.h"

namespace quillon
{
juce::File keepUnreadableAside(const juce::File& file)
{
    if (! sample::isRegularFile(file))
        return {};
    auto copy = file.getSiblingFile(file.getFileName() + ".bad");
    if (sample::isRegularFile(copy) && copy.hasIdenticalContentTo(file))
        return copy;
    // A folder or device holding the name counts here too, though the comparison skips it.
    if (copy.exists())
        copy = copy.getNonexistentSibling(false);
    return userfile::copyWithoutReplacing(file, copy).wasOk() ? copy : juce::File();
}
} // namespace quillon

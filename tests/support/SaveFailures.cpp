/*
 * Supplies the size limits for provoking failed saves, and the means to see what such a save left
 * behind.
 */
#include "support/SaveFailures.h"

#include "support/UserFileWriter.h"

namespace quillon::test
{
std::vector<rlim_t> shortWriteLimits(juce::int64 documentBytes)
{
    jassert(documentBytes > 16);
    constexpr juce::int64 bufferBytes = 16384;
    // For 40000 bytes the last buffer starts at 32768, so the limits are 2500, 36384 and 39999.
    // Subtracting 1 first keeps an exact multiple of the buffer size from yielding an empty last
    // buffer.
    const auto lastBufferStart = ((documentBytes - 1) / bufferBytes) * bufferBytes;
    return { (rlim_t) (documentBytes / 16), (rlim_t) (lastBufferStart + (documentBytes - lastBufferStart) / 2),
             (rlim_t) (documentBytes - 1) };
}

juce::StringArray temporaryFilesIn(const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*"))
        if (userfile::isTemporaryName(file.getFileName()) || file.getFileName().contains("_temp"))
            names.add(file.getFileName());
    return names;
}

juce::MemoryBlock fileBytes(const juce::File& file)
{
    juce::MemoryBlock block;
    if (! file.loadFileAsData(block))
        block.replaceAll("<missing>", 9);
    return block;
}
} // namespace quillon::test

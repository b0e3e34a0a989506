#include "kits/FactorySampleInstaller.h"

#include "model/EmbeddedResources.h"
#include "model/Paths.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace quillon
{
namespace
{
void report (const juce::String& line)
{
    std::fputs ((line + "\n").toRawUTF8(), stderr);
    std::fflush (stderr);
}

bool holds (const juce::File& file, const juce::MemoryBlock& bytes)
{
    if (! file.existsAsFile() || file.getSize() != (juce::int64) bytes.getSize())
        return false;
    juce::MemoryBlock existing;
    return file.loadFileAsData (existing) && existing == bytes;
}

// Writes beside the destination under a hidden name that no "*.wav" listing picks up, then
// renames it into place: the rename replaces any old file in one step.
bool writeInPlace (const juce::File& destination, const juce::MemoryBlock& bytes)
{
    const auto temporary = destination.getSiblingFile ("." + destination.getFileName() + "."
                                                       + juce::String::toHexString (juce::Random().nextInt64())
                                                       + ".part");
    bool written = false;
    {
        juce::FileOutputStream out (temporary);
        written = out.openedOk() && out.write (bytes.getData(), bytes.getSize());
        if (written)
        {
            out.flush();
            written = out.getStatus().wasOk();
        }
    }
    if (written && std::rename (temporary.getFullPathName().toRawUTF8(), destination.getFullPathName().toRawUTF8()) == 0)
        return true;
    temporary.deleteFile();
    return false;
}
} // namespace

juce::String FactorySampleInstaller::relativePathOf (const juce::String& resourceName)
{
    if (! resourceName.startsWith (resourcePrefix) || ! resourceName.endsWith (resourceSuffix))
        return {};
    const auto path = resourceName.substring ((int) std::strlen (resourcePrefix),
                                              resourceName.length() - (int) std::strlen (resourceSuffix));
    // Exactly a track folder and a file name, neither of them empty or a step out.
    const auto parts = juce::StringArray::fromTokens (path, "/", "");
    if (parts.size() != 2 || path.containsChar ('\\'))
        return {};
    for (const auto& part : parts)
        if (part.isEmpty() || part == "." || part == "..")
            return {};
    return path;
}

FactorySampleInstaller::Result FactorySampleInstaller::install (const juce::File& folder)
{
    Result result;
    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
    {
        report ("Cannot create the factory samples folder " + folder.getFullPathName());
        ++result.failed;
        return result;
    }

    const auto* resources = embeddedResources();
    for (int i = 0; i < numEmbeddedResources(); ++i)
    {
        const auto relative = relativePathOf (resources[i].name);
        if (relative.isEmpty())
            continue;

        const auto destination = folder.getChildFile (relative);
        juce::MemoryBlock bytes;
        readEmbeddedResource (bytes, resources[i].data, resources[i].size);
        jassert (! bytes.isEmpty());

        if (holds (destination, bytes))
        {
            ++result.unchanged;
            continue;
        }
        const auto trackFolder = destination.getParentDirectory();
        if ((trackFolder.isDirectory() || trackFolder.createDirectory().wasOk()) && writeInPlace (destination, bytes))
        {
            ++result.written;
            continue;
        }
        report ("Cannot write the factory sample " + destination.getFullPathName());
        ++result.failed;
    }
    return result;
}

void FactorySampleInstaller::installOnce()
{
    static std::mutex lock;
    static juce::File done;

    const std::lock_guard<std::mutex> guard (lock);
    const auto folder = paths::factorySamplesFolder();
    if (folder == done)
        return;
    install (folder);
    done = folder;
}
} // namespace quillon

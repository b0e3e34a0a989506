#include "kits/FactorySampleInstaller.h"

#include "model/EmbeddedResources.h"
#include "model/Paths.h"
#include "model/ResourceKeystream.h"
#include "support/FileIdentity.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace quillon
{
namespace
{
void report(const juce::String& line)
{
    std::fputs((line + "\n").toRawUTF8(), stderr);
    std::fflush(stderr);
}

// What the last install left, by path: the digest of the bytes each file must hold (made by the
// build and stored in front of each sealed sample) and the file's state on disk right after it was
// written or found right. A file still in that state for the same digest needs no other check.
using Record = std::map<std::string, std::pair<uint64_t, FileIdentity>>;
constexpr juce::int64 maxRecordBytes = 1 << 20;

// Beside the folder, not in it: everything in the folder is a factory sample.
juce::File recordFileOf(const juce::File& folder)
{
    return folder.getSiblingFile("." + folder.getFileName() + ".installed");
}

// Lines of "<digest in hex> <FileIdentity as text>"; lines that are not are left out.
Record readRecord(const juce::File& file)
{
    Record record;
    if (! file.existsAsFile() || file.getSize() > maxRecordBytes)
        return record;
    for (const auto& line : juce::StringArray::fromLines(file.loadFileAsString()))
    {
        const auto text = line.toStdString();
        uint64_t digest = 0;
        int rest = 0;
        if (std::sscanf(text.c_str(), "%16" SCNx64 " %n", &digest, &rest) != 1 || rest <= 0)
            continue;
        if (const auto state = FileIdentity::fromText(text.substr((size_t) rest)))
            record[state->path] = { digest, *state };
    }
    return record;
}

juce::String recordText(const Record& record)
{
    juce::String text;
    for (const auto& [path, entry] : record)
    {
        char digest[24];
        std::snprintf(digest, sizeof(digest), "%016" PRIx64 " ", entry.first);
        text << digest << juce::String::fromUTF8(entry.second.toText().c_str()) << "\n";
    }
    return text;
}

// The build's digest of a sealed resource's plain bytes: the seed in front of it.
uint64_t digestOf(const EmbeddedResource& resource)
{
    return resource.size >= 8 ? ResourceKeystream::readSeed(resource.data) : 0;
}

bool holds(const juce::File& file, const juce::MemoryBlock& bytes)
{
    if (! file.existsAsFile() || file.getSize() != (juce::int64) bytes.getSize())
        return false;
    juce::MemoryBlock existing;
    return file.loadFileAsData(existing) && existing == bytes;
}

// Writes beside the destination under a hidden name that no "*.wav" listing picks up, then
// renames it into place: the rename replaces any old file in one step.
bool writeInPlace(const juce::File& destination, const juce::MemoryBlock& bytes)
{
    const auto temporary = destination.getSiblingFile(
        "." + destination.getFileName() + "." + juce::String::toHexString(juce::Random().nextInt64()) + ".part");
    bool written = false;
    {
        juce::FileOutputStream out(temporary);
        written = out.openedOk() && out.write(bytes.getData(), bytes.getSize());
        if (written)
        {
            out.flush();
            written = out.getStatus().wasOk();
        }
    }
    if (written && std::rename(temporary.getFullPathName().toRawUTF8(), destination.getFullPathName().toRawUTF8()) == 0)
        return true;
    temporary.deleteFile();
    return false;
}
} // namespace

juce::String FactorySampleInstaller::relativePathOf(const juce::String& resourceName)
{
    if (! resourceName.startsWith(resourcePrefix) || ! resourceName.endsWith(resourceSuffix))
        return {};
    const auto path = resourceName.substring((int) std::strlen(resourcePrefix),
                                             resourceName.length() - (int) std::strlen(resourceSuffix));
    // Exactly a track folder and a file name, neither of them empty or a step out.
    const auto parts = juce::StringArray::fromTokens(path, "/", "");
    if (parts.size() != 2 || path.containsChar('\\'))
        return {};
    for (const auto& part : parts)
        if (part.isEmpty() || part == "." || part == "..")
            return {};
    return path;
}

FactorySampleInstaller::Result FactorySampleInstaller::install(const juce::File& folder)
{
    Result result;
    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
    {
        report("Cannot create the factory samples folder " + folder.getFullPathName());
        ++result.failed;
        return result;
    }

    const auto recordFile = recordFileOf(folder);
    const auto previous = readRecord(recordFile);
    Record record;
    // The file now holds the bytes of `digest`: its state goes into the record.
    const auto remember = [&record](const juce::File& file, uint64_t digest) {
        if (const auto state = FileIdentity::of(file))
            record[state->path] = { digest, *state };
    };

    const auto* resources = embeddedResources();
    for (int i = 0; i < numEmbeddedResources(); ++i)
    {
        const auto relative = relativePathOf(resources[i].name);
        if (relative.isEmpty())
            continue;

        const auto destination = folder.getChildFile(relative);
        const auto digest = digestOf(resources[i]);
        if (const auto state = FileIdentity::of(destination))
        {
            const auto known = previous.find(state->path);
            if (known != previous.end() && known->second.first == digest && known->second.second == *state)
            {
                ++result.unchanged;
                record.insert(*known);
                continue;
            }
        }

        juce::MemoryBlock bytes;
        readEmbeddedResource(bytes, resources[i].data, resources[i].size);
        jassert(! bytes.isEmpty());

        if (holds(destination, bytes))
        {
            ++result.unchanged;
            remember(destination, digest);
            continue;
        }
        const auto trackFolder = destination.getParentDirectory();
        if ((trackFolder.isDirectory() || trackFolder.createDirectory().wasOk()) && writeInPlace(destination, bytes))
        {
            ++result.written;
            remember(destination, digest);
            continue;
        }
        report("Cannot write the factory sample " + destination.getFullPathName());
        ++result.failed;
    }

    // Only a help for the next check: one that cannot be written leaves the next check a full one.
    if (record != previous)
    {
        const auto text = recordText(record);
        writeInPlace(recordFile, juce::MemoryBlock(text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }
    return result;
}

void FactorySampleInstaller::installOnce()
{
    static std::mutex lock;
    static juce::File done;

    const std::lock_guard<std::mutex> guard(lock);
    const auto folder = paths::factorySamplesFolder();
    if (folder == done)
        return;
    install(folder);
    done = folder;
}
} // namespace quillon

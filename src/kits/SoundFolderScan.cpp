/*
 * Walks a folder tree and sorts its sound files into the category lists of a FolderPool.
 * scanSoundFolder runs one Walk; walkFolder calls itself for each subfolder and hands sound files
 * to examine, which decides by the path text and opens the audio only when that is not enough. The
 * walk ends early in two ways: a stop request discards the pool, while reaching the file limit
 * keeps what was found.
 */
#include "kits/SoundFolderScan.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "kits/DrumNameClassification.h"
#include "kits/DrumSoundAnalysis.h"
#include "support/OutsideAudio.h"

namespace quillon
{
namespace
{
// Good for one run: the pool, the packs and the counters are not reset. It keeps references to the
// formats and the stop function, which must outlive it.
class Walk
{
public:
    Walk(const juce::File& rootFolder, juce::AudioFormatManager& formatManager, const std::function<bool()>& stop,
         int maxFiles)
        : root(rootFolder), formats(formatManager), shouldStop(stop), limit(maxFiles)
    {
    }

    // False when asked to stop.
    bool run()
    {
        // The return value can't tell a stop from the limit, as both give false; `stopped` is set
        // only by a stop.
        walkFolder(root);
        result.packCount = (int) packs.size();
        result.ready = true;
        return ! stopped;
    }

    FolderPool result;

private:
    // False once the walk must end (stopped or at the limit).
    bool walkFolder(const juce::File& folder)
    {
        std::error_code error;
        const auto canonical = std::filesystem::canonical(folder.getFullPathName().toStdString(), error);
        // The resolved path is recorded before descending, so a link back to a parent folder can't
        // loop. An unresolvable or repeated folder is skipped and its siblings go on.
        if (error || ! visited.insert(canonical.string()).second)
            return true;

        juce::Array<juce::File> entries;
        folder.findChildFiles(entries, juce::File::findFilesAndDirectories, false, "*");
        std::sort(entries.begin(), entries.end(),
                  [](const juce::File& a, const juce::File& b) { return a.getFileName() < b.getFileName(); });

        for (const auto& entry : entries)
        {
            if (shouldStop())
            {
                stopped = true;
                return false;
            }
            if (entry.isDirectory())
            {
                if (! walkFolder(entry))
                    return false;
            }
            else if (isSoundFileName(entry.getFileName()))
            {
                examine(entry);
                // Rejected and unreadable files count too, so the limit bounds the work, not the
                // size of the pool.
                if (++examined >= limit)
                    return false;
            }
        }
        return true;
    }

    void examine(const juce::File& file)
    {
        const auto relative = file.getRelativePathFrom(root).replaceCharacter('\\', '/');
        const auto name = classifyDrumName(relative.toStdString());
        if (name.rejected())
            return;

        // "Dusty/Kicks/a.wav" belongs to pack "Dusty"; a file directly in the root belongs to the
        // pack with the empty name.
        const auto packName = relative.upToFirstOccurrenceOf("/", false, false);
        const auto packText = relative.containsChar('/') ? packName : juce::String();
        auto found = std::find(packs.begin(), packs.end(), packText);
        const int pack = (int) std::distance(packs.begin(), found);
        if (found == packs.end())
            packs.push_back(packText);

        FolderPoolEntry entry { file.getFullPathName().toStdString(), pack, name.decided, 0.0 };
        int category = name.category;

        // A tom of unsaid size keeps its category but still needs the audio for its tone.
        if (! name.decided || category == kUnsizedTomCategory)
        {
            const auto reader = sample::openOutsideAudio(formats, file);
            if (reader == nullptr)
                return;
            const auto sound = DrumSoundAnalysis::ofReader(*reader);
            if (! sound.usable)
                return;
            if (! name.decided)
            {
                if (sound.category < 0)
                    return;
                category = sound.category;
            }
            entry.tone = sound.category < 0 ? 0.0 : sound.tone;
        }

        result.lists[(size_t) category].push_back(std::move(entry));
    }

    const juce::File root;
    juce::AudioFormatManager& formats;
    const std::function<bool()>& shouldStop;
    const int limit;

    std::vector<juce::String> packs;
    std::set<std::string> visited;
    int examined = 0;
    bool stopped = false;
};
} // namespace

bool isSoundFileName(const juce::String& fileName)
{
    for (const auto* extension : { ".wav", ".aif", ".aiff", ".flac", ".ogg", ".mp3" })
        if (fileName.endsWithIgnoreCase(extension))
            return true;
    return false;
}

std::optional<FolderPool> scanSoundFolder(const juce::File& folder, juce::AudioFormatManager& formats,
                                          const std::function<bool()>& shouldStop, int maxExaminedFiles)
{
    if (! folder.isDirectory())
    {
        FolderPool empty;
        empty.ready = true;
        return empty;
    }

    Walk walk(folder, formats, shouldStop, maxExaminedFiles);
    if (! walk.run())
        return std::nullopt;
    // A member of a local is not moved on return by itself; without std::move the pool would be
    // copied.
    return std::move(walk.result);
}
} // namespace quillon

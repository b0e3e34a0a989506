/*
 * Looks for the sample files that preset zones refer to. findZoneSample first asks the job's
 * cache, then tries the zone's absolute path, then searches the folders for its file name. That
 * search walks a folder tree with FolderWalk and keeps the resulting name index in the JobContext,
 * so later zones of the job need only a lookup. File-system errors are read into error codes, so
 * an unreadable folder counts as empty.
 */
#include "kits/import/SampleSearch.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "kits/import/PresetBytes.h"
#include "model/Paths.h"

namespace quillon::kitimport
{
namespace
{
namespace fs = std::filesystem;

constexpr std::size_t reportEvery = 2000;
// The root is depth 0, so folders down to depth 128 are still listed; this bounds the recursion of
// walkFolder.
constexpr int maxFolderDepth = 128;

juce::String withHomeExpanded(const juce::String& path)
{
    if (path.startsWithChar('~'))
        return paths::userHomeFolder().getFullPathName() + path.substring(1);
    return path;
}

// Goes by the part after the last dot: "Kick.01.WAV" gives "wav" and passes, a name without a dot
// does not.
bool isSoundFileName(const std::string& name)
{
    static const std::set<std::string> extensions { "wav", "aif", "aiff", "caf", "flac", "mp3", "m4a", "ogg" };
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    auto extension = name.substr(dot + 1);
    for (auto& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extensions.count(extension) > 0;
}

bool lessIgnoringCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

juce::String fromPath(const std::string& bytes) { return textFromBytes(bytes.data(), bytes.size()); }

// Walks one search folder depth first, each folder's entries in name order, a folder reached
// again through a link only once.
class FolderWalk
{
public:
    FolderWalk(JobContext& contextIn, FolderIndex& indexIn, const juce::String& searchingTextIn)
        : context(contextIn), index(indexIn), searchingText(searchingTextIn)
    {
    }

    void walk(const fs::path& root)
    {
        // The canonical path identifies a folder in `visited`, while the path as given is what
        // found files are built from. A root that can't be resolved leaves the index empty.
        std::error_code error;
        const auto canonical = fs::canonical(root, error);
        if (! error)
            walkFolder(root, canonical.string(), 0);
    }

private:
    struct Entry
    {
        std::string name;
        bool isFolder = false, isFile = false, isLink = false;
    };

    // Reads the whole folder before any subfolder is entered, which allows sorting and closes the
    // directory handle before walkFolder recurses. An error part way keeps the entries read so
    // far.
    std::vector<Entry> list(const fs::path& folder)
    {
        std::vector<Entry> entries;
        std::error_code error;
        fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
        for (; ! error && it != fs::directory_iterator(); it.increment(error))
        {
            // Entries already walked count too, so one huge folder cannot grow the list past the
            // cap.
            if (count + entries.size() >= maxIndexedEntries)
                break;
            std::error_code ignored;
            Entry entry;
            entry.name = it->path().filename().string();
            entry.isLink = it->is_symlink(ignored);
            // is_directory follows links, so a link to a folder has both flags set. A type that
            // can't be read leaves the entry neither folder nor file, and the walk passes over it.
            entry.isFolder = it->is_directory(ignored);
            entry.isFile = ! entry.isFolder && it->is_regular_file(ignored);
            entries.push_back(std::move(entry));
        }
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return lessIgnoringCase(a.name, b.name); });
        return entries;
    }

    void walkFolder(const fs::path& folder, const std::string& canonical, int depth)
    {
        // The insert both tests and marks the folder, which is what ends a loop of links.
        if (stopped || depth > maxFolderDepth || ! visited.insert(canonical).second)
            return;

        for (const auto& entry : list(folder))
        {
            if (context.cancelled() || count >= maxIndexedEntries)
            {
                stopped = true;
                return;
            }
            if (++count % reportEvery == 0)
                context.report(searchingText + "\n" + juce::String(static_cast<juce::int64>(count)) + " files checked");

            const auto path = folder / entry.name;
            if (entry.isFolder)
            {
                std::error_code error;
                // Only a link can lead outside its parent, so only there is the costlier canonical
                // lookup needed; a plain child's canonical path is the parent's plus its name.
                const auto childCanonical =
                    entry.isLink ? fs::canonical(path, error).string() : canonical + "/" + entry.name;
                if (! error)
                    walkFolder(path, childCanonical, depth + 1);
                if (stopped)
                    return;
            }
            else if (entry.isFile && isSoundFileName(entry.name))
            {
                // The key is lower-cased just as findSamplesInFolder lower-cases its own, or
                // lookups would miss.
                index.emplace(fromPath(entry.name).toLowerCase(), fromPath(path.string()));
            }
        }
    }

    JobContext& context;
    FolderIndex& index;
    const juce::String searchingText;
    std::set<std::string> visited;
    std::size_t count = 0;
    bool stopped = false;
};
} // namespace

juce::StringArray presetSearchFolders(const juce::File& preset, int count)
{
    const auto home = paths::userHomeFolder().getFullPathName();
    juce::StringArray folders;
    auto folder = preset.getParentDirectory();
    for (int i = 0; i < count; ++i)
    {
        // At the root getParentDirectory returns the folder itself, hence the second test below.
        // With home /home/me, a preset in /home/me/Kits/A and a count of 5 give /home/me/Kits/A,
        // then /home/me/Kits.
        const auto parent = folder.getParentDirectory();
        if (folder.getFullPathName().equalsIgnoreCase(home) || parent == folder)
            break;
        folders.add(folder.getFullPathName());
        folder = parent;
    }
    return folders;
}

juce::String resolveCaseInsensitive(const juce::String& pathIn)
{
    const auto path = withHomeExpanded(pathIn);
    if (path.isEmpty() || ! juce::File::isAbsolutePath(path))
        return {};

    const juce::File file(path);
    if (file.existsAsFile())
        return path;

    const auto parent = file.getParentDirectory();
    if (! parent.isDirectory())
        return {};

    // findChildFiles promises no order; sorting makes the pick repeatable when two names differ
    // only in case.
    auto files = parent.findChildFiles(juce::File::findFiles, false);
    files.sort();
    for (const auto& candidate : files)
        if (candidate.getFileName().equalsIgnoreCase(file.getFileName()))
            return candidate.getFullPathName();
    return {};
}

juce::String findSamplesInFolder(const juce::String& fileName, JobContext& context, const juce::StringArray& folders)
{
    if (fileName.isEmpty())
        return {};

    const auto key = fileName.toLowerCase();
    for (const auto& folderPath : folders)
    {
        if (! juce::File::isAbsolutePath(folderPath) || ! juce::File(folderPath).isDirectory())
            continue;

        auto cached = context.folderIndexes.find(folderPath);
        if (cached == context.folderIndexes.end())
        {
            const auto searchingText =
                "Searching the folder \"" + juce::File(folderPath).getFileName() + "\" for the samples...";
            context.report(searchingText);
            FolderIndex index;
            FolderWalk(context, index, searchingText).walk(fs::path(folderPath.toStdString()));
            // An index without the wanted name is stored as well, so a folder that gives only
            // misses is not walked again for the next zone.
            cached = context.folderIndexes.emplace(folderPath, std::move(index)).first;
        }

        if (const auto found = cached->second.find(key); found != cached->second.end())
            return found->second;
    }
    return {};
}

bool findZoneSample(Zone& zone, JobContext& context, const juce::StringArray& folders, SearchCache& cache,
                    const juce::String& progressText)
{
    // False is left for zones with nothing to look up; an answer from the cache below still
    // returns true.
    if (zone.unplayable || zone.foundPath.isNotEmpty() || (zone.absolutePath.isEmpty() && zone.fileName.isEmpty()))
        return false;

    if (const auto cached = cache.find(zone.samplePath); cached != cache.end())
    {
        zone.foundPath = cached->second;
        return true;
    }

    context.report(progressText);
    juce::String found;
    // Other spellings, such as a path with a drive letter, go straight to the search by file name.
    if (zone.absolutePath.startsWithChar('/') || zone.absolutePath.startsWithChar('~'))
        found = resolveCaseInsensitive(zone.absolutePath);
    if (found.isEmpty())
        found = findSamplesInFolder(zone.fileName, context, folders);

    cache[zone.samplePath] = found;
    zone.foundPath = found;
    return true;
}
} // namespace quillon::kitimport

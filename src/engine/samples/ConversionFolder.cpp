#include "engine/samples/ConversionFolder.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon::conversionfolder
{
namespace
{
bool isOwnFolder(const char* path, bool privateOnly)
{
    struct stat info
    {};
    return ::lstat(path, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
           && (! privateOnly || (info.st_mode & 0777) == 0700);
}

// Empties the folder open as `fd` and closes it. Entries are examined with lstat semantics, so a
// link is unlinked and never entered.
void removeContents(int fd)
{
    auto* dir = ::fdopendir(fd);
    if (dir == nullptr)
    {
        ::close(fd);
        return;
    }

    while (auto* entry = ::readdir(dir))
    {
        const juce::String name(entry->d_name);
        if (name == "." || name == "..")
            continue;

        struct stat info
        {};
        if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;

        if (S_ISDIR(info.st_mode))
        {
            const int child = ::openat(fd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
            if (child >= 0)
                removeContents(child);
            ::unlinkat(fd, entry->d_name, AT_REMOVEDIR);
        }
        else
        {
            ::unlinkat(fd, entry->d_name, 0);
        }
    }
    ::closedir(dir);
}
} // namespace

bool makePrivate(const juce::File& folder)
{
    if (folder == juce::File())
        return false;

    const auto path = folder.getFullPathName().toStdString();
    if (::mkdir(path.c_str(), 0700) == 0)
        // The umask may have taken bits away; it never adds any, but say exactly what is meant.
        return ::chmod(path.c_str(), 0700) == 0 && isOwnFolder(path.c_str(), true);

    return errno == EEXIST && isOwnFolder(path.c_str(), true);
}

void remove(const juce::File& folder)
{
    if (folder == juce::File())
        return;

    // A file, a link or someone else's folder at the name is not this instance's to delete.
    const auto path = folder.getFullPathName().toStdString();
    if (! isOwnFolder(path.c_str(), false))
        return;

    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd >= 0)
        removeContents(fd);
    ::rmdir(path.c_str());
}

std::shared_ptr<const juce::File> removedAfterLastUse(const juce::File& folder)
{
    struct Held
    {
        juce::File folder;
        ~Held() { remove(folder); }
    };
    auto held = std::make_shared<Held>();
    held->folder = folder;
    return { held, &held->folder };
}
} // namespace quillon::conversionfolder

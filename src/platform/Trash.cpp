#include "platform/Trash.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/Paths.h"
#include "support/UserFileWriter.h"

namespace quillon::platform
{
namespace
{
bool existsWithoutFollowing(const juce::File& item)
{
    struct stat info;
    return ::lstat(item.getFullPathName().toRawUTF8(), &info) == 0;
}

bool makePrivateFolder(const juce::File& folder)
{
    if (folder.isDirectory())
        return true;
    return folder.getParentDirectory().createDirectory()
           && (::mkdir(folder.getFullPathName().toRawUTF8(), 0700) == 0 || folder.isDirectory());
}

juce::String numberedName(const juce::File& item, int number)
{
    if (number == 1)
        return item.getFileName();
    // "Kick.kvkit" becomes "Kick.2.kvkit"; a folder or a name without extension gets ".2" at its end.
    const auto extension = item.isDirectory() ? juce::String() : item.getFileExtension();
    const auto stem = item.getFileName().dropLastCharacters(extension.length());
    return stem + "." + juce::String(number) + extension;
}

enum class Claim
{
    claimed,
    taken,
    failed
};

// Creating the record with O_EXCL claims the name, so two programs trashing at once never share it.
Claim claimInfoRecord(const juce::File& record, const juce::String& text)
{
    const int fd = ::open(record.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return errno == EEXIST ? Claim::taken : Claim::failed;
    const auto* bytes = text.toRawUTF8();
    const auto size = (ssize_t) text.getNumBytesAsUTF8();
    const bool written = ::write(fd, bytes, (size_t) size) == size;
    const bool closed = ::close(fd) == 0;
    if (written && closed)
        return Claim::claimed;
    record.deleteFile();
    return Claim::failed;
}

bool moveInto(const juce::File& item, const juce::File& target)
{
    if (std::rename(item.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
        return true;
    // Across file systems only a plain file is copied; a half-copied folder would be worse than none.
    if (errno != EXDEV || ! item.existsAsFile() || item.isSymbolicLink())
        return false;
    // The original goes only once the copy is known to be whole; the claimed name is never replaced.
    if (userfile::copyWithoutReplacing(item, target).failed())
        return false;
    if (item.deleteFile())
        return true;
    target.deleteFile();
    return false;
}
} // namespace

juce::String trashInfoPath(const juce::File& item)
{
    juce::String escaped;
    const auto* bytes = item.getFullPathName().toRawUTF8();
    for (const auto* p = bytes; *p != 0; ++p)
    {
        const auto c = (unsigned char) *p;
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
                           || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain)
            escaped << (char) c;
        else
            escaped << "%" << juce::String::toHexString((int) c).paddedLeft('0', 2).toUpperCase();
    }
    return escaped;
}

TrashResult moveToTrash(const juce::File& item)
{
    if (item == juce::File() || ! existsWithoutFollowing(item))
        return TrashResult::missing;

    const auto trash = paths::trashFolder();
    const auto files = trash.getChildFile("files");
    const auto info = trash.getChildFile("info");
    if (! makePrivateFolder(trash) || ! makePrivateFolder(files) || ! makePrivateFolder(info))
        return TrashResult::failed;

    const auto record = juce::String("[Trash Info]\n") + "Path=" + trashInfoPath(item) + "\n"
                        + "DeletionDate=" + juce::Time::getCurrentTime().formatted("%Y-%m-%dT%H:%M:%S") + "\n";

    for (int number = 1; number < 10000; ++number)
    {
        const auto name = numberedName(item, number);
        const auto target = files.getChildFile(name);
        const auto infoFile = info.getChildFile(name + ".trashinfo");
        if (existsWithoutFollowing(target))
            continue;
        const auto claim = claimInfoRecord(infoFile, record);
        if (claim == Claim::failed)
            return TrashResult::failed;
        if (claim == Claim::taken)
            continue;
        // Another program may have put an item there between the look and the claim.
        if (existsWithoutFollowing(target))
        {
            infoFile.deleteFile();
            continue;
        }
        if (moveInto(item, target))
            return TrashResult::moved;
        infoFile.deleteFile();
        return TrashResult::failed;
    }
    return TrashResult::failed;
}
} // namespace quillon::platform

/*
 * Takes a snapshot of a file's stat fields, compares snapshots, and turns them into a line of text
 * and back. Both comparisons go through one tuple, so ordering and equality agree on the same
 * fields. toText() and fromText() must keep the same field order.
 */
#include "support/FileIdentity.h"

#include <cinttypes>
#include <cstdio>
#include <tuple>

#include <sys/stat.h>

namespace quillon
{
namespace
{
auto tied(const FileIdentity& f)
{
    // A tuple of references, so comparing copies no path; a new field must be added here to count.
    return std::tie(f.path, f.device, f.inode, f.size, f.modifiedSeconds, f.modifiedNanoseconds, f.changedSeconds,
                    f.changedNanoseconds);
}
} // namespace

bool FileIdentity::operator<(const FileIdentity& other) const { return tied(*this) < tied(other); }
bool FileIdentity::operator==(const FileIdentity& other) const { return tied(*this) == tied(other); }

std::optional<FileIdentity> FileIdentity::of(const juce::File& file)
{
    struct stat info
    {};
    auto path = file.getFullPathName().toStdString();
    // stat follows links, so a link yields its target's numbers under the link's own path.
    if (::stat(path.c_str(), &info) != 0 || ! S_ISREG(info.st_mode))
        return std::nullopt;
    return FileIdentity { std::move(path),
                          (unsigned long long) info.st_dev,
                          (unsigned long long) info.st_ino,
                          (long long) info.st_size,
                          (long long) info.st_mtim.tv_sec,
                          (long long) info.st_mtim.tv_nsec,
                          (long long) info.st_ctim.tv_sec,
                          (long long) info.st_ctim.tv_nsec };
}

std::string FileIdentity::toText() const
{
    // Seven numbers of at most 20 characters, each with a space, need 147 bytes and the
    // terminator.
    char numbers[200];
    std::snprintf(numbers, sizeof(numbers), "%llu %llu %lld %lld %lld %lld %lld ", device, inode, size, modifiedSeconds,
                  modifiedNanoseconds, changedSeconds, changedNanoseconds);
    return numbers + path;
}

std::optional<FileIdentity> FileIdentity::fromText(const std::string& line)
{
    FileIdentity f;
    // %n is not counted among the 7 conversions, so -1 shows that scanning never reached it. For
    // "1 2 3 4 5 6 7 /a" it becomes 14, where the path starts; a line with no path is refused.
    int pathStart = -1;
    if (std::sscanf(line.c_str(), "%llu %llu %lld %lld %lld %lld %lld %n", &f.device, &f.inode, &f.size,
                    &f.modifiedSeconds, &f.modifiedNanoseconds, &f.changedSeconds, &f.changedNanoseconds, &pathStart)
            != 7
        || pathStart <= 0 || (size_t) pathStart >= line.size())
        return std::nullopt;
    f.path = line.substr((size_t) pathStart);
    return f;
}
} // namespace quillon

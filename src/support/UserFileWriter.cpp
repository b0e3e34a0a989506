/*
 * Writes and copies user files through POSIX calls and clears away what interrupted writes left
 * behind. The write and copy functions go through writeThrough, differing in the producer they
 * hand it and in whether it may replace the target. That function checks the target, opens a
 * temporary file in the same folder, runs the producer, finishes the stream and only then moves
 * the file into place. No state outlives a call; the shared name prefix and suffix are what the
 * clean-up recognises leftovers by.
 */
#include "support/UserFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/CheckedFileOutputStream.h"
#include "support/FileFailureReason.h"

namespace quillon::userfile
{
namespace
{
const char* const kTemporaryPrefix = ".kvt-";
const char* const kTemporarySuffix = ".tmp";
constexpr int kNameAttempts = 64;
constexpr int kCopyChunkBytes = 64 * 1024;

using Producer = std::function<juce::Result(juce::OutputStream&)>;

// Hidden and 17 bytes long: a target whose own name fits always has room for its temporary file.
juce::File freshTemporaryFile(const juce::File& folder, juce::Random& random)
{
    const auto digits = juce::String::toHexString(random.nextInt()).paddedLeft('0', 8);
    return folder.getChildFile(kTemporaryPrefix + digits + kTemporarySuffix);
}

// Uses lstat, so a symbolic link counts as something there even when it points nowhere.
bool existsWithoutFollowing(const juce::File& file)
{
    struct stat info
    {};
    return ::lstat(file.getFullPathName().toRawUTF8(), &info) == 0;
}

// Removes the temporary file unless it was moved into place.
struct TemporaryRemoval
{
    juce::File file;
    bool kept = false;
    ~TemporaryRemoval()
    {
        if (! kept && file != juce::File())
            ::unlink(file.getFullPathName().toRawUTF8());
    }
};

// Reads errno as it stands, so call it straight after the failed call, before another one can
// overwrite it.
juce::String errnoText() { return filefailure::reasonForErrno(errno); }

// A file the user made read-only (no write permission for its owner, or none for us) is theirs to
// keep: a save that would replace it is refused. Root writes anything, so the owner's bit decides.
bool isReadOnlyFile(const juce::File& target)
{
    struct stat info
    {};
    // A target that does not exist yet, or is no regular file, is not read-only. stat follows
    // links, so a link is judged by the file it points to.
    if (::stat(target.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG(info.st_mode))
        return false;
    if ((info.st_mode & S_IWUSR) == 0)
        return true;
    return info.st_uid != ::geteuid() && ::access(target.getFullPathName().toRawUTF8(), W_OK) != 0;
}

// A replaced file keeps its permissions (a user who made a preset read-only for others keeps that).
void takePermissionsOf(const juce::File& target, const juce::File& temporary)
{
    struct stat info
    {};
    // The mask drops the file type and keeps the mode bits: 0100640 becomes 0640. A new target has
    // no mode to copy, so the temporary file keeps the one it was created with.
    if (::stat(target.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG(info.st_mode))
        ::chmod(temporary.getFullPathName().toRawUTF8(), info.st_mode & 07777);
}

// Without replacing: a hard link claims the name only while nothing is there.
juce::Result placeWithoutReplacing(const juce::File& temporary, const juce::File& target)
{
    const auto from = temporary.getFullPathName().toRawUTF8();
    const auto to = target.getFullPathName().toRawUTF8();
    if (::link(from, to) == 0)
        return juce::Result::ok();
    // Only this error proves the name is taken; any other one leads to the rename below.
    if (errno == EEXIST)
        return juce::Result::fail("something else is already there");
    // A file system without hard links: the name is checked just before the rename instead.
    if (existsWithoutFollowing(target))
        return juce::Result::fail("something else is already there");
    if (std::rename(from, to) != 0)
        return juce::Result::fail(errnoText());
    return juce::Result::ok();
}

void syncFolder(const juce::File& folder)
{
    // The rename itself reaches the disk with the folder; a failure here loses nothing written.
    const int descriptor = ::open(folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0)
    {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

juce::Result writeThrough(const juce::File& target, const Producer& produce, bool replace)
{
    // The reason comes last, after a colon and a space, because reasonOf cuts the message there.
    const auto failWith = [&target](const juce::String& reason) {
        return juce::Result::fail("Cannot write " + target.getFullPathName() + ": " + reason);
    };
    if (target == juce::File())
        return juce::Result::fail("Cannot write a file without a name");
    if (target.isDirectory())
        return failWith("a folder has that name");
    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory())
        return failWith("its folder does not exist");
    // Needed only when replacing: without it, anything already at the target makes the placing
    // step fail anyway.
    if (replace && isReadOnlyFile(target))
        return failWith(filefailure::kReadOnly);

    juce::Random random;
    // Declared before the stream and so destroyed after it: on an early return the name is
    // unlinked once the stream object is gone.
    TemporaryRemoval removal;
    std::unique_ptr<CheckedFileOutputStream> stream;
    for (int attempt = 0; attempt < kNameAttempts && stream == nullptr; ++attempt)
    {
        const auto candidate = freshTemporaryFile(folder, random);
        auto opened = std::make_unique<CheckedFileOutputStream>(candidate);
        if (opened->openedOk())
        {
            // Set only once the open succeeded, so a file that someone else has under a candidate
            // name is never unlinked.
            removal.file = candidate;
            stream = std::move(opened);
        }
        else if (! existsWithoutFollowing(candidate))
            return failWith(opened->failure());
    }
    if (stream == nullptr)
        return failWith("no free name for a temporary file");

    const auto produced = produce(*stream);
    // The stream is finished even when the producer gave up, and its error is reported first: it
    // says more than the producer's general "could not be written".
    const auto finished = stream->finish();
    if (finished.failed())
        return failWith(finished.getErrorMessage());
    if (produced.failed())
        return failWith(produced.getErrorMessage());

    if (replace)
    {
        // Before the rename, so the new file never appears under the target's name with other
        // permissions.
        takePermissionsOf(target, removal.file);
        if (std::rename(removal.file.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
            return failWith(errnoText());
    }
    else
    {
        const auto placed = placeWithoutReplacing(removal.file, target);
        if (placed.failed())
            return failWith(placed.getErrorMessage());
        // Linked: the temporary name goes, the target keeps the file.
    }
    // After a link both names lead to the same file, so the destructor must still unlink the
    // temporary one. After the fallback rename that name is gone already and the failing unlink
    // does no harm.
    removal.kept = replace;
    syncFolder(folder);
    return juce::Result::ok();
}

juce::Result copyThrough(const juce::File& source, const juce::File& target, bool replace)
{
    struct stat info
    {};
    if (::stat(source.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG(info.st_mode))
        return juce::Result::fail("Cannot copy " + source.getFullPathName() + ": it is not a file");
    // The size before the copy, compared afterwards with the bytes copied and with the source's
    // size at that time.
    const auto expected = (juce::int64) info.st_size;
    juce::FileInputStream in(source);
    if (! in.openedOk())
        return juce::Result::fail("Cannot copy " + source.getFullPathName() + ": " + in.getStatus().getErrorMessage());

    return writeThrough(
        target,
        [&](juce::OutputStream& out) {
            juce::HeapBlock<char> chunk(kCopyChunkBytes);
            juce::int64 copied = 0;
            for (;;)
            {
                const auto n = in.read(chunk.get(), kCopyChunkBytes);
                // Ends the loop at the end of the file and on a read error alike; the status check
                // after the loop tells them apart.
                if (n <= 0)
                    break;
                if (! out.write(chunk.get(), (size_t) n))
                    return juce::Result::fail("the copy could not be written");
                copied += n;
            }
            if (in.getStatus().failed())
                return juce::Result::fail("the file to copy could not be read");
            // A source of 100000 bytes is read as 65536, then 34464, then 0, and passes. Had it
            // grown by 200 bytes meanwhile, 100200 copied against 100000 expected would fail and
            // leave the target alone.
            if (copied != expected || source.getSize() != expected)
                return juce::Result::fail("the file to copy changed while it was copied");
            return juce::Result::ok();
        },
        replace);
}
} // namespace

juce::Result write(const juce::File& target, const std::function<bool(juce::OutputStream&)>& produce)
{
    return writeThrough(
        target,
        [&produce](juce::OutputStream& out) {
            return produce(out) ? juce::Result::ok() : juce::Result::fail("the document could not be written");
        },
        true);
}

juce::Result writeBytes(const juce::File& target, const void* data, size_t numBytes)
{
    return write(target, [&](juce::OutputStream& out) { return out.write(data, numBytes); });
}

juce::Result writeText(const juce::File& target, const juce::String& text)
{
    return writeBytes(target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::Result copy(const juce::File& source, const juce::File& target) { return copyThrough(source, target, true); }

juce::Result copyWithoutReplacing(const juce::File& source, const juce::File& target)
{
    return copyThrough(source, target, false);
}

bool isTemporaryName(const juce::String& fileName)
{
    return fileName.startsWith(kTemporaryPrefix) && fileName.endsWith(kTemporarySuffix);
}

juce::String reasonOf(const juce::Result& failure)
{
    const auto& message = failure.getErrorMessage();
    // The last separator counts, since a path may contain one too: "Cannot write /x/a: b.wav: a
    // folder has that name" gives "a folder has that name". A reason must therefore not contain a
    // colon and a space itself.
    const int colon = message.lastIndexOf(": ");
    return colon < 0 ? message : message.substring(colon + 2);
}

int removeStaleTemporaryFiles(const juce::File& folder, juce::RelativeTime minimumAge)
{
    const auto cutOff = juce::Time::getCurrentTime() - minimumAge;
    int removed = 0;
    for (const auto& entry :
         juce::RangedDirectoryIterator(folder, false, kTemporaryPrefix + juce::String("*"), juce::File::findFiles))
    {
        const auto& file = entry.getFile();
        // The wildcard covers the prefix alone; the suffix is checked here.
        if (! isTemporaryName(file.getFileName()))
            continue;
        // Only a plain file of ours, never through a link; one still being written is newer.
        struct stat info
        {};
        const auto path = file.getFullPathName().toRawUTF8();
        if (::lstat(path, &info) != 0 || ! S_ISREG(info.st_mode))
            continue;
        // File times are in seconds, juce::Time takes milliseconds. With a minimum age of one hour
        // at 12:00:00, a file last written at 10:59:59 goes and one from 11:00:00 stays.
        if (juce::Time((juce::int64) info.st_mtime * 1000) >= cutOff)
            continue;
        if (::unlink(path) == 0)
            ++removed;
    }
    return removed;
}
} // namespace quillon::userfile

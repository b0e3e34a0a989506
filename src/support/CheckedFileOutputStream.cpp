/*
 * Bytes collect in a 64 KiB buffer and go to the descriptor when a write would overflow it, or on
 * a flush, a seek or finish(). The logical position is bufferStart plus buffered, while highWater
 * keeps the furthest end reached, which finish() compares with the file's real size. The first
 * failure's text is kept and makes later writes return false, so a caller may write on and ask
 * once at the end. finish() has to come before destruction, since the destructor closes the
 * descriptor without writing out the buffer.
 */
#include "support/CheckedFileOutputStream.h"

#include "support/FileFailureReason.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon
{
namespace
{
constexpr size_t kBufferBytes = 64 * 1024;
} // namespace

CheckedFileOutputStream::CheckedFileOutputStream(const juce::File& fileToCreate) : file(fileToCreate)
{
    // O_EXCL makes a name already taken, even by a link, fail with EEXIST instead of touching what
    // is there.
    descriptor = ::open(file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (descriptor < 0)
        failWithErrno("cannot create the file");
    else
        buffer.resize(kBufferBytes);
}

CheckedFileOutputStream::~CheckedFileOutputStream()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

bool CheckedFileOutputStream::fail(const juce::String& what)
{
    if (firstFailure.isEmpty())
        firstFailure = what;
    return false;
}

bool CheckedFileOutputStream::failWithErrno(const juce::String&)
{
    // The user reads the reason; what the stream was doing adds nothing they can act on.
    return fail(filefailure::reasonForErrno(errno));
}

bool CheckedFileOutputStream::writeAll(const char* data, size_t numBytes)
{
    // The system may take only part of a write (the disk filled up in the middle of it); the rest
    // is written again, so a real failure shows with its reason.
    while (numBytes > 0)
    {
        const auto written = ::write(descriptor, data, numBytes);
        if (written < 0)
        {
            // A signal came before any byte was taken, so the same range is tried again.
            if (errno == EINTR)
                continue;
            return failWithErrno("cannot write the file");
        }
        if (written == 0)
            return fail(filefailure::kCutShort);
        data += written;
        numBytes -= (size_t) written;
    }
    return true;
}

bool CheckedFileOutputStream::writeBuffered()
{
    // With nothing to write, an earlier failure is still reported, so setPosition() refuses to go
    // on after one.
    if (buffered == 0)
        return firstFailure.isEmpty();
    const bool ok = writeAll(buffer.data(), buffered);
    // The buffer is emptied even when the write failed, so finish() does not send the same bytes a
    // second time.
    bufferStart += (juce::int64) buffered;
    buffered = 0;
    return ok;
}

bool CheckedFileOutputStream::write(const void* data, size_t numBytes)
{
    if (descriptor < 0 || firstFailure.isNotEmpty())
        return false;

    const auto* bytes = static_cast<const char*>(data);
    // With 65,000 bytes buffered, a write of 1,000 would make 66,000, over 65,536: the buffer goes
    // out first and the 1,000 start a new one. A write at least as large as the buffer then skips
    // it.
    if (buffered + numBytes > buffer.size())
    {
        if (! writeBuffered())
            return false;
        if (numBytes >= buffer.size())
        {
            if (! writeAll(bytes, numBytes))
                return false;
            bufferStart += (juce::int64) numBytes;
            highWater = std::max(highWater, bufferStart);
            return true;
        }
    }
    std::memcpy(buffer.data() + buffered, bytes, numBytes);
    buffered += numBytes;
    // Going back to rewrite a header must not lower this: after 1,000 bytes, a seek to 0 and 44
    // more, it stays 1,000.
    highWater = std::max(highWater, bufferStart + (juce::int64) buffered);
    return true;
}

void CheckedFileOutputStream::flush()
{
    if (descriptor >= 0)
        writeBuffered();
}

bool CheckedFileOutputStream::setPosition(juce::int64 newPosition)
{
    // Buffered bytes belong at the old offset, so they go out before the descriptor moves.
    if (descriptor < 0 || newPosition < 0 || ! writeBuffered())
        return false;
    if (::lseek(descriptor, (off_t) newPosition, SEEK_SET) < 0)
        return failWithErrno("cannot seek in the file");
    bufferStart = newPosition;
    return true;
}

juce::int64 CheckedFileOutputStream::getPosition() { return bufferStart + (juce::int64) buffered; }

juce::Result CheckedFileOutputStream::finish()
{
    if (descriptor >= 0)
    {
        writeBuffered();
        struct stat info
        {};
        if (::fstat(descriptor, &info) != 0)
            failWithErrno("cannot check the written file");
        else if ((juce::int64) info.st_size != highWater)
            fail(filefailure::kCutShort);
        if (firstFailure.isEmpty() && ::fsync(descriptor) != 0)
            failWithErrno("cannot write the file to the disk");
        // A network or full disk may report a lost write only when the file is closed.
        if (::close(descriptor) != 0)
            failWithErrno("cannot close the file");
        // The destructor then skips its close, and a second finish() only repeats the result.
        descriptor = -1;
        closed = true;
    }
    return firstFailure.isEmpty() ? juce::Result::ok() : juce::Result::fail(firstFailure);
}
} // namespace quillon

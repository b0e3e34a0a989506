#pragma once

#include <vector>

#include <juce_core/juce_core.h>

namespace quillon
{
// A buffered output stream onto a new file that remembers the first thing that went wrong. Unlike
// juce::FileOutputStream it sees short writes (a full disk, a file size limit): every byte handed
// to the system is accounted for, and finish() checks the file's size against what was written
// before it syncs and closes the file. Not for the audio thread.
class CheckedFileOutputStream final : public juce::OutputStream
{
public:
    // Creates `file`, which must not exist yet (it is never opened through a link).
    explicit CheckedFileOutputStream(const juce::File& file);
    ~CheckedFileOutputStream() override;

    bool openedOk() const noexcept { return descriptor >= 0 || closed; }
    // Empty while every write went through.
    const juce::String& failure() const noexcept { return firstFailure; }

    // Writes what is buffered, checks that the file holds exactly the bytes written, syncs it to
    // the disk and closes it. Ok only when all of that and every write before it went through.
    juce::Result finish();

    void flush() override;
    bool setPosition(juce::int64 newPosition) override;
    juce::int64 getPosition() override;
    bool write(const void* data, size_t numBytes) override;

private:
    bool fail(const juce::String& what);
    bool failWithErrno(const juce::String& what);
    bool writeBuffered();
    bool writeAll(const char* data, size_t numBytes);

    juce::File file;
    int descriptor = -1;
    bool closed = false;
    std::vector<char> buffer;
    size_t buffered = 0;
    // Where the buffer starts in the file, and the end of the furthest byte ever written.
    juce::int64 bufferStart = 0, highWater = 0;
    juce::String firstFailure;

    JUCE_DECLARE_NON_COPYABLE(CheckedFileOutputStream)
};
} // namespace quillon

/*
 * Builds files that are awkward to read and runs readers against them under a time limit. The byte
 * builders write WAV, AIFF and FLAC headers field by field, so that a claimed length or count can
 * differ from the bytes that follow, and makeHostileFile puts one kind on disk. runWithin and
 * returnsWithin time a call, on a thread of its own or on the caller's, and use releaseFifoReader
 * to free one stuck opening a FIFO. The peak memory functions read and reset the kernel's figure
 * through /proc.
 */
#include "support/HostileFiles.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "support/TestWavFiles.h"

namespace quillon::test
{
namespace
{
// RIFF fields are little-endian, AIFF and FLAC fields big-endian. The cast to int keeps the bit
// pattern, so values above the int range are written unchanged.
void putLE32(juce::MemoryOutputStream& out, juce::uint32 v) { out.writeInt((int) v); }
void putBE32(juce::MemoryOutputStream& out, juce::uint32 v) { out.writeIntBigEndian((int) v); }

// An 80-bit IEEE extended number, as AIFF stores its rate.
void putExtended(juce::MemoryOutputStream& out, double value)
{
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent); // value = fraction * 2^exponent, 0.5 <= fraction < 1
    // The format stores its leading 1 bit explicitly. A fraction of at least 0.5 scaled by 2^64
    // has its top bit set, and being below 1 it still fits in 64 bits. This holds for positive
    // values only.
    const auto mantissa = (juce::uint64) std::ldexp(fraction, 64);
    // The stored mantissa counts as 1 to 2, not 0.5 to 1, hence the - 1 beside the bias of 16383.
    // For 44100, frexp gives exponent 16 and 16398 is written.
    out.writeShortBigEndian((short) (16383 + exponent - 1));
    out.writeInt64BigEndian((juce::int64) mantissa);
}
} // namespace

const char* describe(HostileKind kind)
{
    switch (kind)
    {
        case HostileKind::fifo: return "a FIFO";
        case HostileKind::linkToDevZero: return "a link to /dev/zero";
        case HostileKind::forgedWav: return "a WAV header claiming 1e9 Hz and 2e9 frames";
        case HostileKind::forgedAiff: return "an AIFF header claiming 1e9 Hz and 2e9 frames";
        case HostileKind::truncatedWav: return "a truncated WAV header";
        case HostileKind::emptyFile: return "a zero-length file";
        case HostileKind::folder: return "a directory";
        case HostileKind::commentFloodAiff: return "an AIFF whose 2-byte comment chunk names 65,535 comments";
    }
    return "?";
}

// Written out by hand: a new kind must be added here as well as to the switches in describe and
// makeHostileFile.
std::vector<HostileKind> allHostileKinds()
{
    return { HostileKind::fifo,       HostileKind::linkToDevZero,   HostileKind::forgedWav,
             HostileKind::forgedAiff, HostileKind::truncatedWav,    HostileKind::emptyFile,
             HostileKind::folder,     HostileKind::commentFloodAiff };
}

juce::MemoryBlock forgedWavBytes(double rate, juce::uint32 frames)
{
    juce::MemoryOutputStream out;
    out.write("RIFF", 4);
    // Counts the bytes really present after this field: 4 for WAVE, 24 for the format chunk, 8 for
    // the data header and 16 of audio. Only the data length can be untrue, and with frames at 16
    // the file is consistent, which wavWithChunk relies on.
    putLE32(out, 36 + 16);
    out.write("WAVEfmt ", 8);
    putLE32(out, 16);
    out.writeShort(1); // PCM
    out.writeShort(1); // mono
    putLE32(out, (juce::uint32) rate);
    putLE32(out, (juce::uint32) rate); // bytes per second
    out.writeShort(1); // block align
    out.writeShort(8); // bits
    out.write("data", 4);
    putLE32(out, frames); // one byte a frame
    for (int i = 0; i < 16; ++i)
        out.writeByte((char) (i * 8));
    return out.getMemoryBlock();
}

juce::MemoryBlock forgedAiffBytes(double rate, juce::uint32 frames)
{
    juce::MemoryOutputStream out;
    out.write("FORM", 4);
    // The true size again: form type, COMM header and body, SSND header, its offset and block size
    // fields, and 16 bytes of audio, 62 in all.
    putBE32(out, 4 + 8 + 18 + 8 + 8 + 16);
    out.write("AIFFCOMM", 8);
    putBE32(out, 18);
    out.writeShortBigEndian(1); // mono
    putBE32(out, frames);
    out.writeShortBigEndian(8); // bits
    putExtended(out, rate);
    out.write("SSND", 4);
    // The 8 covers the offset and block size fields written next, both zero. The sum is 32-bit, so
    // frames must stay below 2^32 - 8.
    putBE32(out, 8 + frames); // what the frames would take
    putBE32(out, 0);
    putBE32(out, 0);
    for (int i = 0; i < 16; ++i)
        out.writeByte((char) (i * 8));
    return out.getMemoryBlock();
}

juce::MemoryBlock aiffWithChunk(const char* id, juce::uint32 declaredLength, const juce::MemoryBlock& body)
{
    // IFF chunks start on even offsets, so a 3-byte body takes 4 bytes. The form size below uses
    // this real size, not declaredLength, so only the chunk's own header can be untrue.
    const auto padded = (juce::uint32)(body.getSize() + (body.getSize() & 1));
    juce::MemoryOutputStream out;
    out.write("FORM", 4);
    putBE32(out, 4 + 8 + 18 + 8 + padded + 8 + 8 + 16);
    out.write("AIFFCOMM", 8);
    putBE32(out, 18);
    out.writeShortBigEndian(1); // mono
    putBE32(out, 16);
    out.writeShortBigEndian(8); // bits
    putExtended(out, 44100.0);
    // Copies exactly four characters, so id must have at least four; the same goes for
    // wavWithChunk.
    out.write(id, 4);
    putBE32(out, declaredLength);
    out.write(body.getData(), body.getSize());
    if ((body.getSize() & 1) != 0)
        out.writeByte(0);
    out.write("SSND", 4);
    putBE32(out, 8 + 16);
    putBE32(out, 0);
    putBE32(out, 0);
    for (int i = 0; i < 16; ++i)
        out.writeByte((char) (i * 8));
    return out.getMemoryBlock();
}

juce::MemoryBlock wavWithChunk(const char* id, juce::uint32 declaredLength, const juce::MemoryBlock& body)
{
    auto bytes = forgedWavBytes(44100.0, 16);
    // true appends to the existing bytes; false would overwrite them from the start.
    juce::MemoryOutputStream out(bytes, true);
    out.write(id, 4);
    putLE32(out, declaredLength);
    out.write(body.getData(), body.getSize());
    if ((body.getSize() & 1) != 0)
        out.writeByte(0);
    out.flush();
    auto whole = out.getMemoryBlock();
    // The chunk has made the file longer, so the RIFF size is written again, lowest byte first, at
    // offsets 4 to 7. A 4-byte body makes a file of 72 bytes and a size of 64. The declared length
    // plays no part.
    const auto riffSize = (juce::uint32) whole.getSize() - 8;
    for (int i = 0; i < 4; ++i)
        whole[(size_t) (4 + i)] = (char) ((riffSize >> (8 * i)) & 0xff);
    return whole;
}

juce::MemoryBlock forgedFlacBytes(juce::uint32 rate, juce::uint64 frames)
{
    juce::MemoryOutputStream out;
    out.write("fLaC", 4);
    // The top bit marks the last block, the next 7 bits hold type 0 and the low 24 bits the
    // length: 2 + 2 + 6 + 8 + 16 = 34, the fields written below.
    putBE32(out, 0x80000000u | 34); // the last metadata block: stream info, 34 bytes
    out.writeShortBigEndian(4096); // smallest and largest block
    out.writeShortBigEndian(4096);
    for (int i = 0; i < 6; ++i) // smallest and largest frame: unknown
        out.writeByte(0);
    // Rate (20 bits), channels - 1 (3), bits - 1 (5), frames (36).
    const auto packed = ((juce::uint64)(rate & 0xFFFFF) << 44) | ((juce::uint64) 0 << 41) | ((juce::uint64) 15 << 36)
                        | (frames & 0xFFFFFFFFFull);
    // The masks drop what does not fit: a rate above 1,048,575 or a frame count of 2^36 or more
    // loses its upper bits.
    out.writeInt64BigEndian((juce::int64) packed);
    for (int i = 0; i < 16; ++i) // no checksum
        out.writeByte(0);
    return out.getMemoryBlock();
}

bool makeHostileFile(HostileKind kind, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    const auto path = file.getFullPathName();
    switch (kind)
    {
        // mkfifo and symlink fail when the path already exists, so these two kinds need an unused
        // name, while the forged files replace what is there.
        case HostileKind::fifo: return ::mkfifo(path.toRawUTF8(), 0600) == 0;
        case HostileKind::linkToDevZero: return ::symlink("/dev/zero", path.toRawUTF8()) == 0;
        case HostileKind::forgedWav:
        {
            const auto bytes = forgedWavBytes(1.0e9, 2000000000u);
            return file.replaceWithData(bytes.getData(), bytes.getSize());
        }
        case HostileKind::forgedAiff:
        {
            const auto bytes = forgedAiffBytes(1.0e9, 2000000000u);
            return file.replaceWithData(bytes.getData(), bytes.getSize());
        }
        case HostileKind::truncatedWav:
        {
            // A complete WAV goes to a scratch file beside the target and is deleted before the
            // result is checked, so it is not left behind when a step fails.
            const auto whole = file.getSiblingFile("whole-" + file.getFileName() + ".tmp");
            juce::MemoryBlock bytes;
            const bool made = writeSineWav(whole, 44100.0, 1, 4410) && whole.loadFileAsData(bytes);
            whole.deleteFile();
            return made && file.replaceWithData(bytes.getData(), 20);
        }
        case HostileKind::emptyFile: return file.replaceWithData(nullptr, 0);
        case HostileKind::folder: return file.createDirectory().wasOk();
        case HostileKind::commentFloodAiff:
        {
            // Reads as 65,535 in big-endian. The declared length of 2 matches the body, so it is
            // the count alone that promises more than the chunk holds.
            const char count[] = { '\xff', '\xff' };
            const auto bytes = aiffWithChunk("COMT", 2, juce::MemoryBlock(count, 2));
            return file.replaceWithData(bytes.getData(), bytes.getSize());
        }
    }
    return false;
}

bool releaseFifoReader(const juce::File& fifo)
{
    // With O_NONBLOCK, opening a FIFO for writing fails at once when no reader has it open, where
    // a plain open would wait for one. Without O_CREAT a missing path also gives false.
    const int fd = ::open(fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The second wait ends only when fn does, so fifos must name each FIFO fn could block on. They are
// released again every 50 ms, since fn may open several in turn or the same one twice.
std::optional<bool> runWithin(int timeoutMs, const std::function<bool()>& fn, const std::vector<juce::File>& fifos)
{
    std::packaged_task<bool()> task(fn);
    auto result = task.get_future();
    std::thread runner(std::move(task));
    if (result.wait_for(std::chrono::milliseconds(timeoutMs)) == std::future_status::ready)
    {
        runner.join();
        // An exception thrown by fn is held in the future and thrown again here, on the caller's
        // thread. After a timeout the result is not read, so it is dropped with fn's return value.
        return result.get();
    }
    // Stuck: let every blocked reader go on so the thread can be joined.
    while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        for (const auto& fifo : fifos)
            releaseFifoReader(fifo);
    runner.join();
    return std::nullopt;
}

bool returnsWithin(int timeoutMs, const std::function<void()>& fn, const std::vector<juce::File>& fifos)
{
    std::atomic<bool> done { false }, late { false };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::thread watchdog([&] {
        while (! done.load())
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                // Set on every poll past the deadline, and the FIFOs are released each time too,
                // so a reader that goes on to block in another one is freed about 10 ms later.
                late = true;
                for (const auto& fifo : fifos)
                    releaseFifoReader(fifo);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    fn();
    done = true;
    watchdog.join();
    // Read after the join, so the watchdog can no longer change it.
    return ! late.load();
}

juce::int64 peakMemoryBytes()
{
    std::ifstream status("/proc/self/status");
    // The line holds a number in kB after the label; the parse stops at the unit, so 5120 kB gives
    // 5,242,880 bytes. Without /proc the loop has no lines to read and the result is 0.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return juce::String(line).fromFirstOccurrenceOf(":", false, false).trim().getLargeIntValue() * 1024;
    return 0;
}

void resetPeakMemory()
{
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY);
    if (fd < 0)
        return;
    // Writing 5 sets the peak back to the current resident size, not to zero, so a test should
    // compare against a reading taken right after the reset.
    [[maybe_unused]] const auto written = ::write(fd, "5", 1);
    ::close(fd);
}
} // namespace quillon::test

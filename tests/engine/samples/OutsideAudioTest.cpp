/*
 * Checks which sound files openOutsideAudio agrees to open and how many frames framesToRead then
 * allows. The first test writes one file per table row, well formed or not, and compares whether a
 * reader came back with what the row expects. Many rows are built from raw bytes, so that a
 * chunk's stated size can differ from its contents. The second test opens a good file and tries
 * the limits on a read one by one.
 */
#include <gtest/gtest.h>

#include "support/OutsideAudio.h"
#include "support/HostileFiles.h"
#include "support/SoundFormats.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

namespace quillon::sample
{
namespace
{
bool writeBytes(const juce::File& file, const juce::MemoryBlock& bytes)
{
    return file.replaceWithData(bytes.getData(), bytes.getSize());
}

// Taking the array by reference gets the length from its type. The literals hold zero bytes, so a
// search for the first zero would find length 0 for one that starts "\x00\x01". The last element
// is the literal's own terminator, hence n - 1.
template <size_t n>
juce::MemoryBlock bytesOf(const char (&text)[n])
{
    return juce::MemoryBlock(text, n - 1);
}

juce::MemoryBlock zeros(size_t n)
{
    juce::MemoryBlock block(n, true);
    return block;
}

// A real file whose data was cut short after it was written: its header still claims it all.
bool writeCutWav(const juce::File& file)
{
    // The header is at the front, so keeping the first half of the bytes leaves it whole and loses
    // only audio. A failed write or load returns false, which stops the test instead of passing
    // for a refused file.
    juce::MemoryBlock bytes;
    if (! test::writeSineWav(file, 44100.0, 2, 44100) || ! file.loadFileAsData(bytes))
        return false;
    return file.replaceWithData(bytes.getData(), bytes.getSize() / 2);
}
} // namespace

TEST(OutsideAudio, AHeaderIsTrustedOnlyAsFarAsTheFileCanHoldWhatItPromises)
{
    test::TemporaryUserFolder user;
    const auto folder = user.root();
    juce::AudioFormatManager formats;
    quillon::sample::registerSoundFormats(formats);

    struct Case
    {
        const char* what;
        const char* name;
        std::function<bool(const juce::File&)> write;
        bool opens;
    };
    // Several refused rows have an accepted neighbour of the same kind, so a check that refuses
    // too much fails as well. In the category rows, 4 bytes are followed by tags of 50: 100 bytes
    // make two whole tags, while 51 leave one byte of a second.
    const Case cases[] = {
        { "a real WAV", "real.wav", [](const juce::File& f) { return test::writeSineWav(f, 48000.0, 2, 4800); }, true },
        { "a real 24-bit AIFF", "real.aif",
          [](const juce::File& f) { return test::writeSineWav(f, 96000.0, 1, 960, 1000.0, 24); }, true },
        { "a real FLAC", "real.flac",
          [](const juce::File& f) {
              // One second of stereo silence is 44100 * 2 * 2 = 176,400 bytes as 16-bit samples
              // but packs into far fewer as FLAC. It must still open, so a compressed file cannot
              // be held to its unpacked size.
              juce::AudioBuffer<float> silence(2, 44100);
              silence.clear();
              return test::writeAudioFile(f, silence, 44100.0, 16);
          },
          true },
        { "a WAV of no frames", "empty.wav", [](const juce::File& f) { return test::writeSineWav(f, 44100.0, 1, 0); },
          true },
        { "a WAV claiming 1e9 Hz and 2e9 frames", "forged.wav",
          [](const juce::File& f) { return writeBytes(f, test::forgedWavBytes(1.0e9, 2000000000u)); }, false },
        { "a WAV claiming more audio bytes than the whole file has", "short.wav",
          [](const juce::File& f) { return writeBytes(f, test::forgedWavBytes(44100.0, 61)); }, false },
        { "a WAV claiming exactly what it holds", "exact.wav",
          [](const juce::File& f) { return writeBytes(f, test::forgedWavBytes(44100.0, 16)); }, true },
        { "an AIFF claiming 1e9 Hz and 2e9 frames", "forged.aif",
          [](const juce::File& f) { return writeBytes(f, test::forgedAiffBytes(1.0e9, 2000000000u)); }, false },
        { "a WAV cut short after it was written", "cut.wav", writeCutWav, false },
        { "an AIFF whose 2-byte comment chunk names 65,535 comments", "comments.aif",
          [](const juce::File& f) { return makeHostileFile(test::HostileKind::commentFloodAiff, f); }, false },
        { "the same named as a WAV", "comments.wav",
          [](const juce::File& f) { return makeHostileFile(test::HostileKind::commentFloodAiff, f); }, false },
        { "an AIFF whose 2-byte marker chunk names 65,535 markers", "markers.aif",
          [](const juce::File& f) { return writeBytes(f, test::aiffWithChunk("MARK", 2, bytesOf("\xff\xff"))); },
          false },
        { "an AIFF whose marker chunk starts just before the form's stated end", "late markers.aif",
          [](const juce::File& f) {
              // The form's size is the big-endian number in bytes 4 to 7 and counts from byte 8.
              // The marker chunk starts at 12 + 26 = 38, after the form header and the common
              // chunk, so a size of 32 ends the form at byte 40.
              auto bytes = test::aiffWithChunk("MARK", 2, bytesOf("\xff\xff"));
              bytes[7] = 32; // the form ends two bytes into the marker chunk's header
              return writeBytes(f, bytes);
          },
          false },
        { "an AIFF whose comment's text runs past its chunk", "long comment.aif",
          [](const juce::File& f) {
              // The 10 bytes are the count (2), time stamp (4), marker id (2) and text length (2).
              // That length is 0x1000, or 4096 bytes of text, with none left in the chunk.
              return writeBytes(f, test::aiffWithChunk("COMT", 10,
                                                       bytesOf("\x00\x01"
                                                               "TTTTII\x10\x00")));
          },
          false },
        { "an AIFF whose instrument chunk claims 4 GB", "instrument.aif",
          [](const juce::File& f) { return writeBytes(f, test::aiffWithChunk("INST", 0xfffffff0u, zeros(20))); },
          false },
        { "an AIFF whose category chunk ends inside a tag", "category.aif",
          [](const juce::File& f) { return writeBytes(f, test::aiffWithChunk("cate", 4 + 51, zeros(4 + 51))); },
          false },
        { "an AIFF with a marker that fits", "marker.aif",
          [](const juce::File& f) {
              // Here 2 bytes of count, 2 of id, 4 of position, 1 of length and 5 of text fill the
              // 14 exactly. The literal is split before "cue 1" because 'c' is a hex digit and
              // would otherwise join the escape \x05.
              return writeBytes(f, test::aiffWithChunk("MARK", 14,
                                                       bytesOf("\x00\x01\x00\x01\x00\x00\x00\x04\x05"
                                                               "cue 1")));
          },
          true },
        { "an AIFF with a comment that fits", "comment.aif",
          [](const juce::File& f) {
              // The sizes add up again: 2 + 4 + 2 + 2 + 5 letters + 1 byte of padding = 16.
              return writeBytes(f, test::aiffWithChunk("COMT", 16, bytesOf("\x00\x01TTTT\x00\x01\x00\x05hello\x00")));
          },
          true },
        { "an AIFF with a category chunk of two tags", "tags.aif",
          [](const juce::File& f) { return writeBytes(f, test::aiffWithChunk("cate", 4 + 100, zeros(4 + 100))); },
          true },
        { "an AIFF of one 1-bit frame", "one bit.aif",
          [](const juce::File& f) {
              // The form's size 0x1e is 30: 4 for the type and 26 for the common chunk. One
              // channel of one bit does not fill a byte, so the frame size in whole bytes is 0 and
              // offers nothing to measure the claimed length by.
              return writeBytes(f, bytesOf("FORM\x00\x00\x00\x1e"
                                           "AIFFCOMM\x00\x00\x00\x12\x00\x01\x00\x00\x00\x01\x00\x01"
                                           "\x40\x0e\xac\x44\x00\x00\x00\x00\x00\x00"));
          },
          false },
        { "a WAV whose instrument chunk claims 4 GB", "instrument.wav",
          [](const juce::File& f) { return writeBytes(f, test::wavWithChunk("inst", 0xfffffff0u, zeros(7))); }, false },
        { "a WAV with an instrument chunk that fits", "instrument fits.wav",
          [](const juce::File& f) { return writeBytes(f, test::wavWithChunk("inst", 7, zeros(7))); }, true },
        { "a FIFO", "pipe.wav", [](const juce::File& f) { return makeHostileFile(test::HostileKind::fifo, f); },
          false },
        { "a link to /dev/zero", "zero.wav",
          [](const juce::File& f) { return makeHostileFile(test::HostileKind::linkToDevZero, f); }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The files of earlier rows stay in the folder, so each row needs a name of its own.
        const auto file = folder.getChildFile(c.name);
        ASSERT_TRUE(c.write(file));
        // Opening a FIFO for reading normally waits for a writer and /dev/zero has no end, so a
        // lost refusal in those rows can show as a hang, not as a failed check.
        const auto reader = openOutsideAudio(formats, file);
        EXPECT_EQ(reader != nullptr, c.opens);
    }
}

TEST(OutsideAudio, FramesToReadStopAtTheCapTheWishAndTheLength)
{
    test::TemporaryUserFolder user;
    const auto file = user.root().getChildFile("one second.wav");
    ASSERT_TRUE(test::writeSineWav(file, 48000.0, 1, 48000));
    juce::AudioFormatManager formats;
    quillon::sample::registerSoundFormats(formats);
    const auto reader = openOutsideAudio(formats, file);
    ASSERT_NE(reader, nullptr);

    // The smallest of wish, cap and file length wins: 30 * 48000 = 1,440,000 wished frames shrink
    // to the 48000 in the file. A negative wish gives 0, never a negative count.
    EXPECT_EQ(framesToRead(*reader, 1000, kMaxPreviewFrames), 1000);
    EXPECT_EQ(framesToRead(*reader, 30 * 48000, kMaxPreviewFrames), 48000);
    EXPECT_EQ(framesToRead(*reader, 48000, 100), 100);
    EXPECT_EQ(framesToRead(*reader, -5, 100), 0);
}
} // namespace quillon::sample

/*
 * Checks that isWholeExportFile accepts a WAV or MIDI file only when its length agrees with its
 * header. The test writes one good file of either kind, then cuts it at several places and expects
 * a refusal each time. A file with extra bytes, an absent file and a text with a WAV name are
 * refused too.
 */
#include <gtest/gtest.h>

#include "export/PadMidiFile.h"
#include "export/WholeExportFile.h"
#include "support/SaveFailures.h"
#include "support/TestWavFiles.h"

namespace quillon::test
{
namespace
{
// scratch only supplies a unique path and must be declared before folder, which is initialised
// from it. The destructor body removes the folder with its contents before scratch deletes the
// same path.
struct Files
{
    juce::TemporaryFile scratch;
    juce::File folder = scratch.getFile();
    Files() { folder.createDirectory(); }
    ~Files() { folder.deleteRecursively(); }
};

// The length is capped at the file's size, so a large count keeps the file whole. A failed
// assertion here leaves only this helper; the calling test goes on, marked as failed.
void keepFirst(const juce::File& file, size_t bytes)
{
    const auto whole = fileBytes(file);
    ASSERT_TRUE(file.replaceWithData(whole.getData(), std::min(bytes, whole.getSize())));
}
} // namespace

// A cut export was handed out as the rendering, again and again, since it is named by its content.
TEST(WholeExportFile, OnlyAFileAsLongAsItsHeaderSaysCounts)
{
    Files files;
    const auto wav = files.folder.getChildFile("mix.wav");
    ASSERT_TRUE(writeSineWav(wav, 44100.0, 2, 44100));
    EXPECT_TRUE(isWholeExportFile(wav));
    const auto wavBytes = (size_t) wav.getSize();

    juce::MidiMessageSequence notes;
    notes.addEvent(juce::MidiMessage::noteOn(10, 36, (juce::uint8) 100), 0.0);
    notes.addEvent(juce::MidiMessage::noteOff(10, 36), 240.0);
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote(960);
    midi.addTrack(notes);
    midi.addTrack(notes);
    const auto mid = files.folder.getChildFile("pad.mid");
    ASSERT_TRUE(writeMidiFileInPlace(midi, mid));
    EXPECT_TRUE(isWholeExportFile(mid));
    const auto midBytes = (size_t) mid.getSize();

    struct Case
    {
        const char* what;
        juce::File file;
        size_t keep;
    };
    const Case cases[] = {
        { "WAV one byte short", wav, wavBytes - 1 },
        { "WAV cut inside its data", wav, wavBytes / 2 },
        { "WAV header alone", wav, 44 },
        { "WAV empty", wav, 0 },
        { "MIDI one byte short", mid, midBytes - 1 },
        { "MIDI without its second track", mid, midBytes - 20 },
        { "MIDI header alone", mid, 14 },
    };
    for (const auto& c : cases)
    {
        // A case holds a path and no contents, and the round before may have cut the same file.
        // Writing it afresh also keeps the sizes measured above valid.
        ASSERT_TRUE(c.file.hasFileExtension("wav") ? writeSineWav(wav, 44100.0, 2, 44100)
                                                   : writeMidiFileInPlace(midi, mid));
        keepFirst(c.file, c.keep);
        EXPECT_FALSE(isWholeExportFile(c.file)) << c.what;
    }

    // A WAV that a cut rewrote its header for still ends early.
    ASSERT_TRUE(writeSineWav(wav, 44100.0, 2, 44100));
    auto longer = fileBytes(wav);
    // The header still states the old length, so the four added bytes make the file too long. The
    // length must match, not merely suffice.
    longer.append("tail", 4);
    ASSERT_TRUE(wav.replaceWithData(longer.getData(), longer.getSize()));
    EXPECT_FALSE(isWholeExportFile(wav));

    EXPECT_FALSE(isWholeExportFile(files.folder.getChildFile("absent.wav")));
    const auto text = files.folder.getChildFile("notes.wav");
    ASSERT_TRUE(text.replaceWithText("RIFF is not enough"));
    EXPECT_FALSE(isWholeExportFile(text));
}
} // namespace quillon::test

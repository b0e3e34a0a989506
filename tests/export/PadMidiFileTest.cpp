/*
 * Checks how a pad becomes a Standard MIDI File, by comparing or searching the serialised bytes.
 * The first tests fill a PadMidiInput by hand and pass it to buildPadMidiFile, so they need no
 * processor. The later ones put events and a bar range into a processor's project, call
 * writePadMidiFile and look at the path it returns and the file on disk. Expected bytes rest on
 * 960 ticks per quarter note, so a step is 240 ticks and a bar of 16 steps is 3,840.
 */
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "export/PadMidiFile.h"
#include "model/Keys.h"
#include "support/CapturedOutput.h"
#include "support/EventBuilders.h"
#include "support/HeadlessHost.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
namespace
{
std::vector<uint8_t> bytesOf(const juce::MidiFile& file)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE(file.writeTo(out, 1));
    const auto* data = static_cast<const uint8_t*>(out.getData());
    return { data, data + out.getDataSize() };
}

// Each track gets its own note, 36 + t, on channel 1, so a test can tell from the note byte which
// track an event came from.
PadMidiInput oneBar()
{
    PadMidiInput in;
    in.tempo = 120.0;
    in.rangeSteps = 16;
    for (int t = 0; t < kNumTracks; ++t)
    {
        in.notes[(size_t) t] = 36 + t;
        in.channels[(size_t) t] = 1;
    }
    return in;
}

// Matches a run of bytes anywhere, without parsing events, so a pattern needs enough neighbouring
// bytes to be unambiguous.
bool contains(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& part)
{
    return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}
} // namespace

TEST(PadMidiFile, OneKickOnChannelTenIsWrittenByteForByte)
{
    auto in = oneBar();
    in.channels[0] = 10;
    in.events[0] = { hit(0, 100) };
    // Delta times hold seven bits per byte, the high bit meaning more follow: 0x81 0x70 is 1 x 128
    // + 112 = 240, and 0x9c 0x10 is 28 x 128 + 16 = 3,600, which takes 240 to 3,840. Channel 10 is
    // stored as 9, hence 0x99 and 0x89.
    const std::vector<uint8_t> expected {
        'M',  'T',  'h',  'd',  0,    0,    0,    6,    0, 1, 0, 1, 0x03, 0xc0, // format 1, one track, 960
        'M',  'T',  'r',  'k',  0,    0,    0,    0x1d, // 29 bytes of events
        0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20, // 500,000 us per quarter
        0x00, 0xff, 0x58, 0x04, 0x04, 0x02, 0x01, 0x60, // 4/4
        0x00, 0x99, 36,   100, // note-on at 0
        0x81, 0x70, 0x89, 36,   0, // note-off at 240
        0x9c, 0x10, 0xff, 0x2f, 0x00, // end of track at 3840
    };
    EXPECT_EQ(bytesOf(buildPadMidiFile(in)), expected);
}

TEST(PadMidiFile, ANoteOffComesBeforeTheNextNoteOnAtTheSameTick)
{
    auto in = oneBar();
    // Both hits share a note, so a note-off written after the second note-on would cut that hit
    // short at once.
    in.events[0] = { hit(0, 127), hit(1, 127) };
    // ... note-on 90 24 7f, then at +240 the note-off 80 24 00 and at +0 the next note-on.
    EXPECT_TRUE(contains(bytesOf(buildPadMidiFile(in)), { 0x81, 0x70, 0x80, 36, 0, 0x00, 0x90, 36, 127 }));
}

TEST(PadMidiFile, MutedTracksAreLeftOutAndVelocitiesStayNoteOns)
{
    auto in = oneBar();
    in.events[1] = { hit(0, 100) };
    in.muted[1] = true;
    // Velocity 200 must come out as 127, the highest a data byte can hold.
    in.events[2] = { hit(0, 200), hit(4, 1, 0, true, 4) };
    const auto bytes = bytesOf(buildPadMidiFile(in));
    EXPECT_FALSE(contains(bytes, { 0x90, 37 }));
    EXPECT_TRUE(contains(bytes, { 0x90, 38, 127 }));
    // A soft ratchet's repeats (velocity 1 x 0.85) stay note-ons of velocity 1, never 0.
    int repeats = 0;
    for (size_t i = 0; i + 2 < bytes.size(); ++i)
        if (bytes[i] == 38 && bytes[i + 1] == 1)
            ++repeats;
    EXPECT_EQ(repeats, 4);
    // By the MIDI standard a note-on of velocity 0 acts as a note-off, so such a repeat would be
    // silent.
    const std::vector<uint8_t> zeroVelocityOn { 0x90, 38, 0 };
    EXPECT_FALSE(contains(bytes, zeroVelocityOn));
}

TEST(PadMidiFile, ChannelsOutOfRangeAreBroughtIntoRange)
{
    auto in = oneBar();
    in.events[0] = { hit(0) };
    // 40 becomes channel 16, status 0x9f; -3 below becomes channel 1, status 0x90.
    in.channels[0] = 40;
    EXPECT_TRUE(contains(bytesOf(buildPadMidiFile(in)), { 0x9f, 36 }));
    in.channels[0] = -3;
    EXPECT_TRUE(contains(bytesOf(buildPadMidiFile(in)), { 0x90, 36 }));
}

// Members are built in this order and destroyed in reverse: the user folder and the output capture
// exist before the host starts up, and the folder outlives the host.
struct PadMidiFileOnDisk : testing::Test
{
    TemporaryUserFolder root;
    CapturedOutput quiet;
    HeadlessHost host { 44100.0, 512, HeadlessHost::Preparation::none };
    QuillonAudioProcessor& processor = host.processor();

    PadMidiFileOnDisk() { quiet.finish(); }

    // Bars count from 0 and the end bar is included: 2 to 3 is two bars, 7,680 ticks.
    void setPad(int pad, int track, const BeatEventList& events, int startBar, int endBar)
    {
        auto& project = *processor.projectState;
        project.getBeatSlot(pad).tracks[(size_t) track] = events;
        project.getBeat(pad).setProperty(keys::StartBeatKey, startBar, nullptr);
        project.getBeat(pad).setProperty(keys::EndBeatKey, endBar, nullptr);
    }
};

TEST_F(PadMidiFileOnDisk, TheRangeStartsAtTickZeroAndEndsAfterItsBars)
{
    // Step 32 is the first step of bar 2, so its note-on must have a delta of 0.
    setPad(0, 0, { hit(32, 100) }, 2, 3);
    const auto path = writePadMidiFile(processor, 0);
    ASSERT_TRUE(path.isNotEmpty());
    EXPECT_TRUE(path.endsWith(".mid"));
    EXPECT_TRUE(juce::File(path).getFileName().startsWith("Korvanta_Pad01_120bpm_"));
    EXPECT_FALSE(juce::File(path + ".part").exists());

    juce::MemoryBlock data;
    ASSERT_TRUE(juce::File(path).loadFileAsData(data));
    const auto* b = static_cast<const uint8_t*>(data.getData());
    const std::vector<uint8_t> bytes(b, b + data.getSize());
    EXPECT_TRUE(contains(bytes, { 0x60, 0x00, 0x90, 36, 100 })); // right after the time signature
    // 7,680 - 240 = 7,440 ticks from the note-off to the end of track: 0xba 0x10.
    EXPECT_TRUE(contains(bytes, { 0xba, 0x10, 0xff, 0x2f, 0x00 }));
}

TEST_F(PadMidiFileOnDisk, ASecondCallReusesTheFileAndAnEmptyPadWritesNone)
{
    setPad(1, 4, { hit(0), hit(8) }, 0, 0);
    const auto first = writePadMidiFile(processor, 1);
    ASSERT_TRUE(first.isNotEmpty());
    const juce::File file(first);
    // An old date makes a rewrite visible; the stamp is read back because a file system may round
    // it.
    file.setLastModificationTime(juce::Time(2000, 0, 1, 0, 0));
    const auto stamp = file.getLastModificationTime();
    EXPECT_EQ(writePadMidiFile(processor, 1), first);
    EXPECT_EQ(file.getLastModificationTime(), stamp);

    // Track 4 holds the pad's only hits, so muting it leaves nothing to write.
    processor.projectState->setTrackMute(4, true);
    EXPECT_EQ(writePadMidiFile(processor, 1), "");
    EXPECT_EQ(writePadMidiFile(processor, 16), "");
    EXPECT_EQ(writePadMidiFile(processor, -1), "");
    EXPECT_EQ(file.getParentDirectory().findChildFiles(juce::File::findFiles, false).size(), 1);
}

TEST_F(PadMidiFileOnDisk, ATempoThatIsNotAPositiveNumberWritesNothing)
{
    setPad(0, 0, { hit(0) }, 0, 0);
    // NaN fails every ordered comparison, so a plain "tempo <= 0" test would let it through.
    for (const float tempo : { 0.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        processor.tempoValue.store(tempo);
        EXPECT_EQ(writePadMidiFile(processor, 0), "");
    }
}
} // namespace quillon::test

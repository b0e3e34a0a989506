/*
 * Checks how an imported sound gets its drum category and how tracks are then matched to sounds.
 * The first tests work on hand-made verdicts and Sound values: decideByNameAndNote settles
 * category and source, then suggestTracks fills one suggestion per track with an index into the
 * sounds, or -1. The last test runs classifySound on WAV files it writes itself, so name, note and
 * audio analysis act together. The source number shows what decided: 1 the file name, 2 the sound
 * name, 3 the note, 4 the analysis, 0 nothing.
 */
#include <gtest/gtest.h>

#include "kits/import/ImportClassification.h"
#include "kits/import/OpenAudioReader.h"
#include "support/SoundFormats.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

namespace quillon::test
{
namespace
{
using kitimport::NameVerdict;
using kitimport::Sound;

// Leaves the choice open, so the next source in line is asked.
constexpr NameVerdict undecided {};
// A verdict that is final yet holds no category: it ends the decision, so even a note such as 42
// that maps to a drum is not used.
constexpr NameVerdict refused { true, -1 };
NameVerdict decided(int category) { return { true, category }; }

Sound sound(int category, int source, int note, double brightness = 0.0)
{
    Sound s;
    s.category = category;
    s.categorySource = source;
    s.note = note;
    s.brightness = brightness;
    return s;
}

// suggestTracks writes into the result it is given. Indexes in the suggestions follow the order of
// the list passed here, which is why the tests put the expected winner at a chosen position.
kitimport::Result suggest(std::vector<Sound> sounds)
{
    kitimport::Result result;
    result.sounds = std::move(sounds);
    kitimport::suggestTracks(result);
    return result;
}
} // namespace

TEST(ImportClassification, GeneralMidiTables)
{
    // gmDrumNotes goes from track to note, the opposite direction of gmNoteCategory.
    EXPECT_EQ(gmDrumNotes[2], 38);
    EXPECT_EQ(kitimport::gmNoteCategory(35), 0);
    EXPECT_EQ(kitimport::gmNoteCategory(42), 4);
    EXPECT_EQ(kitimport::gmNoteCategory(59), 9);
    EXPECT_EQ(kitimport::gmNoteCategory(64), 11);
    EXPECT_EQ(kitimport::gmNoteCategory(81), 11);
    // 34 and 82 lie just outside the mapped notes 35 to 81 and give no category.
    EXPECT_EQ(kitimport::gmNoteCategory(34), -1);
    EXPECT_EQ(kitimport::gmNoteCategory(82), -1);
}

TEST(ImportClassification, DecisionByNameThenNote)
{
    struct Case
    {
        const char* name;
        NameVerdict file, sound;
        int note;
        int category, source;
        // The expected return value: true when the audio must still be analysed. That can be so
        // even with a category already set, because toms need their brightness for sorting.
        bool analyse;
    };
    const Case cases[] = {
        { "kick_01.wav on note 38: the file name wins", decided(0), undecided, 38, 0, 1, false },
        { "sound name next", undecided, decided(2), 36, 2, 2, false },
        { "file name over sound name", decided(9), decided(2), 36, 9, 1, false },
        { "refused name (a loop)", refused, undecided, 42, -1, 0, false },
        { "refused sound name", undecided, refused, 42, -1, 0, false },
        { "note 42", undecided, undecided, 42, 4, 3, false },
        { "note 64", undecided, undecided, 64, 11, 3, false },
        { "note 30 is analysed", undecided, undecided, 30, -1, 0, true },
        { "a tom by note is analysed for its brightness", undecided, undecided, 41, 6, 3, true },
        { "a tom by name too", decided(12), undecided, 30, 12, 1, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Sound s;
        s.note = c.note;
        EXPECT_EQ(kitimport::decideByNameAndNote(s, c.file, c.sound), c.analyse);
        EXPECT_EQ(s.category, c.category);
        EXPECT_EQ(s.categorySource, c.source);
    }
}

TEST(ImportClassification, SuggestionsByTrustThenDistanceThenLowerNote)
{
    // Track 2 has note 38, so the second sound is at distance 0 and the first at distance 2.
    EXPECT_EQ(suggest({ sound(2, 1, 40), sound(2, 1, 38) }).suggestions[2], 1);
    EXPECT_EQ(suggest({ sound(2, 1, 39), sound(2, 1, 37) }).suggestions[2], 1) << "equal distance: the lower note";
    // Distance only counts between sounds of equal trust, so note 70 wins here with source 1 over
    // note 36 with source 3.
    EXPECT_EQ(suggest({ sound(0, 3, 36), sound(0, 1, 70) }).suggestions[0], 1) << "a name beats a note";
    EXPECT_EQ(suggest({ sound(0, 4, 36), sound(0, 0, 35) }).suggestions[0], 0) << "analysis and nothing trust alike";
    EXPECT_EQ(suggest({ sound(-1, 0, 36) }).suggestions[0], -1);
}

TEST(ImportClassification, TomsSpreadLowToHigh)
{
    // Sorted by note the sounds are 41, 43, 45, 47, at indexes 1, 3, 0, 2. Tracks 6, 7 and 8 take
    // positions 0, 2 and 3 of that list, so index 3 is left without a track and is not marked as
    // reassigned.
    auto four = suggest({ sound(12, 4, 45), sound(12, 4, 41), sound(12, 4, 47), sound(12, 4, 43) });
    EXPECT_EQ(four.suggestions[6], 1);
    EXPECT_EQ(four.suggestions[7], 0) << "position round(1.5) = 2 of the sorted list";
    EXPECT_EQ(four.suggestions[8], 2);
    EXPECT_TRUE(four.sounds[1].reassigned);
    EXPECT_FALSE(four.sounds[3].reassigned);

    // The notes run against the names, 50 on the low track and 40 on the high one. Sorting would
    // swap them, so this shows that the spread leaves them alone and does not fill track 7.
    auto named = suggest({ sound(6, 1, 50), sound(8, 1, 40) });
    EXPECT_EQ(named.suggestions[6], 0);
    EXPECT_EQ(named.suggestions[8], 1) << "two toms already placed by name stay";
    EXPECT_EQ(named.suggestions[7], -1);

    // One tom of category 12 goes to the middle track, and counts as reassigned since 7 is not its
    // own category.
    auto single = suggest({ sound(12, 4, 40) });
    EXPECT_EQ(single.suggestions[7], 0);
    EXPECT_TRUE(single.sounds[0].reassigned);

    // A lone tom that already has category 6 stays there instead of moving to the middle.
    auto low = suggest({ sound(6, 3, 41) });
    EXPECT_EQ(low.suggestions[6], 0);
    EXPECT_EQ(low.suggestions[7], -1);
    EXPECT_FALSE(low.sounds[0].reassigned);

    // From dark to bright the order is -0.2, 0.1, 0.5, which are indexes 1, 2, 0.
    auto equalNotes = suggest({ sound(12, 4, 45, 0.5), sound(12, 4, 45, -0.2), sound(12, 4, 45, 0.1) });
    EXPECT_EQ(equalNotes.suggestions[6], 1) << "equal notes sort by brightness";
    EXPECT_EQ(equalNotes.suggestions[7], 2);
    EXPECT_EQ(equalNotes.suggestions[8], 0);
}
TEST(ImportClassification, ClassifiesReadSoundsByFileNameSoundNameNoteAndAudio)
{
    TemporaryUserFolder folder;
    juce::AudioFormatManager formats;
    // A new AudioFormatManager knows no formats, so without this no reader could be opened.
    quillon::sample::registerSoundFormats(formats);
    auto classified = [&](const char* relative, const char* name, int note, bool silent = false) {
        const auto file = folder.root().getChildFile(relative);
        file.getParentDirectory().createDirectory();
        // A tenth of a second at 44100 Hz. The step of 0.02 radians per frame makes a tone of
        // about 140 Hz, and the decay over 400 frames turns it into a short thump.
        juce::AudioBuffer<float> audio(1, 4410);
        // The buffer's memory is not zeroed on construction, and the silent case writes nothing
        // else into it.
        audio.clear();
        if (! silent)
            for (int i = 0; i < 4410; ++i)
                audio.setSample(0, i, 0.5f * std::exp(-i / 400.0f) * std::sin(0.02f * i));
        EXPECT_TRUE(writeAudioFile(file, audio, 44100.0));
        Sound s;
        s.foundPath = file.getFullPathName();
        s.name = name;
        s.note = note;
        auto reader = kitimport::openAudioReader(formats, file);
        EXPECT_NE(reader, nullptr);
        // The expectation above does not stop the test, so a null reader must be kept from being
        // dereferenced.
        if (reader != nullptr)
            kitimport::classifySound(s, *reader);
        return s;
    };

    auto kick = classified("Drums/kick_01.wav", "", 38);
    EXPECT_EQ(kick.category, 0);
    EXPECT_EQ(kick.categorySource, 1);

    // "a1" says nothing about a drum, so the sound name gets its turn and wins over note 36.
    auto byName = classified("x/a1.wav", "Snare Hard", 36);
    EXPECT_EQ(byName.category, 2);
    EXPECT_EQ(byName.categorySource, 2);

    auto byNote = classified("x/a2.wav", "", 42);
    EXPECT_EQ(byNote.category, 4);
    EXPECT_EQ(byNote.categorySource, 3);
    EXPECT_EQ(byNote.brightness, 0.0) << "not analysed";

    auto analysed = classified("x/a3.wav", "", 30);
    EXPECT_EQ(analysed.categorySource, 4);
    EXPECT_GE(analysed.category, 0);
    EXPECT_LT(analysed.brightness, 0.0) << "a low thump is dark";

    // Same note as the analysed sound, but without a signal the analysis finds no category and the
    // source stays 0, not 4.
    auto silent = classified("x/a4.wav", "", 30, true);
    EXPECT_EQ(silent.category, -1);
    EXPECT_EQ(silent.categorySource, 0);
    EXPECT_EQ(silent.brightness, 0.0);

    // The name refuses the sound, so note 36 does not make it a kick and no track is suggested for
    // it afterwards.
    auto loop = classified("Loops/beat loop 120bpm.wav", "", 36);
    EXPECT_EQ(loop.category, -1);
    EXPECT_EQ(loop.categorySource, 0);
    EXPECT_EQ(suggest({ loop }).suggestions[0], -1);
}
} // namespace quillon::test

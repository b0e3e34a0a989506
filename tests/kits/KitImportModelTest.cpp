/*
 * Checks the state behind the import view without a processor. Hand-made results go straight into
 * showResult, and the tests then read the rows, choices and button text that follow from locks,
 * takes and menu picks. Commit is tested with a bare kit and a callback that records what it is
 * given. The last test runs the real job instead, where the result comes back through the message
 * loop and must not reach a model that has been destroyed.
 */
#include <gtest/gtest.h>

#include "kits/KitImportModel.h"
#include "model/Paths.h"
#include "support/MessageLoop.h"
#include "support/PresetFixtures.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

namespace quillon::test
{
namespace
{
using kitimport::Result;
using kitimport::Sound;

// The source number decides the text in a row's foundBy: in these tests 1 shows as "name", 3 as
// "note" and 4 as "sound". Sources 3 and 4 also mark the row as uncertain.
Sound sound(const char* path, int category, int source)
{
    Sound s;
    s.foundPath = path;
    s.category = category;
    s.categorySource = source;
    return s;
}

// Holds a model together with the track state it asks for and a count of its close calls. Both
// callbacks capture this, so a fixture must stay at its address and not be copied or moved. Tests
// may change kit after construction, as long as they do it before showResult.
struct ModelFixture
{
    explicit ModelFixture(const juce::File& preset = juce::File("/presets/Mine.sfz"))
        : model(preset, [this] { return kit; })
    {
        model.onClose = [this] { ++closed; };
    }

    KitImportModel::KitTracks kit {};
    KitImportModel model;
    int closed = 0;
};

// Suggestions map a track to an index in sounds: track 0 gets the kick, track 2 the snare and
// track 7 the tom. The tom's category, 12, is not a track's own number but one that several tom
// tracks accept.
Result threeSounds()
{
    Result result;
    result.presetName = "Mine";
    result.sounds = { sound("/s/Kick 1.wav", 0, 1), sound("/s/snare.aif", 2, 3), sound("/s/Tom.flac", 12, 4) };
    result.suggestions[0] = 0;
    result.suggestions[2] = 1;
    result.suggestions[7] = 2;
    return result;
}
} // namespace

TEST(KitImportModel, ShowsTheSuggestionsAndCountsTheTakenTracks)
{
    ModelFixture f;
    f.kit[2].locked = true;
    f.kit[0].currentSound = "Kick 01 Punch";
    EXPECT_EQ(f.model.statusText, "Reading the preset...");
    f.model.importProgress("Finding the samples: 1 of 3");
    EXPECT_EQ(f.model.statusText, "Finding the samples: 1 of 3");

    f.model.showResult(threeSounds());
    // Progress can still be on its way when the result arrives, and must not bring the status text
    // back.
    f.model.importProgress("late text");
    EXPECT_EQ(f.model.statusText, "") << "progress after the result is ignored";
    EXPECT_TRUE(f.model.choices[0].take);
    EXPECT_FALSE(f.model.choices[2].take) << "a locked track is offered but not taken";
    EXPECT_EQ(f.model.choices[2].sound, 1);
    EXPECT_TRUE(f.model.rows[2].locked);
    // Three tracks have a suggestion, but locked track 2 is not taken, which leaves two.
    EXPECT_EQ(f.model.importText, "Import 2 sounds");
    EXPECT_TRUE(f.model.importEnabled);

    const auto& kick = f.model.rows[0];
    EXPECT_EQ(kick.soundText, "Kick 1");
    EXPECT_EQ(kick.foundBy, "name");
    EXPECT_FALSE(kick.uncertain);
    EXPECT_EQ(kick.currentSound, "Kick 01 Punch");
    EXPECT_EQ(f.model.rows[2].foundBy, "note");
    EXPECT_TRUE(f.model.rows[2].uncertain);
    EXPECT_EQ(f.model.rows[7].foundBy, "sound");

    // Track 1 has no suggestion, so there is nothing to take, but the button stays enabled because
    // a sound can still be picked by hand.
    const auto& rim = f.model.rows[1];
    EXPECT_EQ(rim.soundText, "No sound for this track");
    EXPECT_FALSE(rim.takeEnabled);
    EXPECT_TRUE(rim.soundButtonEnabled);

    // A lock affects the starting choice alone; the user can still take the track. The text
    // follows the count from three down to one, in the singular, and at zero it loses the number
    // and the button is disabled.
    f.model.setTake(2, true);
    EXPECT_EQ(f.model.importText, "Import 3 sounds");
    f.model.setTake(2, false);
    f.model.setTake(7, false);
    EXPECT_EQ(f.model.importText, "Import 1 sound");
    f.model.setTake(0, false);
    EXPECT_EQ(f.model.importText, "Import");
    EXPECT_FALSE(f.model.importEnabled);

    EXPECT_EQ(f.model.optionsHint, "Off: the tracks keep their own volume, pan and pitch.");
    f.model.setUseLevels(true);
    EXPECT_EQ(f.model.optionsHint, "The tracks take the preset's volume, pan and pitch.");
}

TEST(KitImportModel, PickingFromTheMenu)
{
    ModelFixture f;
    f.model.showResult(threeSounds());

    // Menu ids are 0 for a dismissed menu, 1 for no sound, and the sound's index plus 2 for the
    // rest. So 3 is sound 1, the snare, and 4 is sound 2, the tom.
    f.model.pickFromMenu(0, 3); // the snare for KICK
    // The snare does not suit track 0, so the pick counts as the user's own decision and is not
    // uncertain. A sound that suits its track, like the tom below, keeps the origin it was
    // classified by.
    EXPECT_EQ(f.model.rows[0].foundBy, "you");
    EXPECT_FALSE(f.model.rows[0].uncertain);
    EXPECT_TRUE(f.model.choices[0].take);

    f.model.pickFromMenu(6, 4); // the tom for L TOM suits it
    EXPECT_EQ(f.model.rows[6].foundBy, "sound");
    EXPECT_TRUE(f.model.rows[6].uncertain);
    // The sound comes first and the track second: the tom suits track 8 but not track 0.
    EXPECT_TRUE(f.model.suits(2, 8));
    EXPECT_FALSE(f.model.suits(2, 0));

    f.model.pickFromMenu(0, 1);
    EXPECT_EQ(f.model.choices[0].sound, -1);
    EXPECT_FALSE(f.model.choices[0].take);
    f.model.pickFromMenu(2, 0);
    EXPECT_EQ(f.model.choices[2].sound, 1) << "a dismissed menu changes nothing";
}

TEST(KitImportModel, FailedAndEmptyResults)
{
    ModelFixture f;
    Result failed;
    failed.failed = true;
    f.model.showResult(failed);
    EXPECT_EQ(f.model.statusText, "Could not import this preset.");
    EXPECT_FALSE(f.model.importEnabled);
    EXPECT_EQ(f.model.rows[0].soundText, "");

    ModelFixture g;
    Result nothingSuggested;
    // The result has a sound but leaves its suggestions unset. An unset suggestion must mean none
    // and not sound 0, or track 0 would show this file.
    nothingSuggested.sounds = { sound("/s/odd.wav", -1, 0) };
    g.model.showResult(nothingSuggested);
    EXPECT_EQ(g.model.rows[0].soundText, "No sound for this track");
    EXPECT_TRUE(g.model.rows[0].soundButtonEnabled);
    EXPECT_EQ(g.model.importText, "Import");
}

TEST(KitImportModel, CommitWritesTheTakenTracksUnderOneNameAndCloses)
{
    TemporaryUserFolder folder;
    // Only track 0 is committed, so it needs a real file; the paths of the other two sounds do not
    // exist, and their tracks are switched off below.
    const auto wav = folder.root().getChildFile("kick.wav");
    ASSERT_TRUE(writeSineWav(wav, 44100.0, 1, 100));

    ModelFixture f;
    auto result = threeSounds();
    result.sounds[0].foundPath = wav.getFullPathName();
    result.sounds[0].startNorm = 0.0;
    result.sounds[0].endNorm = 1.0;
    f.model.showResult(result);
    f.model.setTake(2, false);
    f.model.setTake(7, false);

    // Supplies a kit with nothing but numbered tracks, in index order, so child 0 is track 0 when
    // the path is checked.
    auto makeKit = [] {
        auto kit = std::make_unique<juce::XmlElement>("KorvantaKit");
        for (int t = 0; t < kNumTracks; ++t)
            kit->createNewChildElement("Track")->setAttribute("index", t);
        return kit;
    };
    juce::StringArray applied;
    std::unique_ptr<juce::XmlElement> appliedKit;
    f.model.commit(makeKit, [&](const juce::XmlElement& kit, const juce::String& name) {
        applied.add(name);
        // Copied because the kit is passed by reference and may not outlive the call.
        appliedKit = std::make_unique<juce::XmlElement>(kit);
    });
    // Comparing the whole list also shows that the kit was applied exactly once.
    EXPECT_EQ(applied, juce::StringArray("Import Mine"));
    ASSERT_NE(appliedKit, nullptr);
    EXPECT_EQ(appliedKit->getChildElement(0)->getStringAttribute("path"), wav.getFullPathName());
    EXPECT_EQ(f.closed, 1);

    f.model.setTake(0, false);
    applied.clear();
    f.model.commit(makeKit, [&](const juce::XmlElement&, const juce::String& name) { applied.add(name); });
    EXPECT_TRUE(applied.isEmpty()) << "no track takes a sound: the view only closes";
    EXPECT_EQ(f.closed, 2);
}

TEST(KitImportModel, TheJobReportsToALiveModelOnly)
{
    TemporaryUserFolder folder;
    const auto preset = paths::userHomeFolder().getChildFile("Kits/Mine.sfz");
    ASSERT_TRUE(writeBytes(preset, "<region> sample=kick.wav key=36"));
    ASSERT_TRUE(writeSineWav(preset.getSiblingFile("kick.wav"), 8000.0, 1, 800));
    // A fixed classification keeps the test independent of how real sounds are recognised.
    auto classify = [](Sound& s, juce::AudioFormatReader&) { s.category = 0, s.categorySource = 1; };

    DetachedTasks tasks; // outlives the models, as the processor's does the view's
    ModelFixture f(preset);
    f.model.start(tasks, classify);
    // The result is delivered on the message loop, so blocking here without running it would never
    // see finished turn true.
    ASSERT_TRUE(runMessageLoopUntil([&] { return f.model.finished; }, 10000));
    EXPECT_EQ(f.model.importText, "Import 1 sound");

    // Atomic because the callback might run on another thread, and declared outside the block so
    // that it outlives the model whose callback refers to it.
    std::atomic<bool> finishedAfterDeath { false };
    {
        auto doomed = std::make_unique<KitImportModel>(preset, [] { return KitImportModel::KitTracks {}; });
        doomed->onChange = [&finishedAfterDeath] { finishedAfterDeath = true; };
        doomed->start(tasks, classify);
    }
    // The job must end before draining, so that whatever it posted is already queued and gets its
    // chance to run.
    tasks.waitForAll();
    drainMessages();
    EXPECT_FALSE(finishedAfterDeath.load()) << "nothing reaches a model that is gone";
}
} // namespace quillon::test

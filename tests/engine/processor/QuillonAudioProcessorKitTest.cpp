/*
 * Exercises how a drum kit is taken from a processor as XML, applied to one, loaded from a file,
 * undone and redone, and remembered in the saved plugin state. The tests edit through the host or
 * the processor, then compare a text form of the kit before and after, along with single
 * parameters, sample options and regions. Undo tests clear the history first, so what they find
 * there comes from the change under test. Factory sample options count from 1, while option 0 goes
 * with a user sample's path. The later tests start from two kit files with the same content, so
 * only the path tells which one was loaded.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/processor/QuillonAudioProcessor.h"
#include "kits/KitFiles.h"
#include "model/Paths.h"
#include "support/CapturedOutput.h"
#include "support/HeadlessHost.h"
#include "support/KitProcessorFixture.h"
#include "support/OversizedFile.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
namespace
{
// Adds kit helpers to the base fixture, which supplies the host, the processor, its parameters and
// a temporary root folder. The tests change the processor through these helpers or directly, and
// the checks read the same instance back.
struct KitFixture : KitProcessorFixture
{
    // Parses the literal and applies it straight to the processor, without loadKit() and its file,
    // kit name or undo step. A failed ASSERT leaves only this helper, so the calling test would
    // carry on with the kit unchanged.
    void apply(const juce::String& xml, bool skipLocked = false, bool regions = true)
    {
        const auto kit = juce::parseXML(xml);
        ASSERT_NE(kit, nullptr);
        processor().applyKitXml(*kit, skipLocked, regions);
    }

    // The file exists under the temporary root but holds plain text, so tests may rely on its path
    // and not on any decoded sound.
    juce::File userSample(const juce::String& name)
    {
        const auto file = root.root().getChildFile(name);
        file.replaceWithText("not really audio");
        return file;
    }

    // A kit that differs from the start in every part: samples, settings, region, sends.
    void editEverything()
    {
        // The edits are spread over different tracks: option 3 on track 0, a user file on track 1,
        // a region on track 5. Track 0 keeps its volume of 0 dB, which the locked-track test
        // relies on.
        auto& p = processor();
        p.selectKitSample(0, 3);
        p.kitActions.selectKitUserSample(1, userSample("rim.wav").getFullPathName());
        host->setParameter(*params().volume[2], -6.5f);
        host->setParameter(*params().pitch[3], 0.25f);
        host->setParameter(*params().eqBands[1].gain[4], 4.0f);
        host->setParameter(*params().choke[7], 3.0f);
        host->setParameter(*params().sendVolume[1], -12.0f);
        host->setParameter(*params().sendEffect[2], 5.0f);
        p.projectState->setSampleRegion(5, { 0.25f, 0.75f, true, false }, false);
    }
};

} // namespace

// Takes a snapshot, checks its layout, then applies it in two places: to a second processor with
// its own user folder, and back to the first after a reset. Equal comparison text in both means
// that nothing the text covers was lost on the way.
TEST_F(KitFixture, ASnapshotAppliedToAnotherInstanceGivesTheSameSnapshot)
{
    editEverything();
    const auto kit = processor().makeKitXml();
    const auto text = kitComparisonText(*kit);

    EXPECT_TRUE(kit->hasTagName("KorvantaKit"));
    EXPECT_EQ(kit->getIntAttribute("version"), 1);
    EXPECT_FALSE(kit->hasAttribute("name"));
    // Track elements come first, in track order, so child 5 is track 5 and child 12, after the
    // twelve tracks 0 to 11, is the send element.
    auto* track0 = kit->getChildElement(0);
    EXPECT_EQ(track0->getStringAttribute("sample"), "Kick 03 808 Short");
    EXPECT_FALSE(track0->hasAttribute("path"));
    EXPECT_FALSE(track0->hasAttribute("region"));
    EXPECT_EQ(kit->getChildElement(1)->getStringAttribute("path"),
              root.root().getChildFile("rim.wav").getFullPathName());
    // The region is written as start, end and two flags: { 0.25, 0.75, true, false } becomes
    // "0.250000 0.750000 1 0". Track 0 plays its whole sample and therefore has no region
    // attribute.
    EXPECT_EQ(kit->getChildElement(5)->getStringAttribute("region"), "0.250000 0.750000 1 0");
    EXPECT_EQ(kit->getChildElement(12)->getTagName(), "SendBuses");
    EXPECT_EQ(track0->getAttributeName(0), "index");
    EXPECT_EQ(track0->getAttributeName(2), "volume");
    EXPECT_EQ(track0->getAttributeName(track0->getNumAttributes() - 1), "phQ");

    // Locals are destroyed in reverse order, so the second host goes before the folder it was
    // working with.
    TemporaryUserFolder otherRoot;
    CapturedOutput quiet;
    HeadlessHost other(44100.0, 256);
    other.processor().applyKitXml(*kit, false, true);
    EXPECT_EQ(kitComparisonText(*other.processor().makeKitXml()), text);

    // And onto itself after a reset to defaults.
    apply("<KorvantaKit/>");
    // Shows that the reset really altered the kit; without it the final comparison would also pass
    // if applying the kit did nothing.
    EXPECT_NE(snapshotText(), text);
    processor().applyKitXml(*kit, false, true);
    EXPECT_EQ(snapshotText(), text);
}

// Moves values away from their defaults, then applies twelve empty Track elements and no SendBuses
// element. Settings, regions and sends must fall back to their defaults, while the chosen sounds
// must stay.
TEST_F(KitFixture, AbsentAttributesTakeTheirDefaults)
{
    editEverything();
    for (int t = 0; t < 12; ++t)
    {
        // editEverything() touches few tracks, so decay and choke are moved here on all twelve.
        // Decay must then come back from 0.3 to 1.0, and choke from index 4 to 0 or 1, on every
        // track.
        host->setParameter(*params().decay[(size_t) t], 0.3f);
        host->setParameter(*params().choke[(size_t) t], 4.0f);
    }
    apply("<KorvantaKit><Track index='0'/><Track index='1'/><Track index='2'/><Track index='3'/><Track index='4'/>"
          "<Track index='5'/><Track index='6'/><Track index='7'/><Track index='8'/><Track index='9'/>"
          "<Track index='10'/><Track index='11'/></KorvantaKit>");

    for (int t = 0; t < 12; ++t)
    {
        const auto i = (size_t) t;
        EXPECT_FLOAT_EQ(params().decay[i]->get(), 1.0f);
        // Choke is not uniform by default: tracks 4 and 5 share index 1 and the other tracks have
        // 0.
        EXPECT_EQ(params().choke[i]->getIndex(), (t == 4 || t == 5) ? 1 : 0) << t;
        EXPECT_FLOAT_EQ(params().volume[i]->get(), 0.0f);
        EXPECT_FLOAT_EQ(params().bellFreq[i]->get(), 1000.0f);
        EXPECT_NEAR(params().eqBands[0].q[i]->get(), 0.71f, 0.001f);
        EXPECT_FLOAT_EQ(params().eqBands[3].freq[i]->get(), 3500.0f);
    }
    // Neither "sample" nor "path": the sounds stay.
    EXPECT_EQ(processor().trackSamples.customKitOption[0], 3);
    // Option 0 together with a stored path is how a track holds a user sample, so both must
    // survive for the sound to stay.
    EXPECT_EQ(processor().trackSamples.customKitOption[1], 0);
    EXPECT_EQ(processor().trackSamples.customKitPath[1], root.root().getChildFile("rim.wav").getFullPathName());
    // No regions in the kit: whole samples.
    EXPECT_TRUE(processor().projectState->getSampleRegion(5).isDefault());

    // The kit has no SendBuses element at all, yet the sends are reset: bus 2's volume goes from
    // -12 back to 0, and bus 3's effect from index 5 to its default 2, since bus n defaults to
    // effect n - 1.
    for (int bus = 1; bus <= 3; ++bus)
    {
        const auto b = (size_t) bus - 1;
        EXPECT_EQ(params().sendEffect[b]->getIndex(), bus - 1);
        EXPECT_FLOAT_EQ(params().sendVolume[b]->get(), 0.0f);
        EXPECT_FLOAT_EQ(params().sendHighCut[b]->get(), 1.0f);
        EXPECT_FLOAT_EQ(params().sendSlotA[b]->get(), 0.5f);
    }
    EXPECT_NEAR(params().sendA[0]->get(), 0.588235f, 1e-5f);
    EXPECT_NEAR(params().sendB[1]->get(), 0.830482f, 1e-5f);
    EXPECT_NEAR(params().sendB[2]->get(), 0.6f, 1e-5f);
}

// Feeds values outside their ranges and attributes of the older kit form. Out-of-range numbers end
// at the nearest limit: drive mode 7 becomes 2, choke -3 becomes 0, volume 40 becomes 6 and pitch
// -9 becomes -1.
TEST_F(KitFixture, ValuesAreClampedAndLegacyValuesConverted)
{
    apply("<KorvantaKit>"
          "<Track index='0' driveMode='7' choke='-3' volume='40' pitch='-9'/>"
          "<Track index='1' eqLow='6' eqMid='0.04' eqHigh='20' hsFreq='2000'/>"
          "<Track index='2' eqLow='6' lsGain='-2' hsFreq='2000' phFreq='5000'/>"
          "<SendBuses revSize='0.525' longDecay='0.745' delayFb='0.475' delayDiv='9'/></KorvantaKit>");

    EXPECT_EQ(params().driveMode[0]->getIndex(), 2);
    EXPECT_EQ(params().choke[0]->getIndex(), 0);
    EXPECT_FLOAT_EQ(params().volume[0]->get(), 6.0f);
    EXPECT_FLOAT_EQ(params().pitch[0]->get(), -1.0f);

    // Track 1 uses the older three-band gains. eqLow 6 gives band 0 a gain of 6 at 250 Hz, eqMid
    // 0.04 counts as no gain, and eqHigh 20 is limited to 12 and puts band 2 at 2500 Hz despite
    // hsFreq 2000.
    auto& bands = params().eqBands;
    EXPECT_NEAR(bands[0].freq[1]->get(), 250.0f, 0.5f);
    EXPECT_FLOAT_EQ(bands[0].gain[1]->get(), 6.0f);
    EXPECT_NEAR(bands[0].q[1]->get(), 0.71f, 0.001f);
    EXPECT_FLOAT_EQ(bands[1].gain[1]->get(), 0.0f) << "below 0.05 dB the older gain is ignored";
    EXPECT_NEAR(bands[1].freq[1]->get(), 250.0f, 0.5f);
    EXPECT_NEAR(bands[2].freq[1]->get(), 2500.0f, 1.0f) << "the older high gain wins over hsFreq";
    EXPECT_FLOAT_EQ(bands[2].gain[1]->get(), 12.0f);
    EXPECT_NEAR(bands[3].freq[1]->get(), 1600.0f, 1.0f) << "no phFreq: the upper bell moves below the shelf";

    // Track 2 mixes both forms: lsGain -2 beats eqLow 6. Its phFreq of 5000 is taken as given
    // although it lies above hsFreq 2000, because the upper bell is moved only when phFreq is
    // absent.
    EXPECT_FLOAT_EQ(bands[0].gain[2]->get(), -2.0f) << "the new gain attribute wins";
    EXPECT_NEAR(bands[3].freq[2]->get(), 5000.0f, 2.0f);

    // The older send attributes have scales of their own: revSize 0.525, longDecay 0.745 and
    // delayFb 0.475 each land on 0.5 of the parameter that replaced them, while delayDiv 9 ends at
    // the top, 1.0.
    EXPECT_NEAR(params().sendA[0]->get(), 0.5f, 1e-4f);
    EXPECT_NEAR(params().sendA[1]->get(), 0.5f, 1e-4f);
    EXPECT_NEAR(params().sendA[2]->get(), 0.5f, 1e-4f);
    EXPECT_NEAR(params().sendB[2]->get(), 1.0f, 1e-4f);
}

// Applies odd Track elements one kit after another to the same processor, so each step starts from
// what the step before left behind.
TEST_F(KitFixture, TrackElementsThatCannotBeUsedLeaveTheTrackAlone)
{
    editEverything();
    const auto volumeOf = [&](int t) { return params().volume[(size_t) t]->get(); };
    const float volume2 = volumeOf(2);

    // Out-of-range or missing indexes.
    apply("<KorvantaKit><Track index='12' volume='-20'/><Track index='-1' volume='-20'/><Track volume='-20'/>"
          "<Track index='x2' volume='-20'/></KorvantaKit>");
    // Track 2 has to keep its volume for two reasons: none of the bad indexes may reach it, and
    // "x2" must not be read as 2.
    EXPECT_FLOAT_EQ(volumeOf(2), volume2);
    EXPECT_FLOAT_EQ(volumeOf(0), -20.0f) << "\"x2\" reads as 0, as stored ints always have";

    // An unknown factory name changes the settings only; a later element of one index wins.
    apply("<KorvantaKit><Track index='0' sample='Kick 01 Punch' volume='-1'/>"
          "<Track index='0' sample='kick 01 punch' volume='-4'/></KorvantaKit>");
    EXPECT_EQ(processor().trackSamples.customKitOption[0], 1);
    EXPECT_FLOAT_EQ(volumeOf(0), -4.0f);
    apply("<KorvantaKit><Track index='0' sample='Not A Sound' volume='-2'/></KorvantaKit>");
    // Option 1 is left from the kit before, so the unknown name did not clear or change the sound,
    // while volume -2 from the same element was still applied.
    EXPECT_EQ(processor().trackSamples.customKitOption[0], 1);
    EXPECT_FLOAT_EQ(volumeOf(0), -2.0f);

    // "sample" wins over "path"; a relative path clears the user sample.
    apply("<KorvantaKit><Track index='3' sample='Clap 02 Tight' path='/x.wav'/>"
          "<Track index='1' path='Samples/kick.wav'/></KorvantaKit>");
    EXPECT_EQ(processor().trackSamples.customKitOption[3], 2);
    // Track 1 already had option 0 from its user sample. The relative path empties the stored
    // path, leaving the track with neither a factory nor a user sound.
    EXPECT_EQ(processor().trackSamples.customKitOption[1], 0);
    EXPECT_EQ(processor().trackSamples.customKitPath[1], "");

    // '~' is the home folder.
    apply("<KorvantaKit><Track index='1' path='~/Drums/rim.wav'/></KorvantaKit>");
    // The test creates no file at this place, so the expanded path is stored without the sample
    // having to exist.
    EXPECT_EQ(
        processor().trackSamples.customKitPath[1],
        juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("Drums/rim.wav").getFullPathName());
}

// Locks tracks 0 and 5 and leaves track 6 open as the control: the same kit must pass over the
// first two and set sample, volume and region on the third.
TEST_F(KitFixture, LockedTracksKeepSampleSettingsAndRegion)
{
    editEverything();
    processor().kitActions.kitTrackLocked[0] = true;
    processor().kitActions.kitTrackLocked[5] = true;
    apply("<KorvantaKit><Track index='0' sample='Kick 01 Punch' volume='-9'/>"
          "<Track index='5' sample='Open Hat 02 Long' volume='-9' region='0.1 0.2 0 1'/>"
          "<Track index='6' sample='Tom Low 02 Floor' volume='-9' region='0.1 0.2 0 1'/></KorvantaKit>",
          true, true);

    EXPECT_EQ(processor().trackSamples.customKitOption[0], 3);
    EXPECT_FLOAT_EQ(params().volume[0]->get(), 0.0f);
    EXPECT_EQ(processor().projectState->getSampleRegion(5), (sample::Region { 0.25f, 0.75f, true, false }));
    EXPECT_EQ(processor().trackSamples.customKitOption[6], 2);
    EXPECT_FLOAT_EQ(params().volume[6]->get(), -9.0f);
    EXPECT_EQ(processor().projectState->getSampleRegion(6), (sample::Region { 0.1f, 0.2f, false, true }));

    // Without skipping, and with a malformed region: the whole sample.
    apply("<KorvantaKit><Track index='5' region='0.1 zero'/></KorvantaKit>", false, true);
    // Track 5 is still locked, but the lock counts only when skipLocked is true. Its region of
    // 0.25 to 0.75 is therefore replaced, and text that does not parse as a region gives the whole
    // sample.
    EXPECT_TRUE(processor().projectState->getSampleRegion(5).isDefault());
    // Regions not applied: the region stays.
    apply("<KorvantaKit><Track index='6'/></KorvantaKit>", false, false);
    // With regions switched on, a Track without a region attribute would reset it to the whole
    // sample. Passing false is what keeps 0.1 to 0.2 here.
    EXPECT_EQ(processor().projectState->getSampleRegion(6), (sample::Region { 0.1f, 0.2f, false, true }));
}

TEST_F(KitFixture, AnEditThatChangesNothingAddsNoUndoStepButStillBroadcasts)
{
    // Reading the count starts it anew, so this call discards the broadcasts made so far and the
    // later check sees only those of the change below.
    broadcasts();
    undo().clearUndoHistory();
    processor().applyKitChange("Nothing",
                               [this] { processor().selectKitSample(0, processor().trackSamples.customKitOption[0]); });
    EXPECT_FALSE(undo().canUndo());
    EXPECT_GE(broadcasts(), 1);

    // Calling an empty std::function throws std::bad_function_call, and applyKitChange() lets the
    // exception through to its caller.
    EXPECT_THROW(processor().applyKitChange("Empty", {}), std::bad_function_call);
}

// A kit counts as edited when its stored comparison text differs from the current snapshot. The
// re-roll must change the snapshot but not the name or the stored text, so that undo makes the kit
// match its saved form again.
TEST_F(KitFixture, UndoAndRedoOfAReRollRestoreSoundAndSettingsAndKeepTheKitName)
{
    processor().markKitSaved("Mine");
    const auto savedText = processor().kitActions.kitComparisonText;
    EXPECT_EQ(savedText, snapshotText());
    EXPECT_TRUE(processor().kitActions.kitIsUser);
    undo().clearUndoHistory();
    const auto before = snapshotText();

    processor().applyKitChange("Re-roll KICK", [this] {
        processor().selectKitSample(0, 2);
        host->setParameter(*params().volume[0], -5.0f);
    });
    const auto after = snapshotText();
    ASSERT_TRUE(undo().canUndo());
    EXPECT_EQ(undo().getUndoDescription(), "Re-roll KICK");
    EXPECT_EQ(processor().kitActions.kitName, "Mine");
    EXPECT_NE(processor().kitActions.kitComparisonText, after) << "the kit now shows as edited";
    broadcasts();

    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(snapshotText(), before);
    EXPECT_EQ(processor().trackSamples.customKitOption[0], 1);
    EXPECT_FLOAT_EQ(params().volume[0]->get(), 0.0f);
    EXPECT_EQ(processor().kitActions.kitName, "Mine");
    EXPECT_EQ(processor().kitActions.kitComparisonText, savedText);
    EXPECT_GE(broadcasts(), 1);

    ASSERT_TRUE(undo().redo());
    EXPECT_EQ(snapshotText(), after);
    EXPECT_EQ(processor().trackSamples.customKitOption[0], 2);
    EXPECT_EQ(processor().kitActions.kitName, "Mine");
}

// Records the same three changes in three ways, then makes later edits that are not undo steps.
// Undo must restore only the values the change set, and redo must bring back the state from just
// before the undo, not the one the change first produced.
TEST_F(KitFixture, UndoOfAKitChangeTakesBackOnlyWhatItChangedAndRedoBringsBackTheLaterEdits)
{
    // The cases pick option 4 on tracks 0 and 3, so both factory lists need at least four sounds.
    ASSERT_GE(processor().trackSamples.factorySamples[0].size(), 4);
    ASSERT_GE(processor().trackSamples.factorySamples[3].size(), 4);

    // Each way a kit change is recorded, each setting track 0's sound and volume and bus 2's effect.
    struct Case
    {
        const char* undoName;
        // Only loading a kit renames it, so redo gives "Mine" in that case and leaves "Before" in
        // the other two.
        const char* nameAfterRedo;
        // Makes the change through one of the three routes. The re-roll ignores the XML and sets
        // the same values itself.
        std::function<void(juce::XmlElement&)> record;
    };
    const Case cases[] = {
        { "Load kit Mine", "Mine",
          [this](juce::XmlElement& kit) {
              ASSERT_TRUE(processor().kitActions.loadKit({ "Mine", false, saveKitFile(kit, "Mine"), {} }));
          } },
        { "Import Pack", "Before",
          [this](juce::XmlElement& kit) { processor().kitActions.applyImportedKit(kit, "Import Pack"); } },
        { "Re-roll KICK", "Before",
          [this](juce::XmlElement&) {
              processor().applyKitChange("Re-roll KICK", [this] {
                  processor().selectKitSample(0, 4);
                  host->setParameter(*params().volume[0], -3.0f);
                  host->setParameter(*params().sendEffect[1], 6.0f);
              });
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.undoName);
        // The previous case leaves its edits behind, such as pan 0.3 on track 5 and option 4 on
        // track 3, so the starting values are set again and the history cleared only after that.
        processor().selectKitSample(0, 1);
        processor().selectKitSample(3, 1);
        host->setParameter(*params().volume[0], -1.0f);
        host->setParameter(*params().pan[5], 0.0f);
        host->setParameter(*params().sendEffect[1], 1.0f);
        processor().kitActions.setKitIdentity({ "Before", true, snapshotText() });
        undo().clearUndoHistory();

        // The current kit with the three changes, so that nothing else differs.
        auto kit = processor().makeKitXml();
        auto* kick = kit->getChildElement(0);
        // The list counts from 0 and options from 1, so entry 3 is the sound that option 4
        // selects. In the same way send2Effect belongs to sendEffect[1].
        kick->setAttribute("sample", processor().trackSamples.factorySamples[0][3].getFileNameWithoutExtension());
        kick->setAttribute("volume", -3.0);
        kit->getChildByName("SendBuses")->setAttribute("send2Effect", 6);
        c.record(*kit);
        ASSERT_EQ(undo().getUndoDescription(), c.undoName);
        ASSERT_EQ(processor().trackSamples.customKitOption[0], 4);
        ASSERT_EQ(params().sendEffect[1]->getIndex(), 6);

        // Knob moves and sound-editor picks, none of them an undo step: on what the change set and
        // on what it left alone.
        host->setParameter(*params().volume[0], -10.0f);
        host->setParameter(*params().pan[5], 0.3f);
        processor().selectKitSample(0, 2);
        processor().selectKitSample(3, 4);

        ASSERT_TRUE(undo().undo());
        // With the history cleared before the change, an empty undo list here means the knob moves
        // and sound picks added no steps of their own.
        EXPECT_FALSE(undo().canUndo());
        EXPECT_NEAR(params().volume[0]->get(), -1.0f, 1e-4f);
        EXPECT_EQ(processor().trackSamples.customKitOption[0], 1);
        EXPECT_EQ(params().sendEffect[1]->getIndex(), 1);
        EXPECT_EQ(processor().kitActions.kitName, "Before");
        EXPECT_NEAR(params().pan[5]->get(), 0.3f, 1e-4f) << "a knob the change left alone keeps its move";
        EXPECT_EQ(processor().trackSamples.customKitOption[3], 4) << "a track the change left alone keeps its pick";

        // Redo returns to the kit as it was when the change was undone.
        ASSERT_TRUE(undo().redo());
        EXPECT_NEAR(params().volume[0]->get(), -10.0f, 1e-4f);
        EXPECT_EQ(processor().trackSamples.customKitOption[0], 2);
        EXPECT_EQ(params().sendEffect[1]->getIndex(), 6);
        EXPECT_EQ(processor().kitActions.kitName, c.nameAfterRedo);
        EXPECT_NEAR(params().pan[5]->get(), 0.3f, 1e-4f);
        EXPECT_EQ(processor().trackSamples.customKitOption[3], 4);

        // A second undo after the redo must reach the values from before the change again, not
        // those the redo brought back.
        ASSERT_TRUE(undo().undo());
        EXPECT_NEAR(params().volume[0]->get(), -1.0f, 1e-4f);
        EXPECT_EQ(processor().trackSamples.customKitOption[0], 1);
    }
}

// Loads a kit file that sets a sound, a volume, regions and a send effect while track 6 is locked.
// A single undo must remove the whole load, the name included, and redo must bring it back.
TEST_F(KitFixture, LoadingAKitWithRegionsIsOneStepThatOneUndoRemovesWhole)
{
    // Copies the parsed element into a local value, because saveKitFile() is given an element and
    // the parser returns an owning pointer that ends with this statement.
    auto kit =
        *juce::parseXML("<KorvantaKit><Track index='0' sample='Kick 04 Distorted' volume='-3' region='0.1 0.9 1 0'/>"
                        "<Track index='6' path='Samples/x.wav' region='0.5 0.6 0 1'/>"
                        "<SendBuses send2Effect='6'/></KorvantaKit>");
    const auto file = saveKitFile(kit, "Regions");
    ASSERT_TRUE(file.existsAsFile());

    processor().kitActions.kitTrackLocked[6] = true;
    undo().clearUndoHistory();
    const auto before = snapshotText();
    broadcasts();

    ASSERT_TRUE(processor().kitActions.loadKit({ "Regions", false, file, {} }));
    EXPECT_EQ(processor().trackSamples.customKitOption[0], 4);
    EXPECT_EQ(processor().projectState->getSampleRegion(0), (sample::Region { 0.1f, 0.9f, true, false }));
    EXPECT_TRUE(processor().projectState->getSampleRegion(6).isDefault()) << "a locked track keeps its region";
    EXPECT_EQ(params().sendEffect[1]->getIndex(), 6);
    EXPECT_EQ(processor().kitActions.kitName, "Regions");
    EXPECT_TRUE(processor().kitActions.kitIsUser);
    // The stored text describes the kit as it stands after loading, with locked track 6 kept as it
    // was, and not the contents of the file. Otherwise a load with a locked track would show as
    // edited at once.
    EXPECT_EQ(processor().kitActions.kitComparisonText, snapshotText()) << "a loaded kit is unedited";
    EXPECT_EQ(undo().getUndoDescription(), "Load kit Regions");
    EXPECT_GE(broadcasts(), 1);

    ASSERT_TRUE(undo().undo());
    EXPECT_FALSE(undo().canUndo()) << "one step";
    EXPECT_EQ(snapshotText(), before);
    EXPECT_TRUE(processor().projectState->getSampleRegion(0).isDefault());
    // No kit was named before the load, so undo goes back to the empty name.
    EXPECT_EQ(processor().kitActions.kitName, "");

    ASSERT_TRUE(undo().redo());
    EXPECT_EQ(processor().projectState->getSampleRegion(0), (sample::Region { 0.1f, 0.9f, true, false }));
    EXPECT_EQ(processor().kitActions.kitName, "Regions");

    // A factory kit loads as a factory kit.
    const auto factory = factoryKitEntries();
    ASSERT_FALSE(factory.empty());
    ASSERT_TRUE(processor().kitActions.loadKit(factory[0]));
    EXPECT_FALSE(processor().kitActions.kitIsUser);
    EXPECT_EQ(processor().kitActions.kitName, factory[0].name);
}

// Tries four unusable files and one unknown factory entry. Each load must return false and leave
// the snapshot, the kit name, the undo history and the listeners untouched.
TEST_F(KitFixture, AnUnreadableKitChangesNeitherTheKitNorTheUndoHistory)
{
    editEverything();
    processor().markKitSaved("Current");
    undo().clearUndoHistory();
    // Puts one known step into the history, so that an added or removed step would show as a
    // description other than "Edit".
    processor().applyKitChange("Edit", [this] { host->setParameter(*params().volume[0], -2.0f); });
    const auto before = snapshotText();
    broadcasts();

    const auto folder = root.root().getChildFile("bad");
    folder.createDirectory();
    folder.getChildFile("garbage.kvkit").replaceWithText("garbage");
    // This is well-formed XML with a usable Track element. Only the root tag is wrong, and that
    // alone must reject it before volume -20 is applied.
    folder.getChildFile("wrong.kvkit").replaceWithText("<Kit><Track index='0' volume='-20'/></Kit>");
    // Valid opening and closing tags surround 100 MiB of filler, so the size is what sets this
    // file apart. The fourth name in the loop, missing.kvkit, is not created.
    ASSERT_TRUE(
        writeOversizedFile(folder.getChildFile("huge.kvkit"), "<KorvantaKit>", 100 * 1024 * 1024, "</KorvantaKit>"));

    for (const auto* name : { "garbage.kvkit", "wrong.kvkit", "huge.kvkit", "missing.kvkit" })
    {
        EXPECT_FALSE(processor().kitActions.loadKit({ name, false, folder.getChildFile(name), {} })) << name;
        EXPECT_EQ(snapshotText(), before) << name;
        EXPECT_EQ(undo().getUndoDescription(), "Edit") << name;
        EXPECT_FALSE(undo().canRedo());
        EXPECT_EQ(processor().kitActions.kitName, "Current");
    }
    EXPECT_FALSE(processor().kitActions.loadKit({ "Gone", true, {}, "Gone_kvkit_sealed" }));
    // The count has run since before the first attempt, so it covers all five failed loads.
    EXPECT_EQ(broadcasts(), 0);
}
// Checks two things that must agree: the stored option number and the path set for playback.
// Option 2 plays list entry 1, and the first number beyond the list gives an empty path.
TEST_F(KitFixture, SelectingAFactorySampleStoresTheOptionAndPlaysItsFileBeyondTheListNothing)
{
    auto& p = processor();
    ASSERT_GE(p.trackSamples.factorySampleCount[2], 2);
    // Reads the path of the layer the track currently uses. layerPathLock must be held for the
    // read, and the lambda returns by value, so the copy is finished before the lock is released.
    const auto playing = [&p](int track) {
        const std::lock_guard<quillon::RecursivePriorityMutex> lock(p.trackSamples.layerPathLock);
        return p.trackSamples.layerPaths[(size_t) track][(size_t) p.trackSamples.trackLayer[(size_t) track]];
    };

    p.selectKitSample(2, 2);
    EXPECT_EQ(p.trackSamples.customKitOption[2], 2);
    EXPECT_EQ(playing(2), p.trackSamples.factorySamples[2][1].getFullPathName());

    // Beyond the list the option is kept (the label names it) and the track falls silent.
    p.selectKitSample(2, p.trackSamples.factorySampleCount[2] + 1);
    EXPECT_EQ(p.trackSamples.customKitOption[2], p.trackSamples.factorySampleCount[2] + 1);
    EXPECT_EQ(playing(2), "");

    p.selectKitSample(12, 1);
    p.selectKitSample(-1, 1);
    EXPECT_EQ(p.trackSamples.customKitOption[2], p.trackSamples.factorySampleCount[2] + 1)
        << "tracks outside 0..11 change nothing";
}

} // namespace quillon::test

namespace quillon::test
{
namespace
{
// Two user kits of one name, as a copy made in the file manager leaves them.
struct TwoGrooves : KitFixture
{
    juce::File own, copy;

    // googletest's ASSERT macros return from the function and cannot be used in a constructor,
    // hence the EXPECT. The copy is named "Groove copy.kvkit" but is loaded under the name
    // "Groove", so the name alone cannot tell the two files apart.
    TwoGrooves()
    {
        auto kit = processor().makeKitXml();
        own = saveKitFile(*kit, "Groove");
        copy = getKitsFolder().getChildFile("Groove copy.kvkit");
        EXPECT_TRUE(own.copyFileTo(copy));
    }

    // Loads the copy and not the original, so a lookup by the name "Groove" that found the
    // original would fail the later checks.
    void loadCopy()
    {
        ASSERT_TRUE(processor().kitActions.loadKit({ "Groove", false, copy, {} }));
        ASSERT_EQ(processor().kitActions.kitFile, copy);
    }

    juce::String stateText()
    {
        juce::MemoryBlock block;
        processor().getStateInformation(block);
        return block.toString();
    }

    static void loadText(QuillonAudioProcessor& processor, const juce::String& text)
    {
        // The size is the count of UTF-8 bytes, not of characters, because a path inside the state
        // may hold characters longer than one byte.
        processor.setStateInformation(text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
    }
};
} // namespace

// Saves a state that names the copy, then returns to it in three ways. Name, user flag and file
// must be those of the copy afterwards.
TEST_F(TwoGrooves, TheStateKeepsWhichFileTheUserKitCameFrom)
{
    loadCopy();
    const auto saved = stateText();
    EXPECT_TRUE(saved.contains("file=\"" + copy.getFullPathName() + "\""));

    struct Case
    {
        const char* how;
        std::function<void()> comeBack;
    };
    const Case cases[] {
        { "the session reopened in a new instance",
          [&] {
              // The old instance is destroyed before the new one is built; assigning alone would
              // have both alive for a while. Later cases go on with the new host, since
              // processor() reads it from the fixture.
              host.reset();
              host = std::make_unique<HeadlessHost>(44100.0, 256);
              loadText(processor(), saved);
          } },
        { "a preset load undone",
          [&] {
              auto& presets = *processor().projectState->presetService;
              presets.loadPreset(1, "Hip-Hop Beats");
              ASSERT_TRUE(presets.presetLoaded);
              ASSERT_TRUE(processor().projectState->undoManager.undo());
          } },
        { "another kit's state read in between",
          [&] {
              // Points the identity at the other file first, so that reading the state has to
              // replace the file as well as the name.
              processor().kitActions.setKitIdentity({ "Other", true, {}, own });
              loadText(processor(), saved);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        loadText(processor(), saved);
        c.comeBack();
        EXPECT_EQ(processor().kitActions.kitName, "Groove");
        EXPECT_TRUE(processor().kitActions.kitIsUser);
        EXPECT_EQ(processor().kitActions.kitFile, copy);
        EXPECT_FALSE(processor().kitActions.kitFileUnknown);
    }
}

TEST_F(TwoGrooves, AStoredKitFileIsTakenOnlyInsideTheKitsFolder)
{
    loadCopy();
    const auto saved = stateText();
    const auto stored = "file=\"" + copy.getFullPathName() + "\"";
    // If the attribute were not found, replace() would change nothing and each case would load the
    // good path instead of its own.
    ASSERT_TRUE(saved.contains(stored));
    const auto kits = getKitsFolder().getFullPathName();

    struct Case
    {
        juce::String storedPath;
        juce::File expected; // empty: refused, Save must not write it
    };
    // A path is accepted when it is absolute and names a .kvkit file directly in the kits folder,
    // in upper or lower case and whether or not the file exists. Refused are other folders, "..",
    // subfolders, other extensions, a bare ".kvkit", relative paths and the empty path. A leading
    // '~' is refused too, although a track's sample path may use it.
    const Case cases[] {
        { kits + "/Renamed since.kvkit", getKitsFolder().getChildFile("Renamed since.kvkit") }, // gone is Save's to say
        { kits + "/GROOVE.KVKIT", getKitsFolder().getChildFile("GROOVE.KVKIT") },
        { root.root().getChildFile("Elsewhere/Groove.kvkit").getFullPathName(), {} },
        { kits + "/../Groove.kvkit", {} },
        { kits + "/Sub/Groove.kvkit", {} },
        { kits + "/Groove.xml", {} },
        { kits + "/.kvkit", {} },
        { "Groove.kvkit", {} },
        { "~/Groove.kvkit", {} },
        { "", {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.storedPath);
        loadText(processor(), saved.replace(stored, "file=\"" + c.storedPath + "\""));
        // A refused path costs only the file: the kit keeps its name, and kitFileUnknown records
        // that the file cannot be told.
        EXPECT_EQ(processor().kitActions.kitName, "Groove");
        EXPECT_EQ(processor().kitActions.kitFile, c.expected);
        EXPECT_EQ(processor().kitActions.kitFileUnknown, c.expected == juce::File());
        // Saved again, the state still tells that the file is not known.
        if (c.expected == juce::File())
        {
            loadText(processor(), stateText());
            EXPECT_TRUE(processor().kitActions.kitFileUnknown);
        }
    }
}

TEST_F(TwoGrooves, AStateSavedWithoutTheKitFileLoadsAsBefore)
{
    auto& p = processor();
    loadCopy();
    const auto saved = stateText();
    // The leading space goes with the attribute, which leaves the element as if the file had not
    // been written.
    const auto older = saved.replace(" file=\"" + p.kitActions.kitFile.getFullPathName() + "\"", "");
    ASSERT_NE(older, saved);

    // The same kit: the file this session knows stays its file.
    loadText(p, older);
    EXPECT_EQ(p.kitActions.kitFile, copy);
    EXPECT_FALSE(p.kitActions.kitFileUnknown);

    // In a new instance nothing names the file: the kit list decides, as it always did.
    host.reset();
    host = std::make_unique<HeadlessHost>(44100.0, 256);
    loadText(processor(), older);
    // An absent attribute differs from a refused one: both give an empty file, but only the
    // refused path sets kitFileUnknown.
    EXPECT_EQ(processor().kitActions.kitName, "Groove");
    EXPECT_EQ(processor().kitActions.kitFile, juce::File());
    EXPECT_FALSE(processor().kitActions.kitFileUnknown);
    // Nor does its next state: no file is made up for it.
    EXPECT_FALSE(stateText().contains(" file=\""));
}
} // namespace quillon::test

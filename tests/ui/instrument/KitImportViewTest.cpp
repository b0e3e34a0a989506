// The kit import view on a real processor: a real SFZ preset with real WAVs read on the
// processor's worker threads, its rows and keys, the import as one undo step, and auditions
// played through the headless host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Paths.h"
#include "support/HoldingPresenter.h"
#include "support/KitProcessorFixture.h"
#include "support/MessageLoop.h"
#include "support/PresetFixtures.h"
#include "support/TestWavFiles.h"
#include "ui/instrument/KitImportView.h"
#include "ui/instrument/TrackSampleChoice.h"

namespace quillon::test
{
namespace
{
// Zero-based track numbers, which index the view's rows as well as the processor's lock and sample
// slot arrays.
constexpr int kick = 0, rim = 1, snare = 2, clap = 3, closedHat = 4;

// The reference points into the view, so it must not be used after the view is reset.
KitImportView::Row& row(KitImportView& view, int track) { return *view.rows[static_cast<std::size_t>(track)]; }

// Sets the state silently and then calls the handler itself, so the handler runs once and before
// this returns, without a message loop. The toggle must have an onClick, since calling an empty
// std::function throws.
void click(juce::ToggleButton& toggle, bool on)
{
    toggle.setToggleState(on, juce::dontSendNotification);
    toggle.onClick();
}

// Returns whether the view consumed the key; false leaves it to the parent.
bool returnKey(KitImportView& view, juce::ModifierKeys mods = {})
{
    return view.keyPressed(juce::KeyPress(juce::KeyPress::returnKey, mods, 0));
}

// A mono WAV at 44.1 kHz whose sample i is value(i).
template <typename Value>
juce::File writeShape(const juce::File& file, int frames, Value value)
{
    juce::AudioBuffer<float> audio(1, frames);
    for (int i = 0; i < frames; ++i)
        audio.setSample(0, i, value(i));
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function that returns
    // void.
    EXPECT_TRUE(writeAudioFile(file, audio, 44100.0));
    return file;
}

// Runs the view against the fixture's processor, with presets and WAVs written into one folder.
// The usual order is to write the files, open() a view, wait with finish() and then look at the
// rows.
struct KitImportViewTest : KitProcessorFixture
{
    KitImportViewTest() { EXPECT_TRUE(folder().createDirectory()); }

    // Under the user's home, where the sample search stops climbing.
    juce::File folder() { return paths::userHomeFolder().getChildFile("Set"); }

    // Kick, snare and clap found by their names, and a sound with a meaningless name at the
    // closed hat's note.
    juce::File writeDrums()
    {
        for (const auto* name : { "Kick", "Snare", "Clap", "zz01" })
            EXPECT_TRUE(writeSineWav(folder().getChildFile(juce::String(name) + ".wav"), 44100.0, 1, 4410, 200.0));
        const auto preset = folder().getChildFile("Drums.sfz");
        // The sample names are relative, so the preset has to lie beside its WAVs.
        EXPECT_TRUE(writeBytes(preset, "<region> sample=Kick.wav key=36\n<region> sample=Snare.wav key=38\n"
                                       "<region> sample=Clap.wav key=39\n<region> sample=zz01.wav key=42\n"));
        return preset;
    }

    // Reading goes on after this returns, so callers wait with finish() before they check rows.
    // The close callback only counts; the test itself decides when the view is destroyed.
    std::unique_ptr<KitImportView> open(const juce::File& preset)
    {
        return std::make_unique<KitImportView>(processor(), preset, [this] { ++closes; });
    }

    // Keeps the message loop running while it waits, and returns false if the model has not
    // finished within the limit. Callers check the result, because the rows mean nothing before
    // that.
    static bool finish(KitImportView& view)
    {
        return runMessageLoopUntil([&view] { return view.model.finished; }, 20000);
    }

    // A view whose parse failed at once, then shows `result` as if it had come from the parse.
    std::unique_ptr<KitImportView> openWith(const kitimport::Result& result)
    {
        // No test creates this file. Waiting for the failure first matters: if it arrived after
        // showResult(), it could replace the result given here.
        auto view = open(folder().getChildFile("None.xyz"));
        EXPECT_TRUE(finish(*view));
        view->model.showResult(result);
        return view;
    }

    // Start and end are fractions of the file's length: 0.25 to 0.5 of 441000 frames is the region
    // from frame 110250 to 220500.
    static kitimport::Sound soundOf(const juce::File& file, double startNorm = 0.0, double endNorm = 1.0,
                                    bool reverse = false)
    {
        kitimport::Sound sound;
        sound.foundPath = file.getFullPathName();
        sound.category = 0;
        sound.categorySource = 1;
        sound.startNorm = startNorm;
        sound.endNorm = endNorm;
        sound.reverse = reverse;
        return sound;
    }

    // Waits for the auditions and hands their clips over, as the message thread does.
    void settlePreviews()
    {
        // The workers must be done before the messages are drained; the other way round, a clip
        // finished in between would stay undelivered.
        processor().preloadTasks.waitForAll();
        drainMessages();
    }

    // How often a view has asked to be closed.
    int closes = 0;
};

// The first and last non-zero samples of the left channel.
std::pair<int, int> soundingRange(const std::vector<float>& samples)
{
    const auto first = std::find_if(samples.begin(), samples.end(), [](float s) { return s != 0.0f; });
    const auto last = std::find_if(samples.rbegin(), samples.rend(), [](float s) { return s != 0.0f; });
    // Silence is handled first, since neither iterator then points at a sample.
    if (first == samples.end())
        return { -1, -1 };
    // A reverse iterator's distance to rend() is its index plus one, hence the - 1. For { 0, 0, 5,
    // 6, 0 } the distance is 4, so the result is { 2, 3 }.
    return { static_cast<int>(first - samples.begin()), static_cast<int>(samples.rend() - last) - 1 };
}
} // namespace

TEST_F(KitImportViewTest, ARealPresetIsReadWithProgressAndItsSuggestionsFillTheRows)
{
    const auto preset = writeDrums();
    // Locked before the view opens, so the lock is in place when the suggestions fill the rows.
    processor().kitActions.kitTrackLocked[static_cast<std::size_t>(snare)] = true;
    auto view = open(preset);
    juce::StringArray shown;
    // The capture copies the view's own handler before the assignment replaces it. Calling that
    // copy first updates the label, so the text recorded next belongs to the current change.
    view->model.onChange = [&, show = view->model.onChange] {
        show();
        shown.addIfNotAlreadyThere(view->statusLabel.getText());
    };

    // The message loop has not run since the view was opened, so this is the state before any
    // progress is shown.
    EXPECT_EQ(view->statusLabel.getText(), "Reading the preset...");
    EXPECT_TRUE(view->statusLabel.isVisible());
    EXPECT_FALSE(row(*view, 0).isVisible());
    EXPECT_FALSE(view->useLevelsToggle.isVisible());
    EXPECT_FALSE(view->importButton.isEnabled());
    // The audio tests further down build their expected levels on this gain of 0.5.
    EXPECT_EQ(static_cast<float>(processor().previewPlayer.previewGain), 0.5f);

    ASSERT_TRUE(finish(*view));
    EXPECT_TRUE(shown.contains("Finding the samples: 1 of 4")) << shown.joinIntoString(" | ");
    EXPECT_TRUE(shown.contains("Reading the sounds: 4 of 4")) << shown.joinIntoString(" | ");
    EXPECT_FALSE(view->statusLabel.isVisible());
    EXPECT_TRUE(view->useLevelsToggle.isVisible());
    EXPECT_TRUE(view->optionsHint.isVisible());

    const auto& kickRow = row(*view, kick);
    EXPECT_TRUE(kickRow.isVisible());
    EXPECT_EQ(kickRow.soundButton.getButtonText(), "Kick");
    EXPECT_TRUE(kickRow.takeToggle.getToggleState());
    EXPECT_EQ(kickRow.foundBy, "name");
    EXPECT_FALSE(kickRow.uncertain);

    const auto& snareRow = row(*view, snare);
    EXPECT_EQ(snareRow.soundButton.getButtonText(), "Snare");
    EXPECT_FALSE(snareRow.takeToggle.getToggleState()) << "a locked track keeps its suggestion unticked";
    EXPECT_TRUE(snareRow.takeToggle.isEnabled());
    EXPECT_TRUE(snareRow.locked) << "and shows the padlock";
    EXPECT_FALSE(kickRow.locked);

    const auto& hatRow = row(*view, closedHat);
    EXPECT_EQ(hatRow.soundButton.getButtonText(), "zz01");
    EXPECT_EQ(hatRow.foundBy, "note");
    EXPECT_TRUE(hatRow.uncertain) << "a sound found by its note carries the warning dot";

    const auto& rimRow = row(*view, rim);
    EXPECT_EQ(rimRow.soundButton.getButtonText(), "No sound for this track");
    EXPECT_FALSE(rimRow.takeToggle.isEnabled());
    EXPECT_FALSE(rimRow.playButton.isEnabled());
    EXPECT_TRUE(rimRow.soundButton.isEnabled()) << "a sound can still be picked";

    // Kick, clap and closed hat are ticked; the locked snare is not counted.
    EXPECT_EQ(view->importButton.getButtonText(), "Import 3 sounds");
    click(row(*view, kick).takeToggle, false);
    click(row(*view, clap).takeToggle, false);
    EXPECT_EQ(view->importButton.getButtonText(), "Import 1 sound");
    // One sound is still ticked here, so it is the modifier and not a disabled button that makes
    // the view refuse the key.
    EXPECT_FALSE(returnKey(*view, juce::ModifierKeys::shiftModifier)) << "Return with a modifier is the parent's";
    click(row(*view, closedHat).takeToggle, false);
    EXPECT_EQ(view->importButton.getButtonText(), "Import");
    EXPECT_FALSE(view->importButton.isEnabled());
    EXPECT_FALSE(returnKey(*view)) << "Return is not consumed while Import is disabled";
    EXPECT_EQ(closes, 0);

    // The lock decides only the initial tick; the user can override it.
    click(row(*view, snare).takeToggle, true);
    EXPECT_EQ(view->importButton.getButtonText(), "Import 1 sound") << "ticking a locked track counts it";
    EXPECT_EQ(view->optionsHint.getText(), "Off: the tracks keep their own volume, pan and pitch.");
    click(view->useLevelsToggle, true);
    EXPECT_EQ(view->optionsHint.getText(), "The tracks take the preset's volume, pan and pitch.");
    EXPECT_FALSE(view->keyPressed(juce::KeyPress('a'))) << "other keys are the parent's";
}

TEST_F(KitImportViewTest, ImportIsOneUndoStepNamedAfterThePresetAndCloses)
{
    const auto preset = writeDrums();
    const auto before = snapshotText();
    auto view = open(preset);
    ASSERT_TRUE(finish(*view));
    // Emptied right before the import, so that canUndo() being false after a single undo proves
    // the import was one step.
    undo().clearUndoHistory();

    EXPECT_TRUE(returnKey(*view));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(undo().getUndoDescription(), "Import Drums");
    EXPECT_EQ(processor().kitActions.kitTrackSoundName(kick), "Kick");
    EXPECT_EQ(processor().kitActions.kitTrackSoundName(closedHat), "zz01");
    EXPECT_NE(snapshotText(), before);

    undo().undo();
    EXPECT_FALSE(undo().canUndo()) << "one step";
    EXPECT_EQ(snapshotText(), before) << "undo restores the kit";
}

// A kit names only the sample a track plays; the own file a track keeps beside its factory samples
// (listed as "<name> (user)" and saved with the project) must come back with the undo as well.
TEST_F(KitImportViewTest, UndoingAnImportGivesEveryTrackItsOwnSampleSlotBack)
{
    const auto preset = writeDrums();
    const auto mine = folder().getChildFile("Mine.wav");
    ASSERT_TRUE(writeSineWav(mine, 44100.0, 1, 4410, 300.0));
    auto& p = processor();
    p.kitActions.selectKitUserSample(snare, mine.getFullPathName());
    p.selectKitSample(snare, 1); // a factory sample plays; the own file stays in its slot
    const auto slotsBefore = p.trackSamples.customKitPath;
    const auto optionsBefore = p.trackSamples.customKitOption;
    // The kick starts without a file of its own, so the undo has to empty a slot that the import
    // filled.
    ASSERT_EQ(p.trackSamples.customKitPath[(size_t) kick], juce::String());

    auto view = open(preset);
    ASSERT_TRUE(finish(*view));
    undo().clearUndoHistory();
    EXPECT_TRUE(returnKey(*view));
    // Shows that the import really wrote the slot; without this the comparison after the undo
    // could pass with nothing done.
    ASSERT_EQ(p.trackSamples.customKitPath[(size_t) kick], folder().getChildFile("Kick.wav").getFullPathName());

    undo().undo();
    EXPECT_EQ(p.trackSamples.customKitPath, slotsBefore);
    EXPECT_EQ(p.trackSamples.customKitOption, optionsBefore);
    // An empty ownRow stands for a track that must not list a file of its own.
    const struct
    {
        int track;
        juce::String ownRow;
    } cases[] { { kick, {} }, { snare, "Mine  (user)" }, { clap, {} } };
    for (const auto& c : cases)
    {
        const auto rows = sampleListRows(readTrackSampleChoice(p.trackSamples, c.track));
        ASSERT_FALSE(rows.empty()) << c.track;
        // Only a first row with option 0 is the track's own file; any other first row counts as
        // none and gives an empty string.
        EXPECT_EQ(rows.front().option == 0 ? rows.front().name : juce::String(), c.ownRow) << c.track;
    }

    undo().redo();
    EXPECT_EQ(p.trackSamples.customKitPath[(size_t) kick], folder().getChildFile("Kick.wav").getFullPathName())
        << "redo";
}

TEST_F(KitImportViewTest, PickingFromTheSoundMenu)
{
    const auto preset = writeDrums();
    auto view = open(preset);
    ASSERT_TRUE(finish(*view));
    // Holds each menu and its callback instead of displaying it, so the test can answer a menu
    // whenever it likes, even after the view is gone.
    HoldingPresenter presenter;
    ScopedMenuPresenter scoped(presenter);

    row(*view, kick).soundButton.onClick();
    ASSERT_EQ(presenter.shown.size(), 1u);
    const auto* snareItem = presenter.shown[0].findItem("Snare");
    ASSERT_NE(snareItem, nullptr);
    presenter.callbacks[0](snareItem->id);
    const auto& kickRow = row(*view, kick);
    EXPECT_EQ(kickRow.soundButton.getButtonText(), "Snare");
    EXPECT_EQ(kickRow.foundBy, "you") << "a SNARE picked for KICK";
    EXPECT_FALSE(kickRow.uncertain);
    EXPECT_TRUE(kickRow.takeToggle.getToggleState());
    // The snare row keeps its suggestion as well. The count is of ticked tracks, so a sound used
    // on two of them counts twice.
    EXPECT_EQ(view->importButton.getButtonText(), "Import 4 sounds");

    row(*view, clap).soundButton.onClick();
    presenter.callbacks[1](1); // "No sound for this track"
    EXPECT_FALSE(row(*view, clap).takeToggle.getToggleState());
    EXPECT_EQ(row(*view, clap).soundButton.getButtonText(), "No sound for this track");
    EXPECT_EQ(view->importButton.getButtonText(), "Import 3 sounds") << "one fewer";

    row(*view, rim).soundButton.onClick();
    // The third menu is still unanswered at this point, so its callback outlives the view.
    view.reset();
    presenter.callbacks[2](snareItem->id); // the view is gone: nothing happens
    // Lets any work that the late answer might have started run to its end while the test is still
    // watching.
    settlePreviews();
}

TEST_F(KitImportViewTest, APresetWithoutSoundsShowsADisabledDash)
{
    // A result without sounds is not a failure: the rows stay, but with nothing to pick their
    // buttons are disabled, unlike a row that merely has no suggestion.
    kitimport::Result empty;
    empty.presetName = "Empty";
    auto view = openWith(empty);
    for (const auto& shown : view->rows)
    {
        EXPECT_EQ(shown->soundButton.getButtonText(), "-");
        EXPECT_FALSE(shown->soundButton.isEnabled());
    }
    EXPECT_EQ(view->importButton.getButtonText(), "Import");
    EXPECT_FALSE(view->importButton.isEnabled());
}

TEST_F(KitImportViewTest, AnyFailureShowsOnlyTheFixedText)
{
    ASSERT_TRUE(writeBytes(folder().getChildFile("Damaged.sfz"), "<region> sample=Kick.wav key=zz\n"));
    ASSERT_TRUE(writeBytes(folder().getChildFile("Damaged.exs"), std::string(300, '\x7f')));
    ASSERT_TRUE(writeBytes(folder().getChildFile("Drums.xyz"), "<region> sample=Kick.wav key=36\n"));
    ASSERT_TRUE(writeBytes(folder().getChildFile("NoSamples.sfz"), "<region> sample=missing.wav key=36\n"));
    // "Gone.sfz" is never written, so it covers a preset that is missing from the disk.
    for (const auto* name : { "Damaged.sfz", "Damaged.exs", "Drums.xyz", "NoSamples.sfz", "Gone.sfz" })
    {
        SCOPED_TRACE(name);
        auto view = open(folder().getChildFile(name));
        ASSERT_TRUE(finish(*view));
        EXPECT_TRUE(view->model.failed);
        EXPECT_EQ(view->statusLabel.getText(), "Could not import this preset.");
        EXPECT_TRUE(view->statusLabel.isVisible());
        EXPECT_FALSE(row(*view, 0).isVisible());
        EXPECT_FALSE(view->useLevelsToggle.isVisible());
        EXPECT_FALSE(view->importButton.isEnabled());
        EXPECT_FALSE(returnKey(*view));
        // One fixture serves all the names, so the count starts again for each.
        closes = 0;
        EXPECT_TRUE(view->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
        EXPECT_EQ(closes, 1) << "only closing is possible";
    }
}

TEST_F(KitImportViewTest, AnAuditionPlaysTheRegionThroughTheHostReversedWhenFlagged)
{
    // 10 s rising from 0 to 0.8: every sample tells where in the file it was read.
    constexpr int frames = 441000;
    // The level gives the position away: a quarter into the file it is 0.2, halfway 0.4.
    const auto ramp = writeShape(folder().getChildFile("Ramp.wav"), frames,
                                 [](int i) { return 0.8f * static_cast<float>(i) / static_cast<float>(frames); });
    kitimport::Result result;
    // The same region twice, differing only in the reverse flag.
    result.sounds = { soundOf(ramp, 0.25, 0.5, false), soundOf(ramp, 0.25, 0.5, true) };
    // The index is the track and the value is a position in result.sounds.
    result.suggestions[0] = 0;
    result.suggestions[1] = 1;
    auto view = openWith(result);

    for (const int track : { 0, 1 })
    {
        SCOPED_TRACE(track == 1 ? "reversed" : "forwards");
        view->_preview(track);
        settlePreviews();
        // Drops earlier output, so the range measured below belongs to this audition alone.
        host->clearOutput();
        // Longer than the 110250 frames of the region, so the audition also ends within the
        // output.
        host->render(130000);

        const auto& left = host->channel(0);
        const auto [first, last] = soundingRange(left);
        ASSERT_GE(first, 0) << "the audition plays";
        // The exact count works because the region's lowest level is 0.2 in the file: no sample of
        // it is zero and taken for silence.
        EXPECT_EQ(last - first + 1, 110250) << "2.5 s";
        const float from = 0.5f * 0.2f, to = 0.5f * 0.4f; // 2.5 s and 5 s into the file, at the preview gain
        EXPECT_NEAR(left[static_cast<std::size_t>(first)], track == 1 ? to : from, 1e-4f);
        // The last frame lies one step short of the region's end, but a step of this ramp is below
        // 0.000002, far within the tolerance.
        EXPECT_NEAR(left[static_cast<std::size_t>(last)], track == 1 ? from : to, 1e-4f);
        // The file is mono, yet both output channels must carry it.
        EXPECT_EQ(left, host->channel(1));
    }
}

TEST_F(KitImportViewTest, OfTwoQuickAuditionsOnlyTheSecondPlaysAndClosingStopsIt)
{
    // Constant levels tell the two sounds apart: at the preview gain they come out as 0.1 and 0.3.
    // The second lasts 10 s, so after one second of rendering it can only fall silent because
    // something stops it.
    const auto low = writeShape(folder().getChildFile("Low.wav"), 44100, [](int) { return 0.2f; });
    const auto high = writeShape(folder().getChildFile("High.wav"), 441000, [](int) { return 0.6f; });
    kitimport::Result result;
    result.sounds = { soundOf(low), soundOf(high) };
    result.suggestions[0] = 0;
    result.suggestions[1] = 1;
    auto view = openWith(result);

    view->_preview(0);
    // Asked for without settling in between, so the first audition's clip has not been handed over
    // yet.
    view->_preview(1);
    settlePreviews();
    host->clearOutput();
    host->render(44100);
    const auto& left = host->channel(0);
    // Checks the whole second, so even a short piece of the first sound at the start, or a gap
    // before the second, fails.
    EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](float s) { return std::abs(s - 0.3f) < 1e-5f; }))
        << "only the second sound, from the first sample on";
    EXPECT_TRUE(processor().previewPlayer.previewActive.load());

    view.reset();
    // The stop is checked after some audio has been rendered. What this render puts out is not
    // judged; it is cleared before the silence is measured.
    host->render(4410);
    EXPECT_FALSE(processor().previewPlayer.previewActive.load()) << "closing the view stops the audition";
    host->clearOutput();
    host->render(4410);
    EXPECT_EQ(host->peak(), 0.0f);
    EXPECT_EQ(static_cast<float>(processor().previewPlayer.previewGain), 0.5f)
        << "the gain stays for the sample browser";
}

TEST_F(KitImportViewTest, AViewClosedDuringItsWorkIsNeverReachedAgain)
{
    const auto preset = writeDrums();
    const auto before = snapshotText();

    // Closed while the preset is being read.
    open(preset).reset();

    // Closed while an audition is being read.
    kitimport::Result result;
    result.sounds = { soundOf(folder().getChildFile("Kick.wav")) };
    result.suggestions[0] = 0;
    auto view = openWith(result);
    view->_preview(0);
    // No messages have been drained since the audition was requested, so its clip cannot have been
    // handed over yet.
    view.reset();

    // Only after the workers and messages are done does an empty queue prove anything.
    settlePreviews();
    // This test renders no audio, so a clip that had been queued would still be there.
    EXPECT_EQ(processor().previewPlayer.previewClipQueue.sizeApprox(), 0u) << "no clip of a closed view is played";
    // Destroying a view from outside must not call its close callback.
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(snapshotText(), before) << "the kit is unchanged";
}
} // namespace quillon::test

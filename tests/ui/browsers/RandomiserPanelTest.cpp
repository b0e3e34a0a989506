/*
 * Checks the randomiser panel by clicking its buttons or writing its properties, then reading what
 * is lit, what is stored and what went to the player and the engine queue. The panel tests other
 * than the last build a RandomiserRig, whose unprepared host leaves commands queued until
 * takePreparedPads drains them. Clicks travel as messages, so drainMessages has to run before
 * their results are read. The last test uses a playing host instead and samples the progress ring
 * between stretches of rendered audio.
 */
#include <gtest/gtest.h>

#include "BrowserTestRig.h"
#include "engine/commands/EngineCommand.h"
#include "model/Keys.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/ProcessorPlayback.h"
#include "ui/browsers/RandomiserContainerView.h"
#include "ui/browsers/RandomiserSettings.h"
#include "ui/browsers/RandomiserView.h"

namespace quillon::test
{
namespace
{
// A panel on a processor whose audio thread does not run, so the commands it sends stay queued.
struct RandomiserRig
{
    // Members are built in this order and destroyed in reverse, so the user folder is there before
    // the host makes its processor and outlasts it. The references further down bind to objects
    // the host already owns.
    TemporaryUserFolder userFolder;
    HeadlessHost host { 44100.0, 64, HeadlessHost::Preparation::none };
    QuillonAudioProcessor& processor { host.processor() };
    ProjectStateService& project { *processor.projectState };
    juce::ValueTree& temporary { project.temporaryState };

    // The pads of the prepared beats queued since the last call.
    std::vector<int> takePreparedPads()
    {
        // Pads come out in queue order and repeats are kept, so two level clicks with pad 5
        // selected give { 5, 5 }.
        std::vector<int> pads;
        EngineCommand command;
        while (processor.engineHost.commandQueue.tryDequeue(command))
        {
            if (command.kind == EngineCommand::SetPreparedBeat)
                pads.push_back(command.beat);
            // This loop is the queue's consumer in place of the audio thread, so what a command
            // owns is released here, for the kinds that are skipped too.
            freeOwnedObjects(command);
        }
        return pads;
    }

    // Gives, for each of the three layers, the index of its lit button, or -1 where none is lit.
    std::array<int, 3> litButtons(RandomiserView& view)
    {
        std::array<int, 3> lit { -1, -1, -1 };
        for (int layer = 0; layer < 3; ++layer)
            for (int level = 0; level < 5; ++level)
                if (view.levelButton(layer, level).getToggleState())
                {
                    // A second lit button in a layer fails the test but does not end the loop; the
                    // higher level then overwrites the lower one in the result.
                    EXPECT_EQ(lit[(size_t) layer], -1) << "one lit button per layer";
                    lit[(size_t) layer] = level;
                }
        return lit;
    }
};
} // namespace

TEST(RandomiserSettings, TheCycleCounterRunsInACircle)
{
    struct Case
    {
        int cycles, delta, expected;
    };
    // The counter has nine positions, 0 to 8, so one step down from 0 gives 8 and one step up from
    // 8 gives 0; the other cases are plain steps inside the range.
    for (const auto& c : { Case { 0, -1, 8 }, Case { 8, 1, 0 }, Case { 0, 1, 1 }, Case { 7, 1, 8 }, Case { 1, -1, 0 },
                           Case { 5, -1, 4 } })
        EXPECT_EQ(randomiser::steppedCycles(c.cycles, c.delta), c.expected) << c.cycles << " " << c.delta;
    EXPECT_EQ(randomiser::cycleText(0), "OFF");
    EXPECT_EQ(randomiser::cycleText(8), "8");
}

TEST(RandomiserPanel, TheArrowsWrapTheCyclesAndTellThePlayer)
{
    RandomiserRig rig;
    RandomiserView view(rig.processor, rig.project);
    view.setSize(236, 165);
    EXPECT_EQ(view.cycleLabel.getText(), "OFF");

    view.loopCounterDown.triggerClick();
    drainMessages();
    // The count is held twice, as a stored property and as an atomic the player reads, so a click
    // has to bring both to the same value.
    EXPECT_EQ((int) rig.temporary[keys::RandomiserCycleKey], 8);
    EXPECT_EQ(rig.processor.player.randomiserCycles.load(), 8);
    EXPECT_EQ(view.cycleLabel.getText(), "8");

    view.loopCounterUp.triggerClick();
    drainMessages();
    EXPECT_EQ((int) rig.temporary[keys::RandomiserCycleKey], 0);
    EXPECT_EQ(rig.processor.player.randomiserCycles.load(), 0);
    EXPECT_EQ(view.cycleLabel.getText(), "OFF");

    view.loopCounterUp.triggerClick();
    drainMessages();
    EXPECT_EQ(rig.processor.player.randomiserCycles.load(), 1);
    EXPECT_FALSE(rig.project.undoManager.canUndo()) << "never an undo step";
}

TEST(RandomiserPanel, LitButtonsFollowTheStoredLevels)
{
    RandomiserRig rig;
    {
        RandomiserView view(rig.processor, rig.project);
        // A button's index is its level: 0 is OFF, 1 S, 2 M, 3 L and 4 XL.
        EXPECT_EQ(rig.litButtons(view), (std::array<int, 3> { 1, 0, 0 })) << "a new project: S, OFF, OFF";
    }
    // No view is alive while these are set, so the next one has to pick them up as it is built and
    // cannot rely on change callbacks.
    rig.temporary.setProperty(keys::MutateLocksLevel, 7, nullptr);
    rig.temporary.setProperty(keys::MutateFXLevel, 2, nullptr);
    rig.temporary.setProperty(keys::RandomiserAmountKey, 0.2, nullptr);
    RandomiserView view(rig.processor, rig.project);
    EXPECT_EQ(rig.litButtons(view), (std::array<int, 3> { 4, 4, 2 })) << "a stored 7 lights XL";

    // Changes made elsewhere show at once, on the message thread.
    rig.temporary.setProperty(keys::MutateNotesOff, true, nullptr);
    rig.temporary.setProperty(keys::RandomiserCycleKey, 3, nullptr);
    // The stored amount is still 0.2, which lit button 4 before; the notes-off flag overrides it
    // and lights OFF.
    EXPECT_EQ(rig.litButtons(view)[0], 0);
    EXPECT_EQ(view.cycleLabel.getText(), "3");
    // The write comes from another thread and is finished by join, but the buttons follow only
    // once the message loop has run, hence the wait instead of a direct check.
    std::thread([&] { rig.temporary.setProperty(keys::MutateFXLevel, 0, nullptr); }).join();
    EXPECT_TRUE(runMessageLoopUntil([&] { return rig.litButtons(view)[2] == 0; }));
}

TEST(RandomiserPanel, ALevelClickStoresItAndPreparesTheSelectedPad)
{
    RandomiserRig rig;
    rig.project.temporaryState.setProperty(keys::SelectedGeneratedBeatSlotID, 5, nullptr);
    // Throws away whatever the set-up queued, so the pads counted below come from the clicks
    // alone.
    rig.takePreparedPads();
    RandomiserView view(rig.processor, rig.project);
    // The property may not be set yet. Both reads use the same fallback, so an absent amount
    // compares equal before and after the click.
    const auto amountBefore = (double) rig.temporary.getProperty(keys::RandomiserAmountKey, (double) 0.01f);

    view.levelButton(0, 0).triggerClick(); // notes OFF keeps the amount
    drainMessages();
    EXPECT_TRUE((bool) rig.temporary[keys::MutateNotesOff]);
    EXPECT_EQ((double) rig.temporary.getProperty(keys::RandomiserAmountKey, (double) 0.01f), amountBefore);
    EXPECT_EQ(rig.takePreparedPads(), std::vector<int> { 5 });

    view.levelButton(0, 3).triggerClick(); // L
    drainMessages();
    EXPECT_FALSE((bool) rig.temporary[keys::MutateNotesOff]);
    // The amount is a float widened to double, so the expected value is cast the same way; a plain
    // 0.1 would differ in its last digits and fail the exact comparison.
    EXPECT_EQ((double) rig.temporary[keys::RandomiserAmountKey], (double) 0.1f);
    EXPECT_EQ(rig.takePreparedPads(), std::vector<int> { 5 });

    view.levelButton(1, 2).triggerClick(); // locks M
    drainMessages();
    view.levelButton(2, 4).triggerClick(); // FX XL
    drainMessages();
    EXPECT_EQ((int) rig.temporary[keys::MutateLocksLevel], 2);
    EXPECT_EQ((int) rig.temporary[keys::MutateFXLevel], 4);
    // Two clicks on different layers queue two commands for the same pad; they are not merged into
    // one.
    EXPECT_EQ(rig.takePreparedPads(), (std::vector<int> { 5, 5 }));
    EXPECT_EQ(rig.litButtons(view), (std::array<int, 3> { 3, 2, 4 }));
    EXPECT_FALSE(rig.project.undoManager.canUndo());
}

TEST(RandomiserPanel, LayoutOfTheOpenedPanel)
{
    RandomiserRig rig;
    RandomiserView view(rig.processor, rig.project);
    view.setSize(236, 165);
    EXPECT_EQ(view.progressView.getBounds(), juce::Rectangle<int>(206, 12, 20, 20));
    EXPECT_EQ(view.loopCounterDown.getBounds(), juce::Rectangle<int>(64, 39, 18, 18));
    EXPECT_EQ(view.cycleLabel.getBounds(), juce::Rectangle<int>(84, 34, 120, 28));
    EXPECT_EQ(view.loopCounterUp.getBounds(), juce::Rectangle<int>(206, 39, 18, 18));
    // Columns are 33 pixels apart for buttons 30 wide, leaving gaps of 3. Rows are 28 apart, so
    // the tops are 75, 103 and 131 and the last row ends at 151, inside the height of 165.
    const int xs[] { 62, 95, 128, 161, 194 };
    for (int layer = 0; layer < 3; ++layer)
        for (int level = 0; level < 5; ++level)
            EXPECT_EQ(view.levelButton(layer, level).getBounds(),
                      juce::Rectangle<int>(xs[level], 75 + 28 * layer, 30, 20));
}

TEST(RandomiserPanel, TheContainerClosesOnAPressOutsideThePanelOnly)
{
    RandomiserRig rig;
    juce::Component root;
    root.setSize(1074, 563);
    int closes = 0;
    RandomiserContainerView container(rig.processor, rig.project, [&] { ++closes; });
    container.setContent(std::make_unique<RandomiserView>(rig.processor, rig.project),
                         RandomiserContainerView::panelBounds());
    container.setBounds(root.getLocalBounds());
    root.addAndMakeVisible(container);
    // The content's timer is started by hand so that closing has a running timer to stop.
    container.getContent()->startTimer(33);

    // This point lies within panelBounds, so the container must stay attached to its parent; the
    // press at 10, 10 lies outside and takes it off.
    container.mouseDown(mouseEventAt(container, { 450.0f, 130.0f }));
    EXPECT_EQ(container.getParentComponent(), &root);
    container.mouseDown(mouseEventAt(container, { 10.0f, 10.0f }));
    EXPECT_EQ(container.getParentComponent(), nullptr);
    EXPECT_FALSE(container.getContent()->isTimerRunning());
    EXPECT_EQ(closes, 1);
}

TEST(RandomiserPanel, TheRingShowsTheProgressOverFourLoops)
{
    PlayingHost fixture;
    auto& processor = fixture.processor;
    fillPad(processor, 2, 0, { 0, 4, 8, 12 }, 0, 0);
    processor.projectState->temporaryState.setProperty(keys::SelectedGeneratedBeatSlotID, 2, nullptr);
    RandomiserView view(processor, *processor.projectState);
    for (int i = 0; i < 4; ++i)
        view.loopCounterUp.triggerClick();
    drainMessages();
    ASSERT_EQ(view.cycleLabel.getText(), "4");
    startPlayingPad(fixture, 2);

    // One loop is one bar here; read the ring eight times a bar, as its timer would.
    const int tick = samplesPerBarAt120 / 8;
    std::vector<float> seen;
    // 36 readings: 32 cover four loops of eight ticks, and four more reach into the next period.
    for (int i = 0; i < 4 * 8 + 4; ++i)
    {
        fixture.host.render(tick);
        view.timerCallback();
        seen.push_back(view.progressView.progress);
    }
    // Over the first four loops the hand sweeps from 0 to 1 once, steadily.
    for (int i = 1; i < 32; ++i)
    {
        SCOPED_TRACE(i);
        // Reading i - 1 is taken after i ticks, so eight ticks should give 8 / 32 = 0.25. The
        // tolerance is smaller than one tick's step of about 0.031, so a hand one tick off fails.
        // The loop ends at 31 because the 32nd reading falls on the wrap itself.
        EXPECT_NEAR(seen[(size_t) i - 1], (float) i / 32.0f, 0.02f);
    }
    EXPECT_GT(seen[30], 0.9f);
    // Then the next period starts again near the top.
    EXPECT_LT(seen[33], 0.2f);
}
} // namespace quillon::test
